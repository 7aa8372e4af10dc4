#include "store/DayTotals.h"

#include "store/Sql.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace DayTotals {

namespace {

const QString Table = u"\"DayTotals\""_s;
// The sums of a row, in the order of the table's columns after the key.
const QStringList Sums{u"SaleCount"_s, u"Customers"_s,    u"Sales"_s,       u"SalesCounted"_s,
                       u"Paid"_s,      u"Items"_s,        u"ItemsCounted"_s};
const QStringList MoneySums{u"Sales"_s, u"Paid"_s};

QString column(const QString &row, const QString &name)
{
    return row + u'.' + Sql::quoted(name);
}

// A sale counts on its calendar day once it is no longer work in progress,
// as the day's figures count it (WorkInProgress = False).
QString saleCounts(const QString &row)
{
    return column(row, u"WorkInProgress"_s) + u" = 0 AND date("_s + column(row, u"DateTime"_s) + u") IS NOT NULL"_s;
}

// What one row of Sales or SaleItems adds to the sums of a day and payment
// type: the key, one expression for each of Sums, and the rest of the
// statement that gives them: no row when the row does not count.
struct Share {
    QString day;
    QString paymentType;
    QStringList sums;
    QString source;
};

// The same share, counted in its day's row over every payment type.
Share wholeDayOf(Share share)
{
    share.paymentType = u"NULL"_s;
    return share;
}

// The key of the row a share is added to: whether it is the whole day's
// row, the day, and the payment type (null in the whole day's row).
QString keyValues(const Share &share, bool wholeDay)
{
    return (wholeDay ? u"1"_s : u"0"_s) + u" AS \"WholeDay\", "_s + share.day + u" AS \"Day\", "_s + share.paymentType
           + u" AS \"PaymentType\""_s;
}

Share saleShare(const QString &row)
{
    const QString lines = u" FROM \"SaleItems\" WHERE \"SaleItems\".\"Invoice\" = "_s + column(row, u"Invoice"_s) + u')';
    const QString netSale = column(row, u"NetSale"_s);
    return {u"date("_s + column(row, u"DateTime"_s) + u')',
            column(row, u"PaymentType"_s),
            {u"1"_s, u'(' + column(row, u"Invoice"_s) + u" IS NOT NULL)"_s, u"COALESCE("_s + netSale + u", 0)"_s,
             u'(' + netSale + u" IS NOT NULL)"_s, u"COALESCE("_s + paidFor(row) + u", 0)"_s,
             u"(SELECT COALESCE(sum(\"SaleItems\".\"Quantity\"), 0)"_s + lines,
             u"(SELECT count(\"SaleItems\".\"Quantity\")"_s + lines},
            u" WHERE "_s + saleCounts(row)};
}

Share lineShare(const QString &row)
{
    const QString quantity = column(row, u"Quantity"_s);
    return {u"date(\"Sales\".\"DateTime\")"_s,
            u"\"Sales\".\"PaymentType\""_s,
            {u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"COALESCE("_s + quantity + u", 0)"_s,
             u'(' + quantity + u" IS NOT NULL)"_s},
            u" FROM \"Sales\" WHERE \"Sales\".\"Invoice\" = "_s + column(row, u"Invoice"_s) + u" AND "_s
                + saleCounts(u"\"Sales\""_s)};
}

QString shareValues(const Share &share, bool wholeDay, int sign)
{
    QStringList values{keyValues(share, wholeDay)};
    for (qsizetype i = 0; i < Sums.size(); ++i)
        values.append((sign < 0 ? u"-"_s : QString()) + share.sums[i] + u" AS "_s + Sql::quoted(Sums[i]));
    return u"(SELECT "_s + values.join(u", "_s) + share.source + u") AS \"Share\""_s;
}

// A sum as the table keeps it: money to nine decimals.
QString keptSum(const QString &sum, const QString &value)
{
    return MoneySums.contains(sum) ? u"round("_s + value + u", 9)"_s : value;
}

const QString SameKey = u"\"DayTotals\".\"WholeDay\" = \"Share\".\"WholeDay\" AND \"DayTotals\".\"Day\" = "
                        "\"Share\".\"Day\" AND \"DayTotals\".\"PaymentType\" IS \"Share\".\"PaymentType\""_s;

// Adds the share (sign 1) to one of its day's rows, made when it has none,
// or takes it off (sign -1). A payment type may be null, which a key would
// not match, so the row is updated, and made when the update found none.
QString addToRow(const Share &share, bool wholeDay, int sign)
{
    QStringList assignments;
    for (const QString &sum : Sums)
        assignments.append(Sql::quoted(sum) + u" = "_s
                           + keptSum(sum, column(Table, sum) + u" + "_s + column(u"\"Share\""_s, sum)));
    const QString values = shareValues(share, wholeDay, sign);
    return u"UPDATE "_s + Table + u" SET "_s + assignments.join(u", "_s) + u" FROM "_s + values + u" WHERE "_s
           + SameKey + u"; INSERT INTO "_s + Table + u" SELECT * FROM "_s + values
           + u" WHERE NOT EXISTS (SELECT * FROM "_s + Table + u" WHERE "_s + SameKey + u')';
}

// A share counts in the row of its payment type and in the whole day's.
QString addShare(const Share &share, int sign)
{
    return addToRow(share, false, sign) + u"; "_s + addToRow(wholeDayOf(share), true, sign);
}

QString moveShare(const Share &from, const Share &to)
{
    return addShare(from, -1) + u"; "_s + addShare(to, 1);
}

Object trigger(const QString &name, const QString &event, const QString &when, const QString &body)
{
    const QString fullName = TableName + u'_' + name;
    return {fullName, u"CREATE TRIGGER "_s + Sql::quoted(fullName) + u" AFTER "_s + event + u" FOR EACH ROW"_s
                          + (when.isEmpty() ? QString() : u" WHEN "_s + when) + u" BEGIN "_s + body + u"; END"_s};
}

// A change of any field that the sums read moves the sale's share.
const QStringList SaleFields{u"Invoice"_s, u"DateTime"_s, u"WorkInProgress"_s, u"PaymentType"_s,
                             u"NetSale"_s, u"Discount"_s, u"Coupon"_s,         u"Tax"_s};
const QStringList LineFields{u"Invoice"_s, u"Quantity"_s};

QString changeOf(const QString &table, const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(Sql::quoted(field));
    return u"UPDATE OF "_s + quoted.join(u", "_s) + u" ON "_s + Sql::quoted(table);
}

QString changed(const QStringList &fields)
{
    QStringList differences;
    for (const QString &field : fields)
        differences.append(column(u"OLD"_s, field) + u" IS NOT "_s + column(u"NEW"_s, field));
    return u'(' + differences.join(u" OR "_s) + u')';
}

QHash<QString, QString> heldObjects(const QSqlDatabase &db)
{
    QHash<QString, QString> held;
    QSqlQuery query = Sql::run(db, u"SELECT name, sql FROM sqlite_master WHERE name = ? OR name LIKE ? ESCAPE '\\'"_s,
                               QVariantList{QVariant(TableName), QVariant(TableName + u"\\_%"_s)}, TableName);
    while (query.next())
        held.insert(query.value(0).toString(), query.value(1).toString());
    return held;
}

// Adds up every sale stored, each as its share, by payment type and by day.
void fill(const QSqlDatabase &db)
{
    const Share sale = saleShare(u"\"Sales\""_s);
    QStringList sums;
    for (qsizetype i = 0; i < Sums.size(); ++i)
        sums.append(keptSum(Sums[i], u"sum("_s + sale.sums[i] + u')'));
    const auto addUp = [&](const Share &share, bool wholeDay) {
        Sql::run(db,
                 u"INSERT INTO "_s + Table + u" SELECT "_s + keyValues(share, wholeDay) + u", "_s + sums.join(u", "_s)
                     + u" FROM \"Sales\""_s + share.source + u" GROUP BY \"Day\""_s
                     + (wholeDay ? QString() : u", "_s + share.paymentType),
                 {}, TableName);
    };
    addUp(sale, false);
    addUp(wholeDayOf(sale), true);
}

} // namespace

