/*
 * A work order is entered here, starting from the telephone box: leaving it gives the order the
 * next invoice number, enables the rest of the entry, and either offers the customers stored with
 * that number or waits for a new customer's names and gender. Each completed or changed grid line
 * reruns the totals from the lines and the tax rate. Print stores the order through
 * StoreWorkOrder, which fills m_printout, and then shows or prints it; Reprint runs that same
 * printout again. WorkOrderPrinted is the state shared by Print, New/Cancel, Home and closing:
 * once an order is stored, Print refuses it and the screen may be left without asking. FormShow
 * must run before entry, because it asks for the employee when configured and gives the telephone
 * box its completion.
 */
#include "selling/fWorkOrderEntry.h"

#include "app/Icons.h"
#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/ExceptionText.h"
#include "platform/Guarded.h"
#include "report/ReportRunning.h"
#include "selling/ItemGrid.h"
#include "selling/WorkOrderStore.h"
#include "selling/fCustHist.h"
#include "store/CompletionModel.h"
#include "store/Lookups.h"
#include "store/fDM.h"
#include "widgets/AmountEdit.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/LabelledColumn.h"
#include "widgets/MFStringGrid.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace ItemGrid;

namespace {
constexpr int ItemRows = 5;
constexpr int HelpTopic = 150;
// The window opens at this size, fitted to the screen by ResizeWithinScreen. No size is remembered
// between uses.
constexpr QSize DefaultSize(1000, 760);
// Columns of the customer list: CustID, LastName, an empty one, FirstName.
constexpr int CustIDColumn = 0;

// The keys handed to TLanguage::translateScreen in the constructor, together with the tool button
// paths of the seven names listed.
const QStringList translatedTexts = QStringList{
    QStringLiteral("frmWorkOrder.Caption"),
    QStringLiteral("frmWorkOrder.grpCustomerInformation.Caption"),
    QStringLiteral("frmWorkOrder.lblPhone.Caption"),
    QStringLiteral("frmWorkOrder.lblCustomer.Caption"),
    QStringLiteral("frmWorkOrder.lblLastName.Caption"),
    QStringLiteral("frmWorkOrder.lblFirstName.Caption"),
    QStringLiteral("frmWorkOrder.rgGender.Caption"),
    QStringLiteral("frmWorkOrder.rgGender.Items"),
    QStringLiteral("frmWorkOrder.grpRequiredBy.Caption"),
    QStringLiteral("frmWorkOrder.lblPickupDay.Caption"),
    QStringLiteral("frmWorkOrder.cboPickupDay.Items"),
    QStringLiteral("frmWorkOrder.lblPickupTime.Caption"),
    QStringLiteral("frmWorkOrder.grpSalesDetails.Caption"),
    QStringLiteral("frmWorkOrder.lblInvoice.Caption"),
    QStringLiteral("frmWorkOrder.AdvStringGrid1.ColumnTitles"),
    QStringLiteral("frmWorkOrder.lblComments.Caption"),
    QStringLiteral("frmWorkOrder.lblSubTotal.Caption"),
    QStringLiteral("frmWorkOrder.lblTax.Caption"),
    QStringLiteral("frmWorkOrder.lblGrandTotal.Caption"),
} + Screen::toolButtonPaths(u"frmWorkOrder", {"ToolButton1", "btnCancel", "btnPrint", "btnReprint", "btnCustHist",
                                               "btnHome", "ToolButton2"});

// Gives the box's item texts in list order, so that WeekdayIndex can find the typed weekday among
// the entries. A box with no items gives an empty list.
QStringList itemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int item = 0; item < box.count(); ++item)
        texts.append(box.itemText(item));
    return texts;
}

// The box is made the label's buddy, so the label's mnemonic key moves the focus to the box.
QLabel *labelFor(QWidget *box, const char *text, const char *name, QWidget *parent)
{
    auto *label = Screen::named(new QLabel(QString::fromLatin1(text), parent), name);
    label->setBuddy(box);
    return label;
}
}

