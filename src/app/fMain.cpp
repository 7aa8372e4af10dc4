/*
 * The control panel is a fixed-size main window whose twelve command buttons and three menus are
 * built from two static spec tables, each entry tying a Command, an icon and a handler together. A
 * button and its menu item share the same Command, and the constructor enables both only when the
 * ScreenTable holds a screen for it. Most commands open their screen at once; Configuration and
 * Data Manager go through openManagerScreen, which asks for a login when manager rights are
 * missing. FormCreate, run by the constructor, creates the panel's own configuration and security
 * objects, translates, and loads the security flag from the data folder; FormDestroy saves the
 * configuration. The banner shows the store, and the status bar shows the last backup and the rows
 * waiting for the server, refreshed whenever SyncQueue signals a change.
 */
#include "app/fMain.h"

#include "app/FlagFile.h"
#include "app/Help.h"
#include "app/HelpKey.h"
#include "app/Icons.h"
#include "app/Secure.h"
#include "app/WebAddresses.h"
#include "config/Config.h"
#include "config/Launchers.h"
#include "datamanager/ScheduledBackup.h"
#include "i18n/Language.h"
#include "i18n/QtTexts.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "store/fDM.h"
#include "sync/SyncQueue.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
constexpr int ControlPanelHelpTopic = 130;
constexpr int OtherProductsHelpTopic = 40;
// The client area never changes size; the window is fixed around it.
constexpr QSize ClientSize(494, 350);
// The designed button size; fitButtonsToCaptions may widen it but never narrows it.
constexpr QSize ButtonSize(113, 57);
constexpr QSize ButtonIconSize(24, 24);

// The spec tables hold plain Latin-1 literals; this turns them into QStrings.
QString text(const char *latin1) { return QString(QLatin1String(latin1)); }

// Builds a translation path, e.g. path("btnRefund", "Caption") gives "frmMain.btnRefund.Caption".
QString path(const char *component, const char *property)
{
    return QStringLiteral("frmMain.") + text(component) + u'.' + text(property);
}

// The caption before anybody logs in; DoLogin replaces it with the logged-in caption and the login
// ID.
QString startCaption() { return QStringLiteral("Kestrelvane POS"); }

// Keeps the look of the panel in one place: a calm light face, framed
// buttons that light up under the mouse and show the keyboard focus.
QString panelStyleSheet()
{
    // The selectors name pnlClient, pnlBanner and lblStore, so those object names set in the
    // constructor and buildBanner must stay as they are.
    return QStringLiteral(
        "#pnlClient { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6fa, stop:1 #e3e8ef); }"
        "#pnlBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0d2b57, stop:1 #2c68ad); }"
        "#pnlBanner QLabel { color: white; background: transparent; }"
        "#lblStore { color: #d5e3f5; }"
        "QToolButton { color: #18222e; border: 1px solid #a7b3c4; border-radius: 6px; padding: 4px 2px 3px 2px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e6ebf2); }"
        "QToolButton:hover { border-color: #3a78c8;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fbff, stop:1 #d7e6f8); }"
        "QToolButton:pressed { background: #c5d9f2; }"
        "QToolButton:focus { border: 2px solid #3a78c8; }"
        "QToolButton:disabled { color: #8d97a5; border-color: #c6cdd8; background: #edf0f4; }");
}
}

// Column and row count from 1 and are placed at row - 1, column - 1; tabOrder is a rank that
// buildButtons sorts by; an empty hint means no Hint path is translated.
struct TfrmMain::ButtonSpec
{
    const char *name;
    const char *caption;
    const char *hint;
    int column;
    int row;
    int tabOrder;
    Command command;
    const char *icon;
    Handler handler;
};

// A caption of "-" makes a separator; an item without a command is never enabled or disabled by
// enableCommandsWithScreens.
struct TfrmMain::MenuItemSpec
{
    const char *name;
    const char *caption;
    Handler handler = nullptr;
    std::optional<Command> command = std::nullopt;
    const char *icon = nullptr;

    bool isSeparator() const { return std::string_view(caption) == "-"; }
};

struct TfrmMain::MenuSpec
{
    const char *name;
    const char *title;
    std::vector<MenuItemSpec> items;
};

