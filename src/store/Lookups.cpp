#include "store/Lookups.h"

#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
TTable &opened(TDM &dm, TTable &table)
{
    dm.OpenTable(table);
    return table;
}

// The rows, in the given order, whose field equals the value; only the
// fields asked for are read, and the value is bound, never pasted in.
QSqlQuery selectWhere(TDM &dm, TTable &table, const QString &fields, const QString &field, const QVariant &value,
                      const QString &order, const QString &limit = {})
{
    opened(dm, table);
    return Sql::run(dm.DB(),
                    QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + Sql::quoted(table.name())
                        + QStringLiteral(" WHERE ") + Sql::quoted(field) + QStringLiteral(" = ? ORDER BY ") + order
                        + limit,
                    {value}, table.name());
}

std::optional<QSqlRecord> firstWhere(TDM &dm, TTable &table, const QString &fields, const QString &field,
                                     const QVariant &value, const QString &order)
{
    QSqlQuery query = selectWhere(dm, table, fields, field, value, order, QStringLiteral(" LIMIT 1"));
    if (!query.next())
        return std::nullopt;
    return query.record();
}

// Fills a list from one field of every row, in primary order. The list is
// emptied first: a table that cannot be read leaves nothing of an earlier fill.
void fillList(TDM &dm, QStringList &list, TTable &table, const QString &field, bool skipBlank = false)
{
    list.clear();
    const QList<TRecord> rows = opened(dm, table).rows();
    for (const TRecord &row : rows) {
        const QString text = row.asString(field);
        if (!skipBlank || !text.trimmed().isEmpty())
            list.append(text);
    }
}

QString todayYearMonth()
{
    return Clock::instance().today().toString(QStringLiteral("yyMM"));
}

std::optional<QSqlRecord> customerByPhone(TDM &dm, const QString &phone)
{
    return firstWhere(dm, dm.tblCustomers, QStringLiteral("CustID"), QStringLiteral("HomePhone"), phone,
                      QStringLiteral("CustID"));
}
}

int NextInvoiceCounter(TDM &dm)
{
    // The last invoice in key order; an earlier month starts the counter
    // again, the same or a later one (a clock set back) carries it on.
    const std::optional<TRecord> last = opened(dm, dm.tblSales).last();
    QString invoice = last ? last->asString(QStringLiteral("Invoice")) : QString();
    if (invoice.isEmpty() || LeftText(invoice, 4) < todayYearMonth())
        invoice = QStringLiteral("000000");
    return StrToInt(RightText(invoice, 6)) + 1;
}

QString NextInvoiceNumber(TDM &dm)
{
    return todayYearMonth() + QStringLiteral("%1").arg(NextInvoiceCounter(dm), 6, 10, QLatin1Char('0'));
}

bool CustomerExistsByPhone(TDM &dm, const QString &phone)
{
    return customerByPhone(dm, phone).has_value();
}

int CustomerIDByPhone(TDM &dm, const QString &phone)
{
    const std::optional<QSqlRecord> customer = customerByPhone(dm, phone);
    return customer ? customer->value(0).toInt() : 0;
}

QList<QStringList> CustomerComboRows(TDM &dm, const QString &phone)
{
    QList<QStringList> items;
    QSqlQuery customers = selectWhere(dm, dm.tblCustomers, QStringLiteral("CustID, LastName, FirstName"),
                                      QStringLiteral("HomePhone"), phone, QStringLiteral("CustID"));
    while (customers.next())
        items.append({customers.value(0).toString(), customers.value(1).toString(), QString(),
                      customers.value(2).toString()});
    return items;
}

CustomerDetails GetCustomer(TDM &dm, const QString &custID)
{
    // The number goes to the database as a number, never as raw text.
    bool isNumber = false;
    const int number = custID.trimmed().toInt(&isNumber);
    if (!isNumber)
        return {};
    const std::optional<QSqlRecord> customer =
        firstWhere(dm, dm.tblCustomers, QStringLiteral("LastName, FirstName, Gender"),
                   QStringLiteral("CustID"), number, QStringLiteral("CustID"));
    if (!customer)
        return {};
    return {customer->value(0).toString(), customer->value(1).toString(), customer->value(2).toInt()};
}

ProductDetails GetProduct(TDM &dm, const QString &productID)
{
    const std::optional<QSqlRecord> product =
        firstWhere(dm, dm.tblProducts, QStringLiteral("Description, SellingPrice"),
                   QStringLiteral("ProductID"), productID, QStringLiteral("ProductID"));
    if (!product)
        return {QString(), FixedTwoDecimals(0)};
    return {product->value(0).toString(), FixedTwoDecimals(product->value(1).toDouble())};
}

QString ProductIDByUPC(TDM &dm, const QString &upc)
{
    const std::optional<QSqlRecord> product = firstWhere(dm, dm.tblProducts, QStringLiteral("ProductID"),
                                                         QStringLiteral("UPCCode"), upc, QStringLiteral("ProductID"));
    return product ? product->value(0).toString() : QString();
}

bool IsUPCCode(const QString &text)
{
    return (text.size() == 12 || text.size() == 13) && IsNumberText(text);
}

QString PaymentTypeName(TDM &dm, int id)
{
    const std::optional<QSqlRecord> type = firstWhere(dm, dm.tblPaymentTypes, QStringLiteral("PaymentType"),
                                                      QStringLiteral("ID"), id, QStringLiteral("ID"));
    return type ? type->value(0).toString() : QString();
}

int PaymentTypeID(TDM &dm, const QString &name)
{
    const std::optional<QSqlRecord> type = firstWhere(dm, dm.tblPaymentTypes, QStringLiteral("ID"),
                                                      QStringLiteral("PaymentType"), name, QStringLiteral("ID"));
    return type ? type->value(0).toInt() : -1;
}

QString EmployeeIDByName(TDM &dm, const QString &name)
{
    const std::optional<QSqlRecord> employee = firstWhere(dm, dm.tblEmployees, QStringLiteral("EmployeeID"),
                                                          QStringLiteral("Name"), name, QStringLiteral("EmployeeID"));
    return employee ? employee->value(0).toString() : QString();
}

void FillPhoneList(TDM &dm, QStringList &list)
{
    fillList(dm, list, dm.tblCustomers, QStringLiteral("HomePhone"), true);
}

void FillPaymentTypeList(TDM &dm, QStringList &list)
{
    fillList(dm, list, dm.tblPaymentTypes, QStringLiteral("PaymentType"));
}

void FillProductList(TDM &dm, QStringList &list)
{
    fillList(dm, list, dm.tblProducts, QStringLiteral("ProductID"));
}

void FillStoreList(TDM &dm, QStringList &list)
{
    fillList(dm, list, dm.tblStores, QStringLiteral("StoreID"));
}

void FillSupplierList(TDM &dm, QStringList &list)
{
    fillList(dm, list, dm.tblSuppliers, QStringLiteral("SupplierID"));
}

QString ExpandDateMacro(const QString &text)
{
    QString expanded = text;
    return expanded.replace(QStringLiteral("%DATE%"), IsoDateText(Clock::instance().today()),
                            Qt::CaseInsensitive);
}