TfrmWorkOrder::TfrmWorkOrder(QWidget *parent)
    : Screen("frmWorkOrder", parent)
{
    setHelpTopic(HelpTopic);
    setWindowTitle(QStringLiteral("Kestrelvane POS - Work Order Entry Screen"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Made with this as parent, so it becomes the screen's layout. buildToolBar reads layout(), so
    // it must be called after this line.
    auto *layout = new QVBoxLayout(this);
    buildToolBar();
    auto *top = new QHBoxLayout;
    top->addWidget(buildCustomerInformation(), 2);
    top->addWidget(buildRequiredBy(), 1);
    layout->addLayout(top);
    layout->addWidget(buildSalesDetails(), 1);
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblStatus);
    // Runs after all three build steps, because it chains widgets that each of them creates.
    setKeyboardOrder();
    // Runs once every widget exists under its object name, since the texts are found through those
    // names.
    TLanguage::translateScreen(this, translatedTexts);
    ResizeWithinScreen(*this, DefaultSize);
}

void TfrmWorkOrder::buildToolBar()
{
    auto *bar = named(new QToolBar(this), "ToolBar1");
    layout()->addWidget(bar);
    QAction *newOrder = addToolButton(bar, "ToolButton1", QStringLiteral("New workorder"), QStyle::SP_FileIcon,
                                      QKeySequence::New);
    QAction *cancel =
        addToolButton(bar, "btnCancel", QStringLiteral("Cancel workorder"), QStyle::SP_DialogCancelButton);
    QAction *print = addToolButton(bar, "btnPrint", QStringLiteral("Print workorder"),
                                   ThemeIcon(QStringLiteral("document-print"), QStringLiteral("print")),
                                   QKeySequence::Print);
    // Reprint gives the work order stored last once more, for a print that
    // was cancelled or failed.
    QAction *reprint = addToolButton(bar, "btnReprint", QStringLiteral("Reprint workorder"),
                                     QStyle::SP_BrowserReload, QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction *history = addToolButton(bar, "btnCustHist", QStringLiteral("Customer history"),
                                     QStyle::SP_FileDialogDetailedView, QKeySequence(Qt::CTRL | Qt::Key_H));
    QAction *home = addHomeAndHelpButtons(bar);
    connectGuarded(newOrder, &QAction::triggered, this, &TfrmWorkOrder::btnCancelClick);
    connectGuarded(cancel, &QAction::triggered, this, &TfrmWorkOrder::btnCancelClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmWorkOrder::btnPrintClick);
    connectGuarded(reprint, &QAction::triggered, this, &TfrmWorkOrder::btnReprintClick);
    connectGuarded(history, &QAction::triggered, this, &TfrmWorkOrder::btnCustHistClick);
    connectGuarded(home, &QAction::triggered, this, &TfrmWorkOrder::btnHomeClick);
}

QWidget *TfrmWorkOrder::buildCustomerInformation()
{
    auto *group = named(new QGroupBox(QStringLiteral("Customer information"), this), "grpCustomerInformation");
    edtPhone = named(new TCompletingComboBox(group), "edtPhone");
    edtLastName = named(new QLineEdit(group), "edtLastName");
    edtFirstName = named(new QLineEdit(group), "edtFirstName");
    // Four columns, matching the customer list described at CustIDColumn.
    cboCustomer = named(new TColumnComboBox(4, group), "cboCustomer");
    // The box shows the last name of the customer chosen; the list shows every column.
    cboCustomer->setModelColumn(1);
    rgGender = named(new TRadioGroup(QStringLiteral("Gender"), group), "rgGender");
    rgGender->setItems({QStringLiteral("Female"), QStringLiteral("Male")});
    auto *boxes = new QGridLayout(group);
    boxes->addWidget(labelFor(edtPhone, "Telephone:", "lblPhone", group), 0, 0);
    boxes->addWidget(edtPhone, 0, 1);
    boxes->addWidget(labelFor(cboCustomer, "Customer:", "lblCustomer", group), 0, 2);
    boxes->addWidget(cboCustomer, 0, 3);
    boxes->addWidget(labelFor(edtLastName, "Last name:", "lblLastName", group), 1, 0);
    boxes->addWidget(edtLastName, 1, 1);
    boxes->addWidget(labelFor(edtFirstName, "First name:", "lblFirstName", group), 1, 2);
    boxes->addWidget(edtFirstName, 1, 3);
    boxes->addWidget(rgGender, 0, 4, 2, 1);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    // These wait for the telephone step. enableOrderEntry turns on the names and gender, and
    // edtPhoneExit turns on the customer list only for a known number.
    for (QWidget *box : std::initializer_list<QWidget *>{edtLastName, edtFirstName, cboCustomer, rgGender})
        setEnabledWithLabel(box, false);

    connectGuarded(edtPhone, &TCompletingComboBox::left, this, &TfrmWorkOrder::edtPhoneExit);
    // Enter runs the telephone step just as leaving does. If Enter is followed by the focus
    // leaving, the second call returns early because the box is then disabled.
    connectGuarded(edtPhone->lineEdit(), &QLineEdit::returnPressed, this, &TfrmWorkOrder::edtPhoneExit);
    // activated comes only from the user's choice, so setCurrentIndex(-1) in edtPhoneExit does not
    // fill the names.
    connectGuarded(cboCustomer, &QComboBox::activated, this, &TfrmWorkOrder::cboCustomerClick);
    connectGuarded(cboCustomer, &TColumnComboBox::left, this, &TfrmWorkOrder::cboCustomerExit);
    return group;
}

QWidget *TfrmWorkOrder::buildRequiredBy()
{
    auto *group = named(new QGroupBox(QStringLiteral("Required by"), this), "grpRequiredBy");
    cboPickupDay = named(new TCompletingComboBox(group), "cboPickupDay");
    cboPickupDay->setEntries(WeekdayNames());
    // No weekday is chosen until the clerk picks one.
    cboPickupDay->showText(QString());
    // The first order opens at 00:00; every order after btnCancelClick starts at 12:00.
    edtPickupTime = named(new QTimeEdit(QTime(0, 0), group), "edtPickupTime");
    edtPickupTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    group->setLayout(labelledColumn(
        {{"Weekday:", "lblPickupDay", cboPickupDay}, {"Time:", "lblPickupTime", edtPickupTime}}, group));
    setEnabledWithLabel(cboPickupDay, false);
    return group;
}

QWidget *TfrmWorkOrder::buildSalesDetails()
{
    auto *group = named(new QGroupBox(QStringLiteral("Sales details"), this), "grpSalesDetails");
    auto *stack = new QVBoxLayout(group);
    edtInvoice = named(new QLineEdit(group), "edtInvoice");
    // Never typed: it is filled by NextInvoiceNumber in the telephone step and by the stored
    // invoice after Print.
    edtInvoice->setReadOnly(true);
    edtInvoice->setEnabled(false);
    edtInvoice->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 2);
    auto *invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(labelFor(edtInvoice, "Invoice number:", "lblInvoice", group));
    invoiceRow->addWidget(edtInvoice);
    invoiceRow->addStretch();
    stack->addLayout(invoiceRow);

    AdvStringGrid1 = ItemGrid::make(group, ItemRows, {100, 325, 64, 64});
    AdvStringGrid1->setEnabled(false);
    stack->addWidget(AdvStringGrid1, 1);

    edtSubTotal = amountBox("edtSubTotal", AmountEntry::Shown, group);
    edtTax = amountBox("edtTax", AmountEntry::Shown, group);
    edtGrandTotal = amountBox("edtGrandTotal", AmountEntry::Shown, group);
    // The totals are shown, not typed; runTotals writes them.
    for (TAmountEdit *box : {edtSubTotal, edtTax, edtGrandTotal})
        box->setEnabled(false);
    edtComments = named(new QLineEdit(group), "edtComments");
    auto *lower = new QHBoxLayout;
    lower->addLayout(labelledColumn({{"Comments:", "lblComments", edtComments}}, group), 2);
    lower->addLayout(labelledColumn({{"Sub Total:", "lblSubTotal", edtSubTotal},
                                     {"Tax:", "lblTax", edtTax},
                                     {"Grand Total:", "lblGrandTotal", edtGrandTotal}},
                                    group),
                     1);
    stack->addLayout(lower);
    setEnabledWithLabel(edtComments, false);

    connectGuarded(AdvStringGrid1, &TMFStringGrid::rowCompletionRequested, this,
                   &TfrmWorkOrder::AdvStringGrid1CompleteRow);
    connectGuarded(AdvStringGrid1, &TMFStringGrid::linesChanged, this, &TfrmWorkOrder::AdvStringGrid1LinesChanged);
    return group;
}

// The keyboard's way through a work order: the telephone, the customer (or
// a new one's names and gender), the required-by day and time, the items
// and the comments.
void TfrmWorkOrder::setKeyboardOrder()
{
    // The gender buttons are appended one by one because each radio button takes the focus on its
    // own.
    QList<QWidget *> order{edtPhone, cboCustomer, edtLastName, edtFirstName};
    const QList<QAbstractButton *> genders = rgGender->buttons();
    for (QAbstractButton *gender : genders)
        order.append(gender);
    order += {cboPickupDay, edtPickupTime, AdvStringGrid1, edtComments};
    // Chains each widget to the next, e.g. telephone to customer, customer to last name, and so on
    // to the comments.
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order[at - 1], order[at]);
}

