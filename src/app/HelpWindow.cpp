/*
 * Shows a help file's pages in a QTextBrowser, with a contents list and a keyword search fed by a
 * HelpIndex. The index is rebuilt only when the help file changes. Each public show method first
 * calls useHelpFile, then picks a tab and a page. List items carry their topic number under
 * TopicRole, which opens the page on click or activation. Every page change returns through
 * sourceChanged to markTopic, which selects the matching contents row and retitles the window.
 * Links to local files stay in the browser, and other links go to the Shell.
 */
#include "app/HelpWindow.h"

#include "i18n/Language.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "widgets/ScreenFit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// openItemTopic and markTopic read each list item's topic number back under this role.
constexpr int TopicRole = Qt::UserRole;

// The caption ends the title of every page shown.
const QStringList translatedTexts{
    QStringLiteral("HelpWindow.Caption"),
    QStringLiteral("HelpWindow.btnContents.Caption"),
    QStringLiteral("HelpWindow.btnBack.Caption"),
    QStringLiteral("HelpWindow.btnForward.Caption"),
    QStringLiteral("HelpWindow.lstContents.Caption"),
    QStringLiteral("HelpWindow.tabSearch.Caption"),
    QStringLiteral("HelpWindow.Label1.Caption"),
    QStringLiteral("HelpWindow.edtKeyword.placeholderText"),
    QStringLiteral("HelpWindow.Label2.Caption"),
};

QLabel *newLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QListWidget *newList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    return list;
}

QListWidgetItem *topicItem(const HelpTopic &topic)
{
    // A topic without a title is listed by its number.
    auto *item = new QListWidgetItem(topic.title.isEmpty() ? QString::number(topic.number) : topic.title);
    item->setData(TopicRole, topic.number);
    return item;
}

// The topic number of a page: the name of its file.
int topicOf(const QUrl &page)
{
    bool isNumber = false;
    const int topic = QFileInfo(page.toLocalFile()).completeBaseName().toInt(&isNumber);
    // "…/130.html" gives 130. A page that is not a local file, or whose base name is not a number,
    // gives -1, which currentTopic reports as no topic on show.
    return page.isLocalFile() && isNumber ? topic : -1;
}

QToolButton *newNavigationButton(const QString &name, QStyle::StandardPixmap icon, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(button->style()->standardIcon(icon));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}
}

