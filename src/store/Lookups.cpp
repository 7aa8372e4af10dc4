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

// The statement that reads the fields of the rows whose field equals a
// bound value, in the given order. Each lookup writes its statement once.
QString selectWhere(const QString &table, const QString &fields, const QString &field, const QString &order,
                    const QString &limit = {})
{
    return QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + Sql::quoted(table)
           + QStringLiteral(" WHERE ") + Sql::quoted(field) + QStringLiteral(" = ? ORDER BY ") + order + limit;
}

QString selectFirstWhere(const QString &table, const QString &fields, const QString &field, const QString &order)
{
    return selectWhere(table, fields, field, order, QStringLiteral(" LIMIT 1"));
}

// The rows of such a statement, with the value bound, never pasted in.
Sql::Rows rowsWhere(TDM &dm, TTable &table, const QString &statement, const QVariant &value)
{
    opened(dm, table);
    return Sql::select(dm.DB(), statement, {value}, table.name());
}

// The first row's values, empty when there is none.
QVariantList firstWhere(TDM &dm, TTable &table, const QString &statement, const QVariant &value)
{
    const Sql::Rows rows = rowsWhere(dm, table, statement, value);
    return rows.isEmpty() ? QVariantList() : rows.row(0);
}

// Fills a list from one field of every row, in primary order, reading that
// field alone. The list is emptied first: a table that cannot be read leaves
// nothing of an earlier fill.
void fillList(TDM &dm, QStringList &list, TTable &table, const QString &field, bool skipBlank = false)
{
    list.clear();
    opened(dm, table);
    QStringList order;
    for (const QString &key : table.keyFields())
        order.append(Sql::quoted(key));
    const Sql::Rows rows = Sql::select(
        dm.DB(),
        QStringLiteral("SELECT ") + Sql::quoted(field) + QStringLiteral(" FROM ") + Sql::quoted(table.name())
            + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))),
        {}, table.name());
    list.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QString text = rows.value(i, 0).toString();
        if (!skipBlank || !text.trimmed().isEmpty())
            list.append(text);
    }
}

// The statement that reads, in order, up to a bound number of distinct
// values of an indexed field from a bound text on.
QString selectFrom(const QString &table, const QString &field)
{
    const QString column = Sql::quoted(field);
    return QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + Sql::quoted(table)
           + QStringLiteral(" WHERE ") + column + QStringLiteral(" >= ? AND trim(") + column
           + QStringLiteral(") <> '' ORDER BY ") + column + QStringLiteral(" LIMIT ?");
}

// Up to `limit` distinct values that start with the text, each form of the
// text read from the index where it would stand.
QStringList valuesStartingWith(TDM &dm, TTable &table, const QString &statement, const QString &text, int limit)
{
    opened(dm, table);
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
    static const QString statement =
        selectFirstWhere(QStringLiteral("Customers"), QStringLiteral("CustID"), QStringLiteral("HomePhone"),
                         QStringLiteral("CustID"));
    return firstWhere(dm, dm.tblCustomers, statement, phone);
}
}

int NextInvoiceCounter(TDM &dm)
{
    // The last invoice in key order; an earlier month starts the counter
    // again, the same or a later one (a clock set back) carries it on.
    static const QString lastInvoice = QStringLiteral("SELECT Invoice FROM Sales ORDER BY Invoice DESC LIMIT 1");
    opened(dm, dm.tblSales);
    QString invoice = Sql::selectValue(dm.DB(), lastInvoice, {}, dm.tblSales.name()).toString();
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
    static const QString statement = selectWhere(QStringLiteral("Customers"), QStringLiteral("CustID, LastName, FirstName"),
                                                 QStringLiteral("HomePhone"), QStringLiteral("CustID"));
    const Sql::Rows customers = rowsWhere(dm, dm.tblCustomers, statement, phone);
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
    static const QString statement = selectFirstWhere(QStringLiteral("Customers"), QStringLiteral("LastName, FirstName, Gender"),
                                                      QStringLiteral("CustID"), QStringLiteral("CustID"));
    const QVariantList customer = firstWhere(dm, dm.tblCustomers, statement, number);
    if (customer.isEmpty())
        return {};
    return {customer[0].toString(), customer[1].toString(), customer[2].toInt()};
}

ProductDetails GetProduct(TDM &dm, const QString &productID)
{
    // Codes are matched without regard to letter case through the key's
    // index: the code as typed, then in capitals, then in small letters (a
    // search in any mix of cases would read the whole table).
    static const QString statement = selectFirstWhere(QStringLiteral("Products"),
                                                      QStringLiteral("ProductID, Description, SellingPrice"),
                                                      QStringLiteral("ProductID"), QStringLiteral("ProductID"));
    QVariantList product;
    for (const QString &code : {productID, productID.toUpper(), productID.toLower()}) {
        product = firstWhere(dm, dm.tblProducts, statement, code);
        if (!product.isEmpty())
            break;
    }
    if (product.isEmpty())
        return {QString(), QString(), FixedTwoDecimals(0)};
    return {product[0].toString(), product[1].toString(), FixedTwoDecimals(product[2].toDouble())};
}

QString ProductIDByUPC(TDM &dm, const QString &upc)
{
    static const QString statement = selectFirstWhere(QStringLiteral("Products"), QStringLiteral("ProductID"),
                                                      QStringLiteral("UPCCode"), QStringLiteral("ProductID"));
    return firstWhere(dm, dm.tblProducts, statement, upc).value(0).toString();
}

bool IsUPCCode(const QString &text)
{
    return (text.size() == 12 || text.size() == 13) && IsNumberText(text);
}

QString PaymentTypeName(TDM &dm, int id)
{
    static const QString statement = selectFirstWhere(QStringLiteral("PaymentTypes"), QStringLiteral("PaymentType"),
                                                      QStringLiteral("ID"), QStringLiteral("ID"));
    return firstWhere(dm, dm.tblPaymentTypes, statement, id).value(0).toString();
}

int PaymentTypeID(TDM &dm, const QString &name)
{
    static const QString statement = selectFirstWhere(QStringLiteral("PaymentTypes"), QStringLiteral("ID"),
                                                      QStringLiteral("PaymentType"), QStringLiteral("ID"));
    const QVariantList type = firstWhere(dm, dm.tblPaymentTypes, statement, name);
    return type.isEmpty() ? -1 : type[0].toInt();
}

QString EmployeeIDByName(TDM &dm, const QString &name)
{
    static const QString statement = selectFirstWhere(QStringLiteral("Employees"), QStringLiteral("EmployeeID"),
                                                      QStringLiteral("Name"), QStringLiteral("EmployeeID"));
    return firstWhere(dm, dm.tblEmployees, statement, name).value(0).toString();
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
    static const QString statement = selectFrom(QStringLiteral("Products"), QStringLiteral("ProductID"));
    return valuesStartingWith(dm, dm.tblProducts, statement, text, limit);
}

QStringList PhonesStartingWith(TDM &dm, const QString &text, int limit)
{
    static const QString statement = selectFrom(QStringLiteral("Customers"), QStringLiteral("HomePhone"));
    return valuesStartingWith(dm, dm.tblCustomers, statement, text, limit);
}

QString ExpandDateMacro(const QString &text)
{
    QString expanded = text;
    return expanded.replace(QStringLiteral("%DATE%"), IsoDateText(Clock::instance().today()),
                            Qt::CaseInsensitive);
}
