/*
 * Shows the day's closing figures and reconciles them against what the card terminal reports.
 * FormShow gathers the figures once into m_figures and fills the shaded boxes by object name;
 * every change in a typed terminal box reruns Reconcile against m_figures and refills the
 * reconciliation boxes, keeping m_reconciliation current. Save stores the typed totals for today,
 * while preview and print pass m_figures and m_reconciliation to the report, so both reflect the
 * last FormShow and the last typed change. Boxes are found with findChild, so the names that
 * BoxTexts carries must match the names given in buildFigures.
 */
#include "till/fEndOfDay.h"

#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "store/fDM.h"
#include "widgets/AmountEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
constexpr int HelpTopic = 190;

// Each label path is captionName of its box's name, so these paths must follow the box names given
// in buildFigures.
const QStringList translatedTexts = QStringList{
    u"frmEndOfDay.Caption"_s,
    u"frmEndOfDay.lblTotalCustomers.Caption"_s,
    u"frmEndOfDay.lblAverageSale.Caption"_s,
    u"frmEndOfDay.lblTotalItems.Caption"_s,
    u"frmEndOfDay.lblItemRatio.Caption"_s,
    u"frmEndOfDay.lblTotalSales.Caption"_s,
    u"frmEndOfDay.lblRefunds.Caption"_s,
    u"frmEndOfDay.lblPaidOuts.Caption"_s,
    u"frmEndOfDay.lblNetSales.Caption"_s,
    u"frmEndOfDay.lblCash.Caption"_s,
    u"frmEndOfDay.lblVisa.Caption"_s,
    u"frmEndOfDay.lblMC.Caption"_s,
    u"frmEndOfDay.lblAmex.Caption"_s,
    u"frmEndOfDay.lblDebit.Caption"_s,
    u"frmEndOfDay.lblCashCount.Caption"_s,
    u"frmEndOfDay.lblLessFloat.Caption"_s,
    u"frmEndOfDay.lblToBank.Caption"_s,
    u"frmEndOfDay.lblTerminalVisa.Caption"_s,
    u"frmEndOfDay.lblTerminalMC.Caption"_s,
    u"frmEndOfDay.lblTerminalAmex.Caption"_s,
    u"frmEndOfDay.lblTerminalDebit.Caption"_s,
    u"frmEndOfDay.lblTotal.Caption"_s,
    u"frmEndOfDay.lblOverShort.Caption"_s,
    u"frmEndOfDay.lblTerminalHostNet.Caption"_s,
    u"frmEndOfDay.lblTerminalNet.Caption"_s,
    u"frmEndOfDay.lblDifference.Caption"_s,
} + Screen::toolButtonPaths(u"frmEndOfDay", {"btnCancel", "btnPrint", "btnCustHist", "btnHome", "ToolButton2"});

// A caption is named after its box; the boxes typed from the card
// terminal (edtVisa ...) share their names with the day's figures, so
// their captions say so.
QString captionName(const QString &boxName)
{
    // edtVisa gets lblTerminalVisa, which keeps it apart from lblVisa of the day's Visa figure;
    // TotalSales simply gets lblTotalSales.
    if (boxName.startsWith(u"edt"_s))
        return u"lblTerminal"_s + boxName.mid(3);
    return u"lbl"_s + boxName;
}
}

TfrmEndOfDay::TfrmEndOfDay(QWidget *parent)
    : TillScreen("frmEndOfDay", HelpTopic, parent)
{
    setWindowTitle(u"End Of Day"_s);
    resize(526, 480);
    // The tool bar is built first so it sits at the top of the column, and translation runs last,
    // once every named child exists.
    buildToolBar();
    buildFigures();
    column()->addStretch();
    TLanguage::translateScreen(this, translatedTexts);
}

void TfrmEndOfDay::buildToolBar()
{
    QToolBar *bar = addToolBar();
    QAction *save = addSaveButton(bar);
    QAction *preview = addPreviewButton(bar);
    QAction *print = addPrintButton(bar);
    endToolBar(bar);
    connectGuarded(save, &QAction::triggered, this, &TfrmEndOfDay::btnCancelClick);
    connectGuarded(preview, &QAction::triggered, this, &TfrmEndOfDay::btnPrintClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmEndOfDay::btnCustHistClick);
}