// The caption is read only after translateScreen, so m_caption holds the chosen language's text.
HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_tabs(new QTabWidget)
    , m_contents(newList(QStringLiteral("lstContents")))
    , m_keyword(new QLineEdit)
    , m_keywords(newList(QStringLiteral("lstKeywords")))
    , m_found(newList(QStringLiteral("lstTopicsFound")))
    , m_page(new QTextBrowser)
    , m_back(newNavigationButton(QStringLiteral("btnBack"), QStyle::SP_ArrowBack, QStringLiteral("&Back")))
    , m_forward(newNavigationButton(QStringLiteral("btnForward"), QStyle::SP_ArrowForward, QStringLiteral("&Forward")))
    , m_home(newNavigationButton(QStringLiteral("btnContents"), QStyle::SP_DirHomeIcon, QStringLiteral("&Contents")))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Kestrelvane Point of Sale Help"));
    // Help left open as the last window does not keep the program running, and closing it does not
    // end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    ResizeWithinScreen(*this, QSize(820, 560));

    m_keyword->setObjectName(QStringLiteral("edtKeyword"));
    m_keyword->setPlaceholderText(QStringLiteral("Type a word to look for"));
    m_page->setObjectName(QStringLiteral("Page"));
    // The browser never follows links itself. anchorClicked goes to followLink, which chooses
    // between the browser and the desktop.
    m_page->setOpenLinks(false);
    m_tabs->setObjectName(QStringLiteral("Tabs"));

    auto *search = new QWidget;
    search->setObjectName(QStringLiteral("tabSearch"));
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(newLabel(QStringLiteral("Label1"), QStringLiteral("Type the word you are looking for:")));
    searchLayout->addWidget(m_keyword);
    // Spare height is split two shares to the keyword list and one to the topics found.
    searchLayout->addWidget(m_keywords, 2);
    searchLayout->addWidget(newLabel(QStringLiteral("Label2"), QStringLiteral("Topics found:")));
    searchLayout->addWidget(m_found, 1);
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(search, QStringLiteral("Keyword search"));

    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_home);
    navigation->addWidget(m_back);
    navigation->addWidget(m_forward);
    navigation->addStretch();

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_page);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 580});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(navigation);
    layout->addWidget(splitter, 1);

    // Both buttons start disabled and then follow the browser's history through the availability
    // signals.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_page, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_page, &QTextBrowser::forward);
    connect(m_page, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_page, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connectGuarded(m_page, &QTextBrowser::sourceChanged, this, &HelpWindow::markTopic);
    connectGuarded(m_page, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // The contents button only switches to the contents tab and leaves the page as it is.
    connect(m_home, &QToolButton::clicked, this, [this] { m_tabs->setCurrentIndex(0); });
    // Items open on both activation (which includes the keyboard) and a single click.
    connectGuarded(m_contents, &QListWidget::itemActivated, this, &HelpWindow::openItemTopic);
    connectGuarded(m_contents, &QListWidget::itemClicked, this, &HelpWindow::openItemTopic);
    connectGuarded(m_found, &QListWidget::itemActivated, this, &HelpWindow::openItemTopic);
    connectGuarded(m_found, &QListWidget::itemClicked, this, &HelpWindow::openItemTopic);
    connectGuarded(m_keyword, &QLineEdit::textChanged, this, &HelpWindow::fillKeywords);
    connectGuarded(m_keywords, &QListWidget::currentItemChanged, this, &HelpWindow::listTopicsOfKeyword);
    TLanguage::translateScreen(this, translatedTexts);
    m_caption = windowTitle();
    updateTitle();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::showTopic(const QString &helpFile, int topic)
{
    useHelpFile(helpFile);
    // useHelpFile has already shown the missing-file message.
    if (!m_index->exists())
        return;
    if (const HelpTopic *page = m_index->topic(topic))
        showPage(*page);
    else
        showMissing(QStringLiteral("The help topic %1 is not in %2.").arg(topic).arg(helpFile));
}

void HelpWindow::showContents(const QString &helpFile)
{
    useHelpFile(helpFile);
    m_tabs->setCurrentIndex(0);
    // The first topic appears only when no numbered page is on show, so reopening the contents
    // keeps the reader's place.
    if (currentTopic() < 0 && m_index->exists())
        showPage(m_index->topics().first());
}

void HelpWindow::showSearch(const QString &helpFile, const QString &keyword)
{
    useHelpFile(helpFile);
    m_tabs->setCurrentIndex(1);
    m_keyword->setText(keyword);
    // setText fires textChanged only when the text differs, so the keyword list is filled
    // explicitly as well.
    fillKeywords(keyword);
    m_keyword->setFocus();
}

QString HelpWindow::helpFile() const
{
    return m_index ? m_index->helpFile() : QString();
}

int HelpWindow::currentTopic() const
{
    return topicOf(m_page->source());
}

void HelpWindow::useHelpFile(const QString &helpFile)
{
    // With the same file, the index, history and lists are all kept.
    if (m_index && m_index->helpFile() == helpFile)
        return;
    m_index = std::make_unique<HelpIndex>(helpFile);
    // History goes first, so back and forward cannot reach pages of the previous file. The empty
    // source and clear() then blank the page.
    m_page->clearHistory();
    m_page->setSource(QUrl());
    m_page->clear();
    fillContents();
    // The typed search word is reapplied to the new file's keywords.
    fillKeywords(m_keyword->text());
    if (!m_index->exists())
        showMissing(QStringLiteral("The help file %1 could not be found.").arg(helpFile));
}

void HelpWindow::showPage(const HelpTopic &topic)
{
    m_page->setSource(QUrl::fromLocalFile(topic.path));
}

void HelpWindow::showMissing(const QString &text)
{
    m_page->setSource(QUrl());
    m_page->setHtml(QStringLiteral("<h2>Help</h2><p>%1</p>").arg(text.toHtmlEscaped()));
    // The message replaces the titled page, so the title is refreshed after setHtml.
    updateTitle();
}

void HelpWindow::fillContents()
{
    m_contents->clear();
    for (const HelpTopic &topic : m_index->topics())
        m_contents->addItem(topicItem(topic));
}

void HelpWindow::fillKeywords(const QString &typed)
{
    m_keywords->clear();
    m_found->clear();
    // m_index is null until the first help file is used, and textChanged can arrive before then.
    if (!m_index)
        return;
    for (const QString &keyword : m_index->keywords())
        if (keyword.startsWith(typed.trimmed(), Qt::CaseInsensitive))
            m_keywords->addItem(keyword);
    // Only a real search selects its first match, which fills the topics found through
    // listTopicsOfKeyword.
    if (!typed.trimmed().isEmpty() && m_keywords->count() > 0)
        m_keywords->setCurrentRow(0);
}

void HelpWindow::listTopicsOfKeyword()
{
    m_found->clear();
    const QListWidgetItem *keyword = m_keywords->currentItem();
    // With no current keyword, for example after clear(), the found list stays empty.
    if (!keyword)
        return;
    for (const HelpTopic &topic : m_index->topicsWithKeyword(keyword->text()))
        m_found->addItem(topicItem(topic));
}

void HelpWindow::openItemTopic(const QListWidgetItem *item)
{
    // A number that is no longer in the index opens nothing.
    if (const HelpTopic *topic = m_index->topic(item->data(TopicRole).toInt()))
        showPage(*topic);
}

void HelpWindow::followLink(const QUrl &link)
{
    // Relative links resolve against the page on show, so "131.html" in a page of the help folder
    // opens its sibling file.
    const QUrl target = m_page->source().resolved(link);
    if (target.isLocalFile())
        m_page->setSource(target);
    else
        guarded([&target] { Shell::instance().openUrl(target.toString()); });
}

void HelpWindow::markTopic(const QUrl &page)
{
    const int topic = topicOf(page);
    // Every row is checked. When nothing matches, such as -1 for a message, the selection is left
    // unchanged.
    for (int row = 0; row < m_contents->count(); ++row)
        if (m_contents->item(row)->data(TopicRole).toInt() == topic)
            m_contents->setCurrentRow(row);
    updateTitle();
}

void HelpWindow::updateTitle()
{
    const QString title = m_page->documentTitle();
    // A page titled "Sales" gives "Sales - " followed by the caption, and an untitled page gives
    // the caption alone.
    setWindowTitle(title.isEmpty() ? m_caption : title + QStringLiteral(" - ") + m_caption);
}