// Built once on first use and kept for the program's life. Refund has tab rank 7 though it sits in
// column 1, so Tab runs down the first three buttons of column 1, through column 2, then to
// Refund, then through column 3.
const std::vector<TfrmMain::ButtonSpec> &TfrmMain::buttonSpecs()
{
    static const std::vector<ButtonSpec> buttons{
        {"btnQuickSale", "&Quick Sale", "Enter a quick sale", 1, 1, 0, Command::QuickSale, "quick-sale", &TfrmMain::Quicksale1Click},
        {"btnWorkOrder", "Work &Order", "Enter a workorder", 1, 2, 1, Command::WorkOrder, "work-order", &TfrmMain::Workorderentry1Click},
        {"btnPickUp", "&Pick Up", "Ring in an existing workorder", 1, 3, 2, Command::PickUp, "pick-up", &TfrmMain::Workorderpickup1Click},
        {"btnRefund", "&Refund", "", 1, 4, 7, Command::Refund, "refund", &TfrmMain::btnRefundClick},
        {"btnCashCount", "&Cash Count", "Perform administrative functions", 2, 1, 3, Command::CashCount, "cash-count", &TfrmMain::btnCashCountClick},
        {"btnEndOfDay", "End of &Day", "Perform administrative functions", 2, 2, 4, Command::EndOfDay, "end-of-day", &TfrmMain::btnEndOfDayClick},
        {"btnEndOfWeek", "End of &Week", "Perform administrative functions", 2, 3, 5, Command::EndOfWeek, "end-of-week", &TfrmMain::btnEndOfWeekClick},
        {"btnHoursWorked", "&Hours Worked", "Perform administrative functions", 2, 4, 6, Command::HoursWorked, "hours-worked", &TfrmMain::btnHoursWorkedClick},
        {"btnInventory", "&Inventory", "Perform administrative functions", 3, 1, 8, Command::Inventory, "inventory", &TfrmMain::btnInventoryClick},
        {"btnConfig", "Confi&guration", "", 3, 2, 9, Command::Configuration, "configuration", &TfrmMain::btnConfigClick},
        {"btnDataManager", "Data &Manager", "", 3, 3, 10, Command::DataManager, "data-manager", &TfrmMain::btnDataManagerClick},
        {"btnReports", "R&eports", "Perform administrative functions", 3, 4, 11, Command::Reports, "reports", &TfrmMain::btnReportsClick},
    };
    return buttons;
}

// Items reuse the buttons' handlers and Commands, so a menu item and its button open the same
// screen and are enabled together.
const std::vector<TfrmMain::MenuSpec> &TfrmMain::menuSpecs()
{
    static const std::vector<MenuSpec> menus{
        {"POS1", "&POS", {
            {"Quicksale1", "&Quick sale", &TfrmMain::Quicksale1Click, Command::QuickSale, "quick-sale"},
            {"Workorderentry1", "&Work order entry", &TfrmMain::Workorderentry1Click, Command::WorkOrder, "work-order"},
            {"Workorderpickup1", "Work order &pick up", &TfrmMain::Workorderpickup1Click, Command::PickUp, "pick-up"},
            {"Refund1", "&Refund", &TfrmMain::btnRefundClick, Command::Refund, "refund"},
            {"Cashcount1", "&Cash count", &TfrmMain::btnCashCountClick, Command::CashCount, "cash-count"},
            {"Endofday1", "End of &day", &TfrmMain::btnEndOfDayClick, Command::EndOfDay, "end-of-day"},
            {"Endofweek1", "End of &week", &TfrmMain::btnEndOfWeekClick, Command::EndOfWeek, "end-of-week"},
            {"Hoursworked1", "&Hours worked", &TfrmMain::btnHoursWorkedClick, Command::HoursWorked, "hours-worked"},
            {"Inventory1", "&Inventory", &TfrmMain::btnInventoryClick, Command::Inventory, "inventory"},
            {"N3", "-"},
            {"Login1", "&Login", &TfrmMain::Login1Click},
            {"Logout1", "Log&out", &TfrmMain::Logout1Click},
        }},
        {"View1", "&View", {
            {"Configuration1", "&Configuration", &TfrmMain::btnConfigClick, Command::Configuration, "configuration"},
            {"Datamanager1", "&Data manager", &TfrmMain::btnDataManagerClick, Command::DataManager, "data-manager"},
            {"Reports1", "&Reports", &TfrmMain::btnReportsClick, Command::Reports, "reports"},
        }},
        {"Help1", "&Help", {
            {"Contents1", "&Contents", &TfrmMain::Contents1Click},
            {"Index1", "Keyword &search", &TfrmMain::Index1Click},
            {"N1", "-"},
            {"Pointofsaleontheweb1", "Point of sale on the web", &TfrmMain::Pointofsaleontheweb1Click},
            {"Kestrelvaneontheweb1", "Kestrelvane on the web", &TfrmMain::Kestrelvaneontheweb1Click},
            {"Emailfeedback1", "&E-mail feedback", &TfrmMain::Emailfeedback1Click},
            {"OtherKestrelvaneSoftware1", "Other Kestrelvane software", &TfrmMain::OtherKestrelvaneSoftware1Click},
            {"N2", "-"},
            {"About1", "&About", &TfrmMain::About1Click, Command::About, "kestrelvane"},
        }},
    };
    return menus;
}

