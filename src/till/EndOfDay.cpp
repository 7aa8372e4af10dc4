#include "till/EndOfDay.h"

#include "config/TextHelpers.h"
#include "store/Dialect.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// The day's figures in one statement, read at one moment: a row for each
// payment type of the day's completed sales, as the store keeps them added
// up in DayTotals (work in progress has not been paid, so it counts
// nowhere), named by its type, each row carrying the figures of the whole
// day; one row with no type when nothing was sold. Amount is what refunded
// goods came back at, Tax the tax handed back with it; a day has one cash
// count at most, and Counted says whether it has one.
const QString DayFigures =
    u"SELECT Returned.Refunds, Returned.PaidBack, "
    "(SELECT Sum(PaidOuts.Amount) FROM PaidOuts WHERE (CAST([DateTime] AS DATE)=?)) AS PaidOuts, "
    "Counted.Counted, Counted.CashCount, "
    "ByType.CustCount, ByType.Sales, ByType.Paid, ByType.Items, PaymentTypes.[PaymentType] AS TypeName "
    "FROM (SELECT Sum(Refunds.Amount) AS Refunds, Sum(Refunds.Amount + COALESCE(Refunds.Tax, 0)) AS PaidBack "
    "FROM Refunds WHERE (CAST([DateTime] AS DATE)=?)) AS Returned "
    "LEFT JOIN (SELECT 1 AS Counted, CashCount FROM CashCount WHERE CountDate = ?) AS Counted ON 1 "
    "LEFT JOIN (SELECT PaymentType, Customers AS CustCount, "
    "CASE WHEN SalesCounted > 0 THEN Sales END AS Sales, Paid, CASE WHEN ItemsCounted > 0 THEN Items END AS Items "
    "FROM DayTotals WHERE (WholeDay = 0) AND (Day = ?) AND (SaleCount > 0)) AS ByType ON 1 "
    "LEFT JOIN PaymentTypes ON PaymentTypes.[ID] = ByType.[PaymentType]"_s;

// The columns of DayFigures, in their order.
namespace Column {
enum : int { Refunds, PaidBack, PaidOuts, Counted, CashCount, CustCount, Sales, Paid, Items, TypeName };
}

const QStringList CardTypes{u"Visa"_s, u"MC"_s, u"Amex"_s, u"Debit"_s};

QString *paymentTypeBox(EndOfDayFigures &figures, const QString &name)
{
    const QList<QPair<QString, QString *>> boxes{{u"Cash"_s, &figures.Cash},
                                                 {u"Debit"_s, &figures.Debit},
                                                 {u"Visa"_s, &figures.Visa},
                                                 {u"Amex"_s, &figures.Amex},
                                                 {u"MC"_s, &figures.MC}};
    for (const auto &[typeName, box] : boxes) {
        if (typeName == name)
            return box;
    }
    return nullptr;
}

// The day's sums as their boxes show them (15 significant digits, an empty
// box 0), which the ratios are worked out from.
struct ShownSums {
    double customers = 0;
    double sales = 0;
    double items = 0;
    double refunds = 0;
    double paidOuts = 0;
};

// The day's customers, sales and pieces add up over its payment types;
// each type's sales go to the box of its name, letter case counting; the
// paid amounts add up to what the till and the terminal took.
void readSales(const Sql::Rows &byType, EndOfDayFigures &figures, ShownSums &shown)
{
    qint64 customers = 0;
    std::optional<double> sales;
    std::optional<double> items;
    for (int row = 0; row < byType.count(); ++row) {
        customers += byType.value(row, Column::CustCount).toLongLong();
        if (const QVariant value = byType.value(row, Column::Sales); !value.isNull())
            sales = sales.value_or(0) + value.toDouble();
        if (const QVariant value = byType.value(row, Column::Items); !value.isNull())
            items = items.value_or(0) + value.toDouble();
        const QString name = byType.value(row, Column::TypeName).toString();
        const double paid = byType.value(row, Column::Paid).toDouble();
        figures.tillShouldHold += paid;
        if (CardTypes.contains(name))
            figures.terminalNet += paid;
        if (QString *box = paymentTypeBox(figures, name))
            *box = ShownValue(byType.value(row, Column::Sales));
    }
    const GeneralNumber salesShown = sales ? GeneralNumberForm(*sales) : GeneralNumber{};
    const GeneralNumber itemsShown = items ? GeneralNumberForm(*items) : GeneralNumber{};
    figures.TotalCustomers = QString::number(customers);
    figures.TotalSales = salesShown.text;
    figures.TotalItems = itemsShown.text;
    shown.customers = double(customers);
    shown.sales = salesShown.value;
    shown.items = itemsShown.value;
}

void deriveRatios(const ShownSums &shown, EndOfDayFigures &figures)
{
    const long double customers = shown.customers;
    const long double sales = shown.sales;
    const long double refunds = shown.refunds;
    if (customers != 0) {
        figures.AverageSale = GeneralNumberText(double((sales - refunds) / customers));
        figures.ItemRatio = GeneralNumberText(double(shown.items / customers));
    }
    figures.NetSales = GeneralNumberText(double((sales - shown.paidOuts) - refunds));
}

double money(const QString &text)
{
    return LenientNumber(text);
}
}

