/*
 * Builds the purchase-history query over Sales, SaleItems, Products and Customers, joined by
 * invoice, product and customer. One customer condition is chosen by HistoryCondition::By.
 * CustomerHistory opens the four tables first, then runs the statement with the condition's value
 * bound to its single ? mark.
 */
#include "selling/CustomerHistory.h"

#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {
QString customerCondition(HistoryCondition::By by)
{
    switch (by) {
    case HistoryCondition::By::LastName:
        return u"T4.Lastname=?"_s;
    case HistoryCondition::By::Phone:
        return u"T4.HomePhone=?"_s;
    // CustID and any other By value compare the customer ID.
    default:
        return u"T4.CustID=?"_s;
    }
}
}

QString CustomerHistoryStatement(HistoryCondition::By by)
{
    return u"SELECT DISTINCT DateTime, Description, PLU, SellingPrice FROM Sales AS T1, SaleItems AS T2, "
           "Products AS T3, Customers AS T4 WHERE T2.Invoice=T1.Invoice AND T3.ProductID=T2.ProductID AND "
           "T4.CustID=T1.CustID AND "_s
           + customerCondition(by) + u" ORDER BY DateTime DESC, Description"_s;
}

TQuery CustomerHistory(TDM &dm, const HistoryCondition &condition)
{
    for (TTable *table : {&dm.tblSales, &dm.tblSalesItems, &dm.tblProducts, &dm.tblCustomers})
        dm.OpenTable(*table);
    TQuery qry1(dm.DB(), CustomerHistoryStatement(condition.by), {condition.value});
    qry1.open();
    return qry1;
}