// The panel's caption and banner title, the captions and hints of its
// buttons, its menus and their items, and the texts it fills in.
QStringList TfrmMain::translatedTexts()
{
    QStringList paths{QStringLiteral("frmMain.Caption"), path("lblTitle", "Caption")};
    for (const ButtonSpec &button : buttonSpecs()) {
        paths.append(path(button.name, "Caption"));
        if (*button.hint)
            paths.append(path(button.name, "Hint"));
    }
    for (const MenuSpec &menu : menuSpecs()) {
        paths.append(path(menu.name, "Caption"));
        for (const MenuItemSpec &item : menu.items)
            if (!item.isSeparator())
                paths.append(path(item.name, "Caption"));
    }
    // Texts the panel fills in itself, for the title after login, the backup line and the server
    // queue line.
    for (const char *status : {"LoggedInCaption", "LastBackupText", "NothingWaitsText", "OneRowWaitsText",
                               "RowsWaitText", "LastSynchronizationText", "NeverSynchronizedText"})
        paths.append(QStringLiteral("frmMain.") + text(status));
    return paths;
}

// The order of steps matters: buildBanner and buildStatusBar create the labels that showStoreName,
// showLastBackup and showServerQueue write to; buildMenus finds Login1 and Logout1 before
// FormCreate sets their state; FormCreate creates the configuration those show functions read.
TfrmMain::TfrmMain(ScreenTable screens, QWidget *parent)
    : QMainWindow(parent)
    , m_screens(std::move(screens))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(startCaption());
    setWindowIcon(ApplicationIcon());
    setFont(QFont(QStringLiteral("Arial")));

    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("pnlClient"));
    // The style sheet is set on the client widget and so reaches the banner, the buttons and every
    // other child of it.
    client->setFixedSize(ClientSize);
    client->setStyleSheet(panelStyleSheet());
    auto *grid = new QGridLayout;
    grid->setContentsMargins(30, 10, 30, 14);
    grid->setSpacing(10);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBanner());
    layout->addLayout(grid, 1);
    buildButtons(grid);
    setCentralWidget(client);
    buildMenus();
    buildStatusBar();
    // The window then follows its contents, e.g. when translated captions widen the buttons, and
    // cannot be resized by the user.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);

    SetHelpTopic(this, ControlPanelHelpTopic);
    enableCommandsWithScreens();
    FormCreate();
    showStoreName();
    showLastBackup();
    // Connected first and then called once, so the queue line is right from the start and follows
    // every later change.
    connectGuarded(&SyncQueue::instance(), &SyncQueue::changed, this, &TfrmMain::showServerQueue);
    showServerQueue();
}

// The configuration is saved here, when the panel is destroyed.
TfrmMain::~TfrmMain()
{
    FormDestroy();
}

// The banner has no parent until the client layout takes it.
QWidget *TfrmMain::buildBanner()
{
    auto *banner = new QWidget;
    banner->setObjectName(QStringLiteral("pnlBanner"));
    // A plain QWidget paints a style sheet background only with this attribute; without it the
    // banner's gradient would not show.
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setFixedHeight(66);
    auto *picture = new QLabel;
    picture->setPixmap(ApplicationIcon().pixmap(48));
    auto *title = new QLabel(QStringLiteral("Kestrelvane Point of Sale"));
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Arial"), 15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_storeLine = new QLabel;
    m_storeLine->setObjectName(QStringLiteral("lblStore"));
    auto *words = new QVBoxLayout;
    words->setSpacing(0);
    words->addStretch();
    words->addWidget(title);
    words->addWidget(m_storeLine);
    words->addStretch();
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(18, 6, 18, 6);
    row->setSpacing(12);
    row->addWidget(picture);
    row->addLayout(words, 1);
    return banner;
}