BoxTexts EndOfDayFigures::boxes() const
{
    return {{u"TotalCustomers"_s, TotalCustomers}, {u"AverageSale"_s, AverageSale}, {u"TotalItems"_s, TotalItems},
            {u"ItemRatio"_s, ItemRatio},           {u"TotalSales"_s, TotalSales},   {u"Refunds"_s, Refunds},
            {u"PaidOuts"_s, PaidOuts},             {u"NetSales"_s, NetSales},       {u"Cash"_s, Cash},
            {u"Visa"_s, Visa},                     {u"MC"_s, MC},                   {u"Amex"_s, Amex},
            {u"Debit"_s, Debit},                   {u"CashCount"_s, CashCount},     {u"LessFloat"_s, LessFloat}};
}

EndOfDayFigures GatherEndOfDay(TDM &dm, const QDate &day, double tillFloat)
{
    EndOfDayFigures figures;
    figures.LessFloat = GeneralNumberText(tillFloat);
    dm.OpenTable(dm.tblCashCount);
    dm.OpenTable(dm.tblPaymentTypes);
    // Every mark of the statement asks for the day.
    static const qsizetype marks = DayFigures.count(u'?');
    static const QString statement = TranslateDialect(DayFigures);
    const Sql::Rows rows = Sql::select(dm.DB(), statement, QVariantList(marks, day));
    ShownSums shown;
    const GeneralNumber refunds = ShownNumber(rows.value(0, Column::Refunds));
    const GeneralNumber paidOuts = ShownNumber(rows.value(0, Column::PaidOuts));
    figures.Refunds = refunds.text;
    figures.PaidOuts = paidOuts.text;
    shown.refunds = refunds.value;
    shown.paidOuts = paidOuts.value;
    readSales(rows, figures, shown);
    figures.tillShouldHold -= rows.value(0, Column::PaidBack).toDouble() + shown.paidOuts;
    figures.cashCounted = !rows.value(0, Column::Counted).isNull();
    if (figures.cashCounted)
        figures.CashCount = ShownValue(rows.value(0, Column::CashCount));
    deriveRatios(shown, figures);
    return figures;
}

BoxTexts Reconciliation::boxes() const
{
    return {{u"ToBank"_s, ToBank},
            {u"Total"_s, Total},
            {u"OverShort"_s, OverShort},
            {u"TerminalNet"_s, TerminalNet},
            {u"Difference"_s, Difference}};
}

// Amounts in cents, so that sums of binary fractions show no dust
// (0.1 + 0.2 shows 0.3, a balanced till 0).
Reconciliation Reconcile(const EndOfDayFigures &figures, const TerminalTotals &typed)
{
    Reconciliation result;
    const double toBank = money(GeneralMoneyText(money(figures.CashCount) - money(figures.LessFloat)));
    const double cards =
        money(GeneralMoneyText(money(typed.Visa) + money(typed.MC) + money(typed.Amex) + money(typed.Debit)));
    const double terminalNet = money(GeneralMoneyText(figures.terminalNet));
    const double overShort = money(GeneralMoneyText(toBank + cards - figures.tillShouldHold));
    result.ToBank = GeneralMoneyText(toBank);
    result.Total = GeneralMoneyText(cards);
    result.TerminalNet = GeneralMoneyText(terminalNet);
    result.Difference = GeneralMoneyText(money(typed.HostNet) - terminalNet);
    result.OverShort = GeneralMoneyText(overShort);
    result.shortOfMoney = overShort < 0;
    return result;
}

void SaveEndOfDay(TDM &dm, const QDate &day, const TerminalTotals &typed)
{
    dm.OpenTable(dm.tblEndOfDay);
    TRecord record = dm.tblEndOfDay.findKey({day}).value_or(dm.tblEndOfDay.newRecord());
    if (record.isNew())
        record.setValue(u"Date"_s, day);
    record.setValue(u"HostNet"_s, money(typed.HostNet));
    record.setValue(u"Visa"_s, money(typed.Visa));
    record.setValue(u"MC"_s, money(typed.MC));
    record.setValue(u"Amex"_s, money(typed.Amex));
    record.setValue(u"Debit"_s, money(typed.Debit));
    dm.tblEndOfDay.post(record);
}

ReportRun EndOfDayReport(TDM &dm, const QDate &day, const EndOfDayFigures &figures,
                         const Reconciliation &reconciliation, ReportOutput output)
{
    TQuery stored(dm.DB(), u"SELECT * FROM EndOfDay WHERE Date = ?"_s, {day});
    stored.open();
    ReportRun run = TillReport(u"rEndOfDay.frf"_s, output, u"End of day "_s + IsoDateText(day));
    run.datasets = {{u"frDBDataSet3"_s, ReportRows(stored)}};
    run.variables += {
        {u"varTotalCustomers"_s, figures.TotalCustomers}, {u"varTotalItems"_s, figures.TotalItems},
        {u"varAverageSale"_s, figures.AverageSale},       {u"varItemRatio"_s, figures.ItemRatio},
        {u"varTotalSales"_s, figures.TotalSales},         {u"varRefunds"_s, figures.Refunds},
        {u"varPaidOuts"_s, figures.PaidOuts},             {u"varNetSale"_s, figures.NetSales},
        {u"varCashCount"_s, figures.CashCount},           {u"varVisa"_s, figures.Visa},
        {u"varMC"_s, figures.MC},                         {u"varAmex"_s, figures.Amex},
        {u"varDebit"_s, figures.Debit},                   {u"varFloat"_s, figures.LessFloat},
        {u"varToBank"_s, reconciliation.ToBank},          {u"varTotal"_s, reconciliation.Total},
        {u"varOverShort"_s, reconciliation.OverShort},    {u"varTerminalNet"_s, reconciliation.TerminalNet},
        {u"varDifference"_s, reconciliation.Difference},
    };
    return run;
}
