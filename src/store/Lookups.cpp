#include "store/Lookups.h"

#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "store/Sql.h"
#include "store/fDM.h"


namespace {
TTable &opened(TDM &dm, TTable &table)
{
    dm.OpenTable(table);
    return table;
}

// The rows, in the given order, whose field equals the value; only the
// fields asked for are read, and the value is bound, never pasted in.
Sql::Rows selectWhere(TDM &dm, TTable &table, const QString &fields, const QString &field, const QVariant &value,
                      const QString &order, const QString &limit = {})
{
    opened(dm, table);
    return Sql::select(dm.DB(),
                       QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + Sql::quoted(table.name())
                           + QStringLiteral(" WHERE ") + Sql::quoted(field) + QStringLiteral(" = ? ORDER BY ") + order
                           + limit,
                       {value}, table.name());
}

// The first such row's values, empty when there is none.
QVariantList firstWhere(TDM &dm, TTable &table, const QString &fields, const QString &field, const QVariant &value,
                        const QString &order)
{
    const Sql::Rows rows = selectWhere(dm, table, fields, field, value, order, QStringLiteral(" LIMIT 1"));
    return rows.isEmpty() ? QVariantList() : rows.row(0);
}

// Fills a list from one field of every row, in primary order, reading that
// field alone; the list is only replaced once the whole table has been read.
void fillList(TDM &dm, QStringList &list, TTable &table, const QString &field, bool skipBlank = false)
{
    opened(dm, table);
    QStringList order;
    for (const QString &key : table.keyFields())
        order.append(Sql::quoted(key));
    const Sql::Rows rows = Sql::select(
        dm.DB(),
        QStringLiteral("SELECT ") + Sql::quoted(field) + QStringLiteral(" FROM ") + Sql::quoted(table.name())
            + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))),
        {}, table.name());
    QStringList filled;
    filled.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QString text = rows.value(i, 0).toString();
        if (!skipBlank || !text.trimmed().isEmpty())
            filled.append(text);
    }
    list = filled;
}

// Up to `limit` distinct values of an indexed field that start with the
// text, each form of the text read from the index where it would stand.
QStringList valuesStartingWith(TDM &dm, TTable &table, const QString &field, const QString &text, int limit)
{
    opened(dm, table);
    const QString statement = QStringLiteral("SELECT DISTINCT ") + Sql::quoted(field) + QStringLiteral(" FROM ")
                              + Sql::quoted(table.name()) + QStringLiteral(" WHERE ") + Sql::quoted(field)
                              + QStringLiteral(" >= ? AND trim(") + Sql::quoted(field)
                              + QStringLiteral(") <> '' ORDER BY ") + Sql::quoted(field) + QStringLiteral(" LIMIT ?");
    // Empty, not null: nothing typed starts the list at its first value.
    const QString typed = text.isNull() ? QStringLiteral("") : text;
    QStringList forms{typed, typed.toUpper(), typed.toLower()};
    forms.removeDuplicates();
    QStringList values;
    for (const QString &form : forms) {
        const Sql::Rows rows = Sql::select(dm.DB(), statement, {form, limit}, table.name());
        for (int i = 0; i < rows.count(); ++i) {
            const QString value = rows.value(i, 0).toString();
            // The index holds the values in order: the first that does not start with the form ends them.
            if (!value.startsWith(form))
                break;
            values.append(value);
        }
    }
    values.removeDuplicates();
    values.sort();
    return values.mid(0, limit);
}

QString todayYearMonth()
{
    return Clock::instance().today().toString(QStringLiteral("yyMM"));
}

QVariantList customerByPhone(TDM &dm, const QString &phone)
{
    return firstWhere(dm, dm.tblCustomers, QStringLiteral("CustID"), QStringLiteral("HomePhone"), phone,
                      QStringLiteral("CustID"));
}
}

