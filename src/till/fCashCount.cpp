#include "till/fCashCount.h"

#include "config/TextHelpers.h"
#include "i18n/Language.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "store/fDM.h"
#include "till/CashCount.h"
#include "widgets/AmountEdit.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int HelpTopic = 180;
constexpr int FirstRoll = 11;

// The caption beside a count box: what one piece or one roll is.
QString lineCaption(int line)
{
    static const char *const captions[] = {"X $100",     "X $50",      "X $20",     "X $10",     "X $5",
                                           "X $2",       "X $1",       "X 25 cents", "X 10 cents", "X 5 cents",
                                           "X 1 cent",   "X $2",       "X $1",      "X 25 cents", "X 10 cents",
                                           "X 5 cents",  "X 1 cent"};
    return QString::fromLatin1(captions[line]);
}

// A count box's caption is named after the box.
QString captionName(const CashCountLine &line)
{
    return u"lbl"_s + line.countBox;
}

QStringList translatedTexts()
{
    QStringList paths{u"frmCashCount.Caption"_s};
    for (const CashCountLine &line : CashCountLines())
        paths.append(u"frmCashCount."_s + captionName(line) + u".Caption"_s);
    paths << u"frmCashCount.lblRolledCurrency.Caption"_s << u"frmCashCount.lblTotal.Caption"_s;
    return paths + Screen::toolButtonPaths(u"frmCashCount",
                                           {"ToolButton1", "btnCancel", "btnPrint", "btnCustHist", "btnHome",
                                            "ToolButton2"});
}
}

TfrmCashCount::TfrmCashCount(QWidget *parent)
    : TillScreen("frmCashCount", HelpTopic, parent)
{
    setWindowTitle(u"Cash Count"_s);
    resize(625, 411);
    buildToolBar();
    QVBoxLayout *layout = column();
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    buildLines(grid, 0, FirstRoll - 1, 0, 0);
    grid->addWidget(named(new QLabel(u"Rolled Currency"_s, this), "lblRolledCurrency"), 0, 4, 1, 3);
    buildLines(grid, FirstRoll, int(CashCountLines().size()) - 1, 4, 1);
    grid->setColumnMinimumWidth(3, 24);

    auto *rule = named(new QFrame(this), "Bevel1");
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(u"color: black;"_s);
    layout->addWidget(rule);
    auto *totalRow = new QHBoxLayout;
    Total = shownBox(u"Total", u"0"_s, this);
    auto *totalLabel = named(new QLabel(u"Total:"_s, this), "lblTotal");
    totalLabel->setBuddy(Total);
    totalRow->addStretch();
    totalRow->addWidget(totalLabel);
    totalRow->addWidget(Total);
    layout->addLayout(totalRow);
    layout->addStretch();
    TLanguage::translateScreen(this, translatedTexts());
    connectGuarded(this, &TfrmCashCount::countBoxLeft, this, &TfrmCashCount::countBoxExit);
}

void TfrmCashCount::buildToolBar()
{
    QToolBar *bar = addToolBar();
    QAction *clear = addToolButton(bar, "ToolButton1", u"Clear fields"_s, QStyle::SP_DialogResetButton);
    QAction *save = addSaveButton(bar);
    QAction *preview = addPreviewButton(bar);
    QAction *print = addPrintButton(bar);
    endToolBar(bar);
    connectGuarded(clear, &QAction::triggered, this, &TfrmCashCount::ToolButton1Click);
    connectGuarded(save, &QAction::triggered, this, &TfrmCashCount::btnCancelClick);
    connectGuarded(preview, &QAction::triggered, this, &TfrmCashCount::btnPrintClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmCashCount::btnCustHistClick);
}

// One row per line: the count box, its caption and the value box.
void TfrmCashCount::buildLines(QGridLayout *grid, int firstLine, int lastLine, int column, int firstRow)
{
    const QList<CashCountLine> &lines = CashCountLines();
    for (int line = firstLine; line <= lastLine; ++line) {
        TAmountEdit *count = amountBox(lines[line].countBox, AmountEntry::Typed, this);
        QLineEdit *value = shownBox(lines[line].valueBox, u"0"_s, this);
        auto *caption = named(new QLabel(lineCaption(line), this), captionName(lines[line]));
        caption->setBuddy(count);
        const int row = firstRow + line - firstLine;
        grid->addWidget(count, row, column);
        grid->addWidget(caption, row, column + 1);
        grid->addWidget(value, row, column + 2);
        connect(count, &TAmountEdit::left, this, [this, line] { emit countBoxLeft(line); });
        m_countBoxes.append(count);
        m_valueBoxes.append(value);
    }
}

// The day's stored count, its lines and total worked out again, so that
// what is shown and saved always adds up. A stored count that does not
// convert (changed in the data manager) is shown as it is, its line at 0;
// Save names it.
void TfrmCashCount::FormShow()
{
    const std::optional<QStringList> stored = StoredCounts(TDM::instance(), Clock::instance().today());
    if (!stored)
        return;
    for (int line = 0; line < m_countBoxes.size(); ++line) {
        m_countBoxes[line]->setText(stored->value(line));
        try {
            enterCount(line);
        } catch (const EConvertError &) {
        }
    }
    runTotal();
}

void TfrmCashCount::countBoxExit(int line)
{
    enterCount(line);
    runTotal();
}

// A count that does not convert stays in its box, normalised; the line's
// value and the total keep what they showed.
void TfrmCashCount::enterCount(int line)
{
    const QString count = NormalisedCount(m_countBoxes[line]->text());
    m_countBoxes[line]->setText(count);
    m_valueBoxes[line]->setText(CountValue(CashCountLines()[line], count));
}

void TfrmCashCount::enterEveryCount()
{
    for (int line = 0; line < m_countBoxes.size(); ++line)
        enterCount(line);
    runTotal();
}

void TfrmCashCount::runTotal()
{
    QStringList values;
    for (const QLineEdit *value : std::as_const(m_valueBoxes))
        values.append(value->text());
    Total->setText(CashCountTotal(values));
}

void TfrmCashCount::ToolButton1Click()
{
    for (int line = 0; line < m_countBoxes.size(); ++line) {
        m_countBoxes[line]->setText(u"0"_s);
        m_valueBoxes[line]->setText(u"0"_s);
    }
    Total->setText(u"0"_s);
}

// The tool bar takes no focus, so the box being typed into has not been
// left: every count is entered first, and a count that does not convert
// stops the save with its error, so the stored total matches the counts.
void TfrmCashCount::btnCancelClick()
{
    enterEveryCount();
    CashCountEntry entry;
    for (const TAmountEdit *count : std::as_const(m_countBoxes))
        entry.counts.append(count->text());
    entry.total = Total->text();
    SaveCashCount(TDM::instance(), Clock::instance().today(), entry);
}

void TfrmCashCount::btnPrintClick()
{
    runReport(ReportOutput::Preview);
}

void TfrmCashCount::btnCustHistClick()
{
    runReport(ReportOutput::Print);
}

void TfrmCashCount::runReport(ReportOutput output)
{
    if (!CheckDefaultPrinter())
        return;
    ReportRun run = CashCountReport(TDM::instance(), Clock::instance().today(), output);
    run.checkPrinter = false;
    RunReport(run);
}