// The last backup and the server queue, below the buttons, where they leave
// the banner's title its whole width.
void TfrmMain::buildStatusBar()
{
    m_lastBackupLine = new QLabel;
    m_lastBackupLine->setObjectName(QStringLiteral("lblLastBackup"));
    m_serverQueue = new QLabel;
    m_serverQueue->setObjectName(QStringLiteral("lblServerQueue"));
    m_serverQueue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lastBackupLine->setContentsMargins(6, 2, 6, 2);
    m_serverQueue->setContentsMargins(6, 2, 6, 2);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_lastBackupLine, 1);
    statusBar()->addPermanentWidget(m_serverQueue);
}

// A translated caption may be longer than the designed one: every button
// takes the width of the widest caption, and never less than designed.
void TfrmMain::fitButtonsToCaptions()
{
    int width = ButtonSize.width();
    for (const auto &[command, button] : m_commandButtons)
        width = std::max(width, button->sizeHint().width());
    for (const auto &[command, button] : m_commandButtons)
        button->setFixedSize(width, ButtonSize.height());
}

// Buttons are kept in m_commandButtons in spec order; the tab chain follows the sorted ranks,
// which are all distinct, linking each button to the next.
void TfrmMain::buildButtons(QGridLayout *grid)
{
    std::vector<std::pair<int, QToolButton *>> tabOrder;
    for (const ButtonSpec &spec : buttonSpecs()) {
        auto *button = new QToolButton;
        button->setObjectName(text(spec.name));
        button->setText(text(spec.caption));
        button->setToolTip(text(spec.hint));
        button->setIcon(ProgramIcon(text(spec.icon)));
        button->setIconSize(ButtonIconSize);
        button->setFixedSize(ButtonSize);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        // The handler is the spec's member function, so a button and its menu item call the same
        // code.
        connectGuarded(button, &QToolButton::clicked, this, spec.handler);
        grid->addWidget(button, spec.row - 1, spec.column - 1, Qt::AlignCenter);
        m_commandButtons.emplace_back(spec.command, button);
        tabOrder.emplace_back(spec.tabOrder, button);
    }
    std::sort(tabOrder.begin(), tabOrder.end());
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// findChild finds the two actions because addMenu makes each action a child of the window.
void TfrmMain::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuSpec &menu : menuSpecs())
        addMenu(menu);
    Login1 = findChild<QAction *>(QStringLiteral("Login1"));
    Logout1 = findChild<QAction *>(QStringLiteral("Logout1"));
}

// Every item, separators included, becomes a named child action; only items with a handler are
// connected, and only items with a command are listed for enabling.
void TfrmMain::addMenu(const MenuSpec &menuSpec)
{
    QMenu *menu = menuBar()->addMenu(text(menuSpec.title));
    menu->setObjectName(text(menuSpec.name));
    for (const MenuItemSpec &spec : menuSpec.items) {
        QAction *action = spec.isSeparator() ? menu->addSeparator() : menu->addAction(text(spec.caption));
        // Reparenting ties each action's lifetime to the window, which lets buildMenus find it by
        // name.
        action->setParent(this);
        action->setObjectName(text(spec.name));
        if (spec.icon)
            action->setIcon(ProgramIcon(text(spec.icon)));
        if (spec.handler)
            connectGuarded(action, &QAction::triggered, this, spec.handler);
        if (spec.command)
            m_commandActions.emplace_back(*spec.command, action);
    }
}

// Runs once, from the constructor: the ScreenTable does not change afterwards, so a command
// without a screen stays disabled.
void TfrmMain::enableCommandsWithScreens()
{
    for (const auto &[command, button] : m_commandButtons)
        button->setEnabled(m_screens.has(command));
    for (const auto &[command, action] : m_commandActions)
        action->setEnabled(m_screens.has(command));
}