void TfrmWorkOrder::FormShow()
{
    const TConfig &config = TConfig::instance();
    // Asked once per FormShow, not again for each order begun with New. A dialog that gives no
    // value leaves the employee ID empty.
    if (config.PromptEmployeeOnNewWO) {
        m_employeeID = Dialogs::instance()
                           .input(QStringLiteral("Employee ID Entry Dialog"), QStringLiteral("Enter Employee ID:"),
                                  QString())
                           .value_or(QString());
    }
    // The phones are read from the index as they are typed, however many
    // customers the shop has.
    edtPhone->setCompletionModel(new TCompletionModel(
        [](const QString &text, int limit) { return PhonesStartingWith(TDM::instance(), text, limit); },
        TCompletionModel::DefaultLimit, edtPhone));
    for (TAmountEdit *box : {edtSubTotal, edtTax, edtGrandTotal})
        box->applyAmountMask();
    WorkOrderPrinted = false;
    edtPhone->setFocus();
}

// The telephone box left: the order gets its number, and the customers with
// that number are offered, or a new customer is entered. Another window
// taking the focus, or the screen closing, is no leaving of the box.
void TfrmWorkOrder::edtPhoneExit()
{
    // A disabled box means the telephone step has already run for this order; a hidden or inactive
    // screen means the focus went to another window.
    if (!edtPhone->isEnabled() || !isVisible() || !isActiveWindow())
        return;
    // Disabled first, so that a second signal for the same leave (Enter, then losing the focus)
    // stops at the first check.
    setEnabledWithLabel(edtPhone, false);
    // The number is taken whether the customer is known or new.
    edtInvoice->setText(NextInvoiceNumber(TDM::instance()));
    enableOrderEntry(true);
    const QString phone = edtPhone->currentText();
    // An unknown number is a new customer: the names are typed, and the customer list stays
    // disabled.
    if (!IsKnownPhone(TDM::instance(), phone)) {
        edtLastName->setFocus();
        return;
    }
    cboCustomer->fillRows(CustomerComboRows(TDM::instance(), phone));
    // No row is preselected, so the names are filled only when the clerk picks a customer from the
    // list that opens next.
    cboCustomer->setCurrentIndex(-1);
    setEnabledWithLabel(cboCustomer, true);
    cboCustomer->setFocus();
    cboCustomer->showPopup();
}