// Sales figures on top, the payment types lower left, and lower right the
// till and the terminal, each total under the boxes it is made of.
void TfrmEndOfDay::buildFigures()
{
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(12);
    column()->addLayout(top);
    // Arguments are row, then column; the caption takes the given column and its box the next, so
    // columns 0 and 2 hold two pairs side by side.
    captionedBox(u"TotalCustomers"_s, u"Total customers:"_s, top, 0, 0);
    captionedBox(u"AverageSale"_s, u"Average sale:"_s, top, 1, 0);
    captionedBox(u"TotalItems"_s, u"Total items:"_s, top, 2, 0);
    captionedBox(u"ItemRatio"_s, u"Item ratio:"_s, top, 3, 0);
    captionedBox(u"TotalSales"_s, u"Total sales:"_s, top, 0, 2);
    captionedBox(u"Refunds"_s, u"Refunds:"_s, top, 1, 2);
    captionedBox(u"PaidOuts"_s, u"Paid outs:"_s, top, 2, 2);
    captionedBox(u"NetSales"_s, u"Net sales:"_s, top, 3, 2);

    auto *lower = new QGridLayout;
    lower->setHorizontalSpacing(12);
    column()->addLayout(lower);
    const QStringList paymentTypes{u"Cash"_s, u"Visa"_s, u"MC"_s, u"Amex"_s, u"Debit"_s};
    for (int row = 0; row < paymentTypes.size(); ++row)
        captionedBox(paymentTypes[row], paymentTypes[row] + u':', lower, row, 0);
    captionedBox(u"CashCount"_s, u"Cash count:"_s, lower, 0, 2);
    captionedBox(u"LessFloat"_s, u"Les float:"_s, lower, 1, 2);
    captionedBox(u"ToBank"_s, u"To bank:"_s, lower, 2, 2);
    // The typed boxes are kept as members because typedTotals reads them; the shaded ones are
    // reached only by name.
    edtVisa = typedBox(u"edtVisa"_s, u"Visa:"_s, lower, 3, 2);
    edtMC = typedBox(u"edtMC"_s, u"MC:"_s, lower, 4, 2);
    edtAmex = typedBox(u"edtAmex"_s, u"Amex:"_s, lower, 5, 2);
    edtDebit = typedBox(u"edtDebit"_s, u"Debit:"_s, lower, 6, 2);
    captionedBox(u"Total"_s, u"Total:"_s, lower, 7, 2);
    // Kept as a member so terminalTotalChange can recolour it.
    OverShort = captionedBox(u"OverShort"_s, u"Over/Short:"_s, lower, 8, 2);
    edtHostNet = typedBox(u"edtHostNet"_s, u"Host net:"_s, lower, 9, 2);
    captionedBox(u"TerminalNet"_s, u"Terminal net:"_s, lower, 10, 2);
    captionedBox(u"Difference"_s, u"Difference:"_s, lower, 11, 2);
}

QLineEdit *TfrmEndOfDay::captionedBox(const QString &name, const QString &caption, QGridLayout *grid, int row,
                                      int column)
{
    // Shows 0 until FormShow fills it.
    return placeCaptioned(shownBox(name, u"0"_s, this), caption, grid, row, column);
}

TAmountEdit *TfrmEndOfDay::typedBox(const QString &name, const QString &caption, QGridLayout *grid, int row,
                                    int column)
{
    TAmountEdit *box = amountBox(name, AmountEntry::Typed, this);
    box->applyAmountMask();
    // Every keystroke in a terminal box reruns the reconciliation, so its boxes follow the typing.
    connectGuarded(box, &QLineEdit::textChanged, this, &TfrmEndOfDay::terminalTotalChange);
    return placeCaptioned(box, caption, grid, row, column);
}

template <typename Box>
Box *TfrmEndOfDay::placeCaptioned(Box *box, const QString &caption, QGridLayout *grid, int row, int column)
{
    // The label takes its name from the box's object name through captionName.
    auto *label = named(new QLabel(caption, this), captionName(box->objectName()));
    // The buddy lets the caption's shortcut move the focus to the box.
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

void TfrmEndOfDay::FormShow()
{
    const QDate today = Clock::instance().today();
    // The float from the configuration goes into the gathering; the result is kept for later
    // reconciliations and for the report.
    m_figures = GatherEndOfDay(TDM::instance(), today, TConfig::instance().Float);
    showBoxes(m_figures.boxes());
    if (!m_figures.cashCounted)
        Dialogs::instance().message(u"The Cash Count should be done before the End of Day Report"_s);
    // Run once directly, so the reconciliation boxes are filled even when nothing has been typed
    // yet.
    terminalTotalChange();
}

void TfrmEndOfDay::showBoxes(const BoxTexts &boxes)
{
    for (const auto &[name, text] : boxes)
        findChild<QLineEdit *>(name)->setText(text);
}

// Short is shown in red, also in the shaded box.
void TfrmEndOfDay::terminalTotalChange()
{
    m_reconciliation = Reconcile(m_figures, typedTotals());
    showBoxes(m_reconciliation.boxes());
    // Starts from the parent's palette each time, so a box that was red goes back to normal once
    // it is no longer short.
    QPalette palette = OverShort->parentWidget()->palette();
    if (m_reconciliation.shortOfMoney) {
        // Set for all three groups because the shaded box is disabled and would otherwise be drawn
        // in the disabled text colour.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, Qt::red);
    }
    OverShort->setPalette(palette);
}

TerminalTotals TfrmEndOfDay::typedTotals() const
{
    // Passed in the order Visa, MC, Amex, Debit, host net.
    return {edtVisa->text(), edtMC->text(), edtAmex->text(), edtDebit->text(), edtHostNet->text()};
}

void TfrmEndOfDay::btnCancelClick()
{
    // Stores what is typed, not the reconciliation; the date is read from the clock at the moment
    // of saving.
    SaveEndOfDay(TDM::instance(), Clock::instance().today(), typedTotals());
}

void TfrmEndOfDay::btnPrintClick()
{
    runReport(ReportOutput::Preview);
}

void TfrmEndOfDay::btnCustHistClick()
{
    runReport(ReportOutput::Print);
}

void TfrmEndOfDay::runReport(ReportOutput output)
{
    // The printer is checked here once, and the run is told below not to check it again.
    if (!CheckDefaultPrinter())
        return;
    // Uses the figures and reconciliation as last worked out, not a fresh gathering.
    ReportRun run = EndOfDayReport(TDM::instance(), Clock::instance().today(), m_figures, m_reconciliation, output);
    run.checkPrinter = false;
    RunReport(run);
}