int NextInvoiceCounter(TDM &dm)
{
    // The last invoice in key order; an earlier month starts the counter
    // again, the same or a later one (a clock set back) carries it on.
    opened(dm, dm.tblSales);
    QString invoice =
        Sql::selectValue(dm.DB(), QStringLiteral("SELECT Invoice FROM Sales ORDER BY Invoice DESC LIMIT 1"), {},
                         dm.tblSales.name())
            .toString();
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
    return !customerByPhone(dm, phone).isEmpty();
}

int CustomerIDByPhone(TDM &dm, const QString &phone)
{
    return customerByPhone(dm, phone).value(0).toInt();
}

QList<QStringList> CustomerComboRows(TDM &dm, const QString &phone)
{
    QList<QStringList> items;
    const Sql::Rows customers = selectWhere(dm, dm.tblCustomers, QStringLiteral("CustID, LastName, FirstName"),
                                           QStringLiteral("HomePhone"), phone, QStringLiteral("CustID"));
    for (int i = 0; i < customers.count(); ++i)
        items.append({customers.value(i, 0).toString(), customers.value(i, 1).toString(), QString(),
                      customers.value(i, 2).toString()});
    return items;
}

CustomerDetails GetCustomer(TDM &dm, const QString &custID)
{
    // The number goes to the database as a number, never as raw text.
    bool isNumber = false;
    const int number = custID.trimmed().toInt(&isNumber);
    if (!isNumber)
        return {};
    const QVariantList customer = firstWhere(dm, dm.tblCustomers, QStringLiteral("LastName, FirstName, Gender"),
                                             QStringLiteral("CustID"), number, QStringLiteral("CustID"));
    if (customer.isEmpty())
        return {};
    return {customer[0].toString(), customer[1].toString(), customer[2].toInt()};
}

ProductDetails GetProduct(TDM &dm, const QString &productID)
{
    const QVariantList product = firstWhere(dm, dm.tblProducts, QStringLiteral("Description, SellingPrice"),
                                            QStringLiteral("ProductID"), productID, QStringLiteral("ProductID"));
    if (product.isEmpty())
        return {QString(), FixedTwoDecimals(0)};
    return {product[0].toString(), FixedTwoDecimals(product[1].toDouble())};
}

QString ProductIDByUPC(TDM &dm, const QString &upc)
{
    return firstWhere(dm, dm.tblProducts, QStringLiteral("ProductID"), QStringLiteral("UPCCode"), upc,
                      QStringLiteral("ProductID"))
        .value(0)
        .toString();
}

bool IsUPCCode(const QString &text)
{
    return (text.size() == 12 || text.size() == 13) && IsNumberText(text);
}

QString PaymentTypeName(TDM &dm, int id)
{
    return firstWhere(dm, dm.tblPaymentTypes, QStringLiteral("PaymentType"), QStringLiteral("ID"), id,
                      QStringLiteral("ID"))
        .value(0)
        .toString();
}

int PaymentTypeID(TDM &dm, const QString &name)
{
    const QVariantList type = firstWhere(dm, dm.tblPaymentTypes, QStringLiteral("ID"),
                                         QStringLiteral("PaymentType"), name, QStringLiteral("ID"));
    return type.isEmpty() ? -1 : type[0].toInt();
}

QString EmployeeIDByName(TDM &dm, const QString &name)
{
    return firstWhere(dm, dm.tblEmployees, QStringLiteral("EmployeeID"), QStringLiteral("Name"), name,
                      QStringLiteral("EmployeeID"))
        .value(0)
        .toString();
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

QStringList ProductIDsStartingWith(TDM &dm, const QString &text, int limit)
{
    return valuesStartingWith(dm, dm.tblProducts, QStringLiteral("ProductID"), text, limit);
}

QStringList PhonesStartingWith(TDM &dm, const QString &text, int limit)
{
    return valuesStartingWith(dm, dm.tblCustomers, QStringLiteral("HomePhone"), text, limit);
}

QString ExpandDateMacro(const QString &text)
{
    QString expanded = text;
    return expanded.replace(QStringLiteral("%DATE%"), IsoDateText(Clock::instance().today()),
                            Qt::CaseInsensitive);
}