// Tab leaves the telephone box even when every box after it waits for the
// telephone step to be enabled.
bool TfrmWorkOrder::focusNextPrevChild(bool next)
{
    QWidget *focused = focusWidget();
    // The focus is usually in the combo box's line edit, a child of edtPhone, so descendants count
    // too.
    const bool inPhone = focused == edtPhone || edtPhone->isAncestorOf(focused);
    // Back-tab, another widget, or a telephone step already done all get Qt's usual handling.
    if (!next || !inPhone || !edtPhone->isEnabled())
        return Screen::focusNextPrevChild(next);
    // Returning true tells Qt the focus move is handled; edtPhoneExit sets the focus itself, to
    // the last name or the customer list.
    guarded([this] { edtPhoneExit(); });
    return true;
}

// The customer list and the telephone box are not in this set; they are switched on and off by
// their own steps.
void TfrmWorkOrder::enableOrderEntry(bool enabled)
{
    for (QWidget *box : std::initializer_list<QWidget *>{edtLastName, edtFirstName, rgGender, cboPickupDay,
                                                         edtPickupTime, AdvStringGrid1, edtComments})
        setEnabledWithLabel(box, enabled);
}

void TfrmWorkOrder::cboCustomerClick(int index)
{
    // The CustID column of the row activated chooses the customer whose names and gender are
    // shown.
    const CustomerDetails customer = GetCustomer(TDM::instance(), cboCustomer->columnText(index, CustIDColumn));
    edtLastName->setText(customer.lastName);
    edtFirstName->setText(customer.firstName);
    // The gender index follows the item order set in buildCustomerInformation: 0 is Female, 1 is
    // Male.
    rgGender->setItemIndex(customer.gender);
    setEnabledWithLabel(cboPickupDay, true);
    setEnabledWithLabel(edtPickupTime, true);
}