QString paidFor(const QString &row)
{
    return column(row, u"NetSale"_s) + u" * (1 - COALESCE("_s + column(row, u"Discount"_s) + u", 0)) - COALESCE("_s
           + column(row, u"Coupon"_s) + u", 0) + COALESCE("_s + column(row, u"Tax"_s) + u", 0)"_s;
}

QList<Object> objects()
{
    const QString saleMoved = changed(SaleFields);
    const QString lineMoved = changed(LineFields);
    return {
        {TableName, u"CREATE TABLE \"DayTotals\" (\"WholeDay\" INTEGER NOT NULL, \"Day\" DATE NOT NULL, "
                    "\"PaymentType\" INTEGER, \"SaleCount\" INTEGER NOT NULL, \"Customers\" INTEGER NOT NULL, "
                    "\"Sales\" DOUBLE NOT NULL, \"SalesCounted\" INTEGER NOT NULL, \"Paid\" DOUBLE NOT NULL, "
                    "\"Items\" INTEGER NOT NULL, \"ItemsCounted\" INTEGER NOT NULL)"_s},
        // Holds every column, so that a day or a week is read from the index alone.
        {TableName + u"_Day"_s,
         u"CREATE INDEX \"DayTotals_Day\" ON \"DayTotals\" (\"WholeDay\", \"Day\", \"PaymentType\", "
         "\"SaleCount\", \"Customers\", \"Sales\", \"SalesCounted\", \"Paid\", \"Items\", \"ItemsCounted\")"_s},
        trigger(u"SaleAdded"_s, u"INSERT ON \"Sales\""_s, {}, addShare(saleShare(u"NEW"_s), 1)),
        trigger(u"SaleRemoved"_s, u"DELETE ON \"Sales\""_s, {}, addShare(saleShare(u"OLD"_s), -1)),
        trigger(u"SaleChanged"_s, changeOf(u"Sales"_s, SaleFields), saleMoved,
                moveShare(saleShare(u"OLD"_s), saleShare(u"NEW"_s))),
        trigger(u"LineAdded"_s, u"INSERT ON \"SaleItems\""_s, {}, addShare(lineShare(u"NEW"_s), 1)),
        trigger(u"LineRemoved"_s, u"DELETE ON \"SaleItems\""_s, {}, addShare(lineShare(u"OLD"_s), -1)),
        trigger(u"LineChanged"_s, changeOf(u"SaleItems"_s, LineFields), lineMoved,
                moveShare(lineShare(u"OLD"_s), lineShare(u"NEW"_s))),
    };
}

void create(const QSqlDatabase &db)
{
    for (const Object &object : objects())
        Sql::run(db, object.sql, {}, TableName);
    fill(db);
}

bool isCurrent(const QSqlDatabase &db)
{
    QHash<QString, QString> expected;
    for (const Object &object : objects())
        expected.insert(object.name, object.sql);
    return heldObjects(db) == expected;
}

void drop(const QSqlDatabase &db)
{
    const QHash<QString, QString> held = heldObjects(db);
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (it.value().startsWith(u"CREATE TRIGGER"_s))
            Sql::run(db, u"DROP TRIGGER "_s + Sql::quoted(it.key()), {}, TableName);
    }
    Sql::run(db, u"DROP TABLE IF EXISTS "_s + Sql::quoted(TableName), {}, TableName);
}

} // namespace DayTotals
