/*
 * Builds the read-only customer-history screen: a last-name box, a telephone box with completion,
 * and a grid filled from CustomerHistory. Each search, whether by leaving a box, pressing Enter in
 * the telephone box or a CustID set before the screen is shown, runs one HistoryCondition. The
 * query's rows are copied into a QStandardItemModel as text, and the condition is kept so that
 * Refresh can run it again.
 */
#include "selling/fCustHist.h"

#include "config/TextHelpers.h"
#include "i18n/Language.h"
#include "platform/Guarded.h"
#include "store/CompletionModel.h"
#include "store/Lookups.h"
#include "store/fDM.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/LabelledColumn.h"
#include "widgets/RecordNavigator.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int HelpTopic = 155;

// The grid's titles are the names of the fields it shows.
const QStringList translatedTexts{
    QStringLiteral("frmCustHist.Caption"),
    QStringLiteral("frmCustHist.lblLastName.Caption"),
    QStringLiteral("frmCustHist.lblPhone.Caption"),
    QStringLiteral("frmCustHist.btnFirst.Hint"),
    QStringLiteral("frmCustHist.btnPrior.Hint"),
    QStringLiteral("frmCustHist.btnNext.Hint"),
    QStringLiteral("frmCustHist.btnLast.Hint"),
    QStringLiteral("frmCustHist.btnRefresh.Hint"),
};

// A value as the grid shows it: dates and times as ISO text, prices with
// two decimals.
QString shownValue(const QString &field, const QVariant &value)
{
    // A null field shows as an empty cell.
    if (value.isNull())
        return QString();
    // Only SellingPrice is formatted; a price of 12.5 shows as 12.50, and every other field shows
    // QVariant's own text.
    if (field == QLatin1StringView("SellingPrice"))
        return FixedTwoDecimals(value.toDouble());
    return value.toString();
}
}

TfrmCustHist::TfrmCustHist(QWidget *parent)
    : Screen("frmCustHist", parent)
{
    setHelpTopic(HelpTopic);
    setWindowTitle(QStringLiteral("Customer History"));
    setEscapeKey(EscapeKey::Cancels);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    edtLastName = named(new QLineEdit(this), "edtLastName");
    edtPhone = named(new TCompletingComboBox(this), "edtPhone");
    auto *boxes = new QHBoxLayout;
    boxes->addLayout(labelledColumn({{"Last name:", "lblLastName", edtLastName}}, this));
    boxes->addLayout(labelledColumn({{"Telephone:", "lblPhone", edtPhone}}, this));
    layout->addLayout(boxes);

    DBGrid1 = named(new QTableView(this), "DBGrid1");
    m_rows = new QStandardItemModel(this);
    DBGrid1->setModel(m_rows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);
    DBNavigator1 = named(new TRecordNavigator(DBGrid1, this), "DBNavigator1");
    layout->addWidget(DBNavigator1);
    resize(720, 480);
    TLanguage::translateScreen(this, translatedTexts);

    connectGuarded(edtLastName, &QLineEdit::editingFinished, this, &TfrmCustHist::edtLastNameExit);
    connectGuarded(edtPhone, &TCompletingComboBox::left, this, &TfrmCustHist::edtPhoneExit);
    connectGuarded(edtPhone->lineEdit(), &QLineEdit::returnPressed, this, &TfrmCustHist::edtPhoneExit);
    connectGuarded(DBNavigator1, &TRecordNavigator::refreshRequested, this, &TfrmCustHist::DBNavigator1Refresh);
}

void TfrmCustHist::FormShow()
{
    // The model asks PhonesStartingWith for at most DefaultLimit numbers that begin with the typed
    // text; it is parented to edtPhone.
    edtPhone->setCompletionModel(new TCompletionModel(
        [](const QString &text, int limit) { return PhonesStartingWith(TDM::instance(), text, limit); },
        TCompletionModel::DefaultLimit, edtPhone));
    // With no customer chosen by the opener the grid stays empty until a box is left.
    if (CustID != -1)
        runHistory({HistoryCondition::By::CustID, CustID});
}

void TfrmCustHist::edtLastNameExit()
{
    runHistory({HistoryCondition::By::LastName, edtLastName->text()});
}

void TfrmCustHist::edtPhoneExit()
{
    runHistory({HistoryCondition::By::Phone, edtPhone->currentText()});
}

void TfrmCustHist::DBNavigator1Refresh()
{
    if (m_shown)
        runHistory(*m_shown);
}

void TfrmCustHist::runHistory(const HistoryCondition &condition)
{
    // m_shown is set only after the rows are shown, so a query that raises leaves Refresh running
    // the condition before it.
    showRows(CustomerHistory(TDM::instance(), condition));
    m_shown = condition;
}

void TfrmCustHist::showRows(const TQuery &qry1)
{
    // clear drops the header titles along with the rows, so the titles are set anew from the
    // query's field names every time.
    m_rows->clear();
    m_rows->setHorizontalHeaderLabels(qry1.fieldNames());
    for (const TRecord &record : qry1.rows()) {
        QList<QStandardItem *> row;
        for (int field = 0; field < record.fieldCount(); ++field)
            row.append(new QStandardItem(shownValue(record.fieldNames().at(field), record.value(field))));
        m_rows->appendRow(row);
    }
    DBGrid1->resizeColumnsToContents();
    // The first row is made current only when there is one.
    if (m_rows->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_rows->index(0, 0));
}
