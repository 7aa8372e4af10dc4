#include "till/EndOfDay.h"

#include "config/TextHelpers.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Transaction.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"

using namespace Qt::StringLiterals;

namespace {
// What a customer paid for a sale: NetSale is the subtotal before the
// discount (a fraction) and the coupon (an amount); the tax comes on top.
const QString PaidForSale =
    u"Sales.[NetSale] * (1 - COALESCE(Sales.[Discount], 0)) - COALESCE(Sales.[Coupon], 0) + COALESCE(Sales.[Tax], 0)"_s;

const QString CustomersAndSales =
    u"SELECT Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE "
    "((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?)"_s;
const QString Items =
    u"SELECT Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN [SaleItems] ON Sales.[Invoice] = "
    "[SaleItems].[Invoice] WHERE (((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?))"_s;
// Amount is what the goods came back at, Tax the tax handed back with it.
const QString RefundsOfTheDay =
    u"SELECT Sum(Refunds.Amount) AS Refunds, Sum(Refunds.Amount + COALESCE(Refunds.Tax, 0)) AS PaidBack FROM Refunds "
    "WHERE (CAST([DateTime] AS DATE)=?)"_s;
// Work in progress has not been paid: it counts under no payment type.
// Each type comes with its name, looked up once the day's rows are summed.
const QString SalesByPaymentType =
    u"SELECT ByType.*, PaymentTypes.[PaymentType] AS TypeName FROM (SELECT Sales.[PaymentType], "
    "Sum(Sales.[NetSale]) AS Sales, Sum("_s + PaidForSale
    + u") AS Paid FROM Sales WHERE ((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?) "
      "GROUP BY Sales.[PaymentType]) AS ByType LEFT JOIN PaymentTypes ON PaymentTypes.[ID] = ByType.[PaymentType]"_s;
const QString CashCountOfTheDay = u"SELECT CashCount FROM CashCount WHERE CountDate = ?"_s;
const QString PaidOutsOfTheDay =
    u"SELECT Sum(PaidOuts.Amount) AS PaidOuts FROM PaidOuts WHERE (CAST([DateTime] AS DATE)=?)"_s;

const QStringList CardTypes{u"Visa"_s, u"MC"_s, u"Amex"_s, u"Debit"_s};

TQuery openQuery(TDM &dm, const QString &statement, const QDate &day)
{
    TQuery query(dm.DB(), statement, {day});
    query.open();
    return query;
}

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

// Each payment type's sales go to the box of its name, letter case
// counting; the paid amounts add up to what the till and the terminal took.
void readPaymentTypes(TDM &dm, const QDate &day, EndOfDayFigures &figures)
{
    const TQuery byType = openQuery(dm, SalesByPaymentType, day);
    for (const TRecord &row : byType.rows()) {
        const QString name = row.value(u"TypeName"_s).toString();
        const double paid = row.asFloat(u"Paid"_s);
        figures.tillShouldHold += paid;
        if (CardTypes.contains(name))
            figures.terminalNet += paid;
        if (QString *box = paymentTypeBox(figures, name))
            *box = ShownValue(row.value(u"Sales"_s));
    }
}

void readCashCount(TDM &dm, const QDate &day, EndOfDayFigures &figures)
{
    const TQuery count = openQuery(dm, CashCountOfTheDay, day);
    figures.cashCounted = !count.isEmpty();
    if (figures.cashCounted)
        figures.CashCount = ShownValue(count.value(u"CashCount"_s));
}

void deriveRatios(EndOfDayFigures &figures)
{
    const long double customers = LenientNumber(figures.TotalCustomers);
    const long double sales = LenientNumber(figures.TotalSales);
    const long double refunds = LenientNumber(figures.Refunds);
    if (customers != 0) {
        figures.AverageSale = GeneralNumberText(double((sales - refunds) / customers));
        figures.ItemRatio = GeneralNumberText(double(LenientNumber(figures.TotalItems) / customers));
    }
    figures.NetSales = GeneralNumberText(double((sales - LenientNumber(figures.PaidOuts)) - refunds));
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
    const ReadSnapshot sameMoment(dm.DB());
    const TQuery customers = openQuery(dm, CustomersAndSales, day);
    figures.TotalCustomers = ShownValue(customers.value(u"CustCount"_s));
    figures.TotalSales = ShownValue(customers.value(u"Sales"_s));
    figures.TotalItems = ShownValue(openQuery(dm, Items, day).value(u"Items"_s));
    const TQuery refunds = openQuery(dm, RefundsOfTheDay, day);
    figures.Refunds = ShownValue(refunds.value(u"Refunds"_s));
    readPaymentTypes(dm, day, figures);
    figures.PaidOuts = ShownValue(openQuery(dm, PaidOutsOfTheDay, day).value(u"PaidOuts"_s));
    figures.tillShouldHold -= refunds.value(u"PaidBack"_s).toDouble() + money(figures.PaidOuts);
    readCashCount(dm, day, figures);
    deriveRatios(figures);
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