// The enabled button whose caption marks the pressed Alt+letter.
QToolButton *TfrmMain::buttonForAccelerator(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const auto &[command, button] : m_commandButtons)
        if (button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

// Alt+P and Alt+H are also the letters of the POS and Help menus; Qt would
// treat them as ambiguous and press neither button. The buttons win, as their
// letters are the panel's accelerators; a disabled button leaves its letter
// to the menu.
bool TfrmMain::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && buttonForAccelerator(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

// Keys that match no enabled button's letter go on to QMainWindow.
void TfrmMain::keyPressEvent(QKeyEvent *event)
{
    if (QToolButton *button = buttonForAccelerator(*event)) {
        button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Blank parts are dropped and the rest trimmed: a name "North" and a location "Centre" give
// "North, Centre"; with both blank the line is hidden.
void TfrmMain::showStoreName()
{
    QStringList parts;
    for (const QString &part : {m_config->StoreName, m_config->StoreLocation})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    m_storeLine->setText(parts.join(QStringLiteral(", ")));
    m_storeLine->setVisible(!parts.isEmpty());
}

// Without a valid backup date the line is emptied and hidden; otherwise the date, in the locale's
// short format, fills the placeholder of the translated backup text.
void TfrmMain::showLastBackup()
{
    const QDate day = lastBackupDate(m_config->DataPath);
    m_lastBackupLine->setText(day.isValid() ? m_lastBackupText.arg(QLocale().toString(day, QLocale::ShortFormat))
                                            : QString());
    m_lastBackupLine->setVisible(day.isValid());
}

// Shown once the database module is there (it comes after the control panel).
void TfrmMain::showServerQueue()
{
    // Hidden while there is no database module or while it is not connected; the waiting rows, the
    // last synchronisation and the translated texts make up the line.
    TDM *dm = TDM::current();
    const bool known = dm && dm->connected();
    m_serverQueue->setVisible(known);
    if (!known)
        return;
    const ServerQueueWords words{.nothingWaits = m_nothingWaitsText,
                                 .oneRowWaits = m_oneRowWaitsText,
                                 .rowsWait = m_rowsWaitText,
                                 .lastSynchronization = m_lastSynchronizationText,
                                 .never = m_neverSynchronizedText};
    m_serverQueue->setText(ServerQueueText(WaitingRows(*dm), LastSynchronization(*m_config), words));
}

// The panel's own configuration and security objects are created here; the language is chosen
// before translating, and the buttons are fitted after it, because the captions' widths depend on
// it.
void TfrmMain::FormCreate()
{
    m_config = std::make_unique<TConfig>();
    m_secure = std::make_unique<TSecure>();
    useQtTextsOf(m_config->Language);
    TLanguage::translateScreen(this, translatedTexts());
    fitButtonsToCaptions();
    const QString dataPath = m_config->DataPath;
    // No flag file is made or read when the data folder does not exist; security then keeps the
    // state the new TSecure started with.
    if (QFileInfo(dataPath).isDir()) {
        // An unwritable data folder must not stop the program: security stays off.
        guarded([this, &dataPath] {
            EnsureFlagFile(dataPath);
            LoadFlag(*m_secure, dataPath);
        });
    }
    SetLoginMenuState();
    // Help now points into the program folder, replacing the help folder's name set before the
    // configuration was known.
    SetHelpFile(ProgramHelpFile(m_config->ProgramPath));
}

// Security is freed first; the configuration is saved through guarded, as in FormCreate, and freed
// even when saving fails.
void TfrmMain::FormDestroy()
{
    m_secure.reset();
    guarded([this] { m_config->Save(); });
    m_config.reset();
}

// Both items follow the security switch; DoLogin and Logout1Click change them later.
void TfrmMain::SetLoginMenuState()
{
    Login1->setEnabled(m_secure->Enabled);
    Logout1->setEnabled(m_secure->Enabled);
}

// Returns -1 when the flag file is missing, the Cancel result when there is no login screen or it
// was not accepted, and the Ok result after a login, which also puts the login ID in the title.
int TfrmMain::DoLogin()
{
    const QString flagFile = FlagFileName(m_config->DataPath);
    if (!QFileInfo::exists(flagFile)) {
        Dialogs::instance().message(QStringLiteral("Cannot find ") + flagFile);
        return -1;
    }
    if (!m_screens.has(Command::Login))
        return Dialogs::modalResult(Dialogs::Cancel);
    if (m_screens.open(Command::Login, this) != QDialog::Accepted)
        return Dialogs::modalResult(Dialogs::Cancel);
    setWindowTitle(m_loggedInCaption + QStringLiteral(" - ") + m_config->CurrentLoginID);
    Login1->setEnabled(false);
    Logout1->setEnabled(true);
    return Dialogs::modalResult(Dialogs::Ok);
}

bool TfrmMain::managerRightsGranted() const
{
    return GrantsManagerRights(*m_secure, m_config->SecurityLevel);
}

void TfrmMain::openScreen(Command command)
{
    guarded([this, command] { m_screens.open(command, this); });
}

// Rights are checked, a login is offered, and rights are checked again, so a cancelled or failed
// login ends in the refusal message. After an accepted Configuration the login items and the store
// line are refreshed, as the settings may have changed the security switch or the store.
void TfrmMain::openManagerScreen(Command command)
{
    guarded([this, command] {
        if (!managerRightsGranted())
            DoLogin();
        if (!managerRightsGranted()) {
            Dialogs::instance().message(QStringLiteral("You lack security rights to view this."));
            return;
        }
        const int result = m_screens.open(command, this);
        if (command == Command::Configuration && result == QDialog::Accepted) {
            SetLoginMenuState();
            showStoreName();
        }
    });
}

void TfrmMain::Quicksale1Click() { openScreen(Command::QuickSale); }
void TfrmMain::Workorderentry1Click() { openScreen(Command::WorkOrder); }
void TfrmMain::Workorderpickup1Click() { openScreen(Command::PickUp); }
void TfrmMain::btnRefundClick() { openScreen(Command::Refund); }
void TfrmMain::btnCashCountClick() { openScreen(Command::CashCount); }
void TfrmMain::btnEndOfDayClick() { openScreen(Command::EndOfDay); }
void TfrmMain::btnEndOfWeekClick() { openScreen(Command::EndOfWeek); }
void TfrmMain::btnHoursWorkedClick() { openScreen(Command::HoursWorked); }
void TfrmMain::btnInventoryClick() { openScreen(Command::Inventory); }
void TfrmMain::btnReportsClick() { openScreen(Command::Reports); }
void TfrmMain::About1Click() { openScreen(Command::About); }
void TfrmMain::btnConfigClick() { openManagerScreen(Command::Configuration); }
// The backup line is refreshed whether the data manager was opened or refused.
void TfrmMain::btnDataManagerClick()
{
    openManagerScreen(Command::DataManager);
    showLastBackup();
}

void TfrmMain::Login1Click()
{
    guarded([this] { DoLogin(); });
}

// The level is always cleared; only an administrator is told, and the title loses the login ID.
void TfrmMain::Logout1Click()
{
    const bool wasAdministrator = m_config->SecurityLevel == QChar(AdministratorLevel);
    m_config->SecurityLevel = QChar(0);
    if (!wasAdministrator)
        return;
    Dialogs::instance().message(QStringLiteral("Logged out as Administrator"));
    setWindowTitle(m_loggedInCaption);
}

void TfrmMain::Contents1Click()
{
    guarded([] { Shell::instance().showHelpContents(HelpFile()); });
}

void TfrmMain::Index1Click()
{
    guarded([] { Shell::instance().searchHelp(HelpFile(), QString()); });
}

void TfrmMain::Pointofsaleontheweb1Click()
{
    OpenInBrowser(ProductPageAddress(), false);
}

void TfrmMain::Kestrelvaneontheweb1Click()
{
    OpenInBrowser(MakerPageAddress(), false);
}

// The mail is opened only after the user confirms.
void TfrmMain::Emailfeedback1Click()
{
    if (Dialogs::instance().confirm(
            QStringLiteral("Have you searched the help and web site before requesting support?")))
        OpenInBrowser(SupportMailAddress(), false);
}

// The help file is switched to the other products' help for one topic; the local object's
// destructor switches back to the program's help when the lambda ends, also when ShowHelpTopic
// throws.
void TfrmMain::OtherKestrelvaneSoftware1Click()
{
    guarded([this] {
        SetHelpFile(OtherProductsHelpFile(m_config->ProgramPath));
        struct BackToProgramHelp {
            QString programPath;
            ~BackToProgramHelp() { SetHelpFile(ProgramHelpFile(programPath)); }
        } restore{m_config->ProgramPath};
        ShowHelpTopic(OtherProductsHelpTopic);
    });
}