// A known customer needs no names typed: Tab goes on to the weekday.
void TfrmWorkOrder::cboCustomerExit(Qt::FocusReason reason)
{
    // Only Tab is redirected; a click or Back-tab lets the focus go where it would.
    if (reason == Qt::TabFocusReason)
        cboPickupDay->setFocus(Qt::TabFocusReason);
}

void TfrmWorkOrder::AdvStringGrid1CompleteRow(int row, int column)
{
    // Once the item is looked up and its row completed, the totals are rerun.
    ItemGrid::completeRowThen(*AdvStringGrid1, row, column, [this] { runTotals(); });
}

void TfrmWorkOrder::AdvStringGrid1LinesChanged()
{
    runTotals();
}

void TfrmWorkOrder::runTotals()
{
    // Only the lines and the tax rate count here; a work order has no discount or coupon.
    const SaleTotals totals = ComputeWorkOrderTotals(ItemGrid::lines(*AdvStringGrid1), TConfig::instance().TaxRate);
    edtSubTotal->setText(totals.subTotal);
    edtTax->setText(totals.tax);
    edtGrandTotal->setText(totals.grandTotal);
}

bool TfrmWorkOrder::enterOpenCell()
{
    // Commits a cell still being edited and reruns the totals. A false result stops Print.
    return ItemGrid::enterOpenCell(*AdvStringGrid1, [this] { runTotals(); });
}

// The telephone box is enabled last: the focus leaving the boxes that are
// disabled must not pass through it and run the telephone step.
void TfrmWorkOrder::btnCancelClick()
{
    if (!mayDiscardWorkOrder())
        return;
    // Disabling comes before clearing, so that no box left here hands the focus to the telephone
    // box early.
    enableOrderEntry(false);
    setEnabledWithLabel(cboCustomer, false);
    edtLastName->clear();
    edtFirstName->clear();
    // -1 leaves no gender chosen.
    rgGender->setItemIndex(-1);
    cboCustomer->clearRows();
    cboPickupDay->showText(QString());
    edtPickupTime->setTime(QTime(12, 0));
    edtInvoice->clear();
    AdvStringGrid1->clearCells();
    for (TAmountEdit *box : {edtSubTotal, edtTax, edtGrandTotal})
        box->setText(QStringLiteral("0"));
    edtComments->clear();
    WorkOrderPrinted = false;
    lblStatus->clear();
    edtPhone->showText(QString());
    setEnabledWithLabel(edtPhone, true);
    edtPhone->setFocus();
}

void TfrmWorkOrder::btnPrintClick()
{
    // The open cell is committed first so that the line being typed is stored, and the printer is
    // checked before anything is stored.
    if (!enterOpenCell() || !CheckDefaultPrinter())
        return;
    // A stored order is never stored a second time; New or Cancel clears this flag, and Reprint
    // gives its printout again.
    if (WorkOrderPrinted) {
        Dialogs::instance().message(AlreadyPrintedMessage());
        return;
    }
    storeAndPrintWorkOrder();
}

// A work order that could not be stored leaves nothing behind and the
// screen as it was, and the clerk is told why. Once stored, the work order
// is shown or printed; what happens there does not undo it.
void TfrmWorkOrder::storeAndPrintWorkOrder()
{
    // StoreWorkOrder also fills m_printout, which is kept for Reprint.
    StoredWorkOrder stored;
    try {
        stored = StoreWorkOrder(TDM::instance(), workOrderOnScreen(), m_printout);
    } catch (...) {
        Dialogs::instance().message(WorkOrderNotStoredMessage(currentExceptionText()));
        return;
    }
    // Set before printing, so a print that fails still counts as stored: Print then refuses, and
    // Reprint tries again.
    WorkOrderPrinted = true;
    edtInvoice->setText(stored.invoice);
    // Kept apart from edtInvoice, which New or Cancel clears, so that a failed reprint still names
    // the order.
    m_printedInvoice = stored.invoice;
    m_status = WorkOrderStoredStatus(stored);
    printWorkOrder();
}

void TfrmWorkOrder::btnReprintClick()
{
    if (!m_printout.hasPrintout()) {
        Dialogs::instance().message(NoWorkOrderToReprintMessage());
        return;
    }
    if (CheckDefaultPrinter())
        printWorkOrder();
}

void TfrmWorkOrder::printWorkOrder()
{
    // The PrintPreview setting chooses between showing the printout and sending it to the printer.
    const PrintResult result =
        m_printout.print(TConfig::instance().PrintPreview ? ReportOutput::Preview : ReportOutput::Print);
    if (result.outcome == PrintResult::Outcome::Done) {
        lblStatus->setText(m_status);
        return;
    }
    // The stored status stays, with the not-printed notice appended, and the clerk is also told in
    // a message.
    lblStatus->setText(m_status + u' ' + WorkOrderNotPrintedStatus());
    Dialogs::instance().message(WorkOrderNotPrintedMessage(m_printedInvoice, result));
}

// The history of the customer chosen, or of none until one is looked up there.
void TfrmWorkOrder::btnCustHistClick()
{
    bool chosen = false;
    // Text that is empty or not a number leaves chosen false, so the history opens with -1.
    const int custID = cboCustomer->selectedColumnText(CustIDColumn).toInt(&chosen);
    // A modal dialog on the stack: exec returns when it is closed, and it is destroyed at the end
    // of this method.
    TfrmCustHist history(this);
    history.CustID = chosen ? custID : -1;
    history.exec();
}

void TfrmWorkOrder::btnHomeClick()
{
    if (mayDiscardWorkOrder())
        done(QDialog::Accepted);
}

// Alt+F4 and the window's close button.
void TfrmWorkOrder::closeEvent(QCloseEvent *event)
{
    if (mayDiscardWorkOrder())
        Screen::closeEvent(event);
    else
        event->ignore();
}

bool TfrmWorkOrder::mayDiscardWorkOrder()
{
    // A stored order loses nothing when it is thrown away, so the grid's lines are only guarded
    // before Print.
    return ItemGrid::mayThrowAwayLines(*AdvStringGrid1, WorkOrderPrinted,
                                       QStringLiteral("This work order has not been stored. Throw it away?"));
}

WorkOrderOnScreen TfrmWorkOrder::workOrderOnScreen() const
{
    const TConfig &config = TConfig::instance();
    WorkOrderOnScreen order;
    order.phone = edtPhone->currentText();
    order.chosenCustID = cboCustomer->selectedColumnText(CustIDColumn);
    order.lastName = edtLastName->text();
    order.firstName = edtFirstName->text();
    order.gender = rgGender->itemIndex();
    order.invoice = edtInvoice->text();
    order.lines = ItemGrid::lines(*AdvStringGrid1);
    order.subTotal = edtSubTotal->text();
    order.tax = edtTax->text();
    // The weekday's position among the box's entries is stored, not its text.
    order.dayOfWeek = WeekdayIndex(cboPickupDay->currentText(), itemTexts(*cboPickupDay));
    order.requiredTime = edtPickupTime->time();
    order.comments = edtComments->text();
    order.employeeID = m_employeeID;
    order.storeID = config.StoreID;
    // Stock is depleted for every work order when inventory tracking is on, while the sale screen
    // depletes stock only for quick sales.
    order.depleteStock = config.UseInventoryTracking;
    return order;
}
