#include "store/Upgrade.h"

#include "platform/WaitCursor.h"
#include "store/DayTotals.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void createIndexIfMissing(const QSqlDatabase &db, const QString &table, const IndexDef &index)
{
    const QString create = Schema::createIndexStatement(table, index);
    Sql::run(db, create.left(13) + u"IF NOT EXISTS "_s + create.mid(13), {}, table);
}

void addFieldsAndIndexes(const QSqlDatabase &db, const TableDef &target)
{
    const QStringList present = Maintenance::tableColumns(db, target.name).fields;
    for (const FieldDef &field : target.fields) {
        if (!present.contains(field.name, Qt::CaseInsensitive))
            Sql::run(db, u"ALTER TABLE "_s + Sql::quoted(target.name) + u" ADD COLUMN "_s
                             + Schema::columnDefinition(field),
                     {}, target.name);
    }
    for (const IndexDef &index : target.indexes)
        createIndexIfMissing(db, target.name, index);
}

struct MissingIndex {
    QString table;
    IndexDef index;
    // The file holds it in another form, which is replaced.
    bool outdated = false;
};

// The statements that made the file's indexes, by lower-case name. The
// engine keeps them as they were given, less an IF NOT EXISTS.
QHash<QString, QString> presentIndexes(const QSqlDatabase &db)
{
    QHash<QString, QString> present;
    QSqlQuery indexes = Sql::run(db, u"SELECT name, sql FROM sqlite_master WHERE type = 'index'"_s);
    while (indexes.next())
        present.insert(indexes.value(0).toString().toLower(), indexes.value(1).toString());
    return present;
}

// The schema's indexes that the file lacks or holds in another form, on
// tables that have their fields (a table still at 1.0 gets the others when
// it is upgraded).
QList<MissingIndex> missingIndexes(const QSqlDatabase &db)
{
    const QHash<QString, QString> present = presentIndexes(db);
    QList<MissingIndex> missing;
    for (const QString &name : Schema::tableNames()) {
        const TableDef table = Schema::table(name);
        if (!Maintenance::tableExists(db, name))
            continue;
        const QStringList fields = Maintenance::tableColumns(db, name).fields;
        for (const IndexDef &index : table.indexes) {
            const bool hasFields = std::all_of(index.fields.begin(), index.fields.end(), [&fields](const QString &f) {
                return fields.contains(f, Qt::CaseInsensitive);
            });
            if (!hasFields)
                continue;
            const auto found = present.constFind(Schema::sqlIndexName(name, index.name).toLower());
            if (found == present.cend())
                missing.append({name, index});
            else if (*found != Schema::createIndexStatement(name, index))
                missing.append({name, index, true});
        }
    }
    return missing;
}

void replaceIndex(const QSqlDatabase &db, const MissingIndex &missing)
{
    if (missing.outdated)
        Sql::run(db, u"DROP INDEX IF EXISTS "_s + Sql::quoted(Schema::sqlIndexName(missing.table, missing.index.name)),
                 {}, missing.table);
    createIndexIfMissing(db, missing.table, missing.index);
}

// A new primary key needs a new table: create it beside the old one, copy
// every row (new text fields empty, new flags at their defaults), swap.
void rebuild(const QSqlDatabase &db, const TableDef &source, const TableDef &target)
{
    const QString building = target.name + u"_Upgrade"_s;
    const QStringList statements = Schema::createStatements(target);
    Sql::run(db, Schema::createStatements(target, building).first(), {}, target.name);
    QStringList columns;
    QStringList values;
    for (const FieldDef &field : target.fields) {
        columns.append(Sql::quoted(field.name));
        if (source.field(field.name))
            values.append(Sql::quoted(field.name));
        else if (field.type == FieldType::Text)
            values.append(u"''"_s);
        else
            values.append(field.defaultValue.isNull() ? u"NULL"_s : field.defaultValue.toString());
    }
    Sql::run(db, u"INSERT INTO "_s + Sql::quoted(building) + u" ("_s + columns.join(u", "_s) + u") SELECT "_s
                     + values.join(u", "_s) + u" FROM "_s + Sql::quoted(target.name),
             {}, target.name);
    Sql::run(db, u"DROP TABLE "_s + Sql::quoted(target.name), {}, target.name);
    Sql::run(db, u"ALTER TABLE "_s + Sql::quoted(building) + u" RENAME TO "_s + Sql::quoted(target.name), {},
             target.name);
    for (const QString &statement : statements.mid(1))
        Sql::run(db, statement, {}, target.name);
}

} // namespace

namespace Upgrade {

bool upgradeTable(const QSqlDatabase &db, const QString &table)
{
    if (Schema::readVersion(db, table) != Version1_0)
        return false;
    const WaitCursor rebuilding;
    const TableDef source = Schema::table(table, Version1_0);
    const TableDef target = Schema::table(table, Version1_1);
    Transaction transaction(db, table);
    // Another till may have upgraded the table while this one waited for the lock.
    if (Schema::readVersion(db, table) != Version1_0)
        return false;
    if (source.primaryKey == target.primaryKey)
        addFieldsAndIndexes(db, target);
    else
        rebuild(db, source, target);
    Schema::stampVersion(db, table, Version1_1);
    transaction.commit();
    return true;
}

bool addMissingIndexes(const QSqlDatabase &db)
{
    if (missingIndexes(db).isEmpty())
        return false;
    const WaitCursor building;
    Transaction transaction(db);
    // Looked for again under the lock: another till may have added them meanwhile.
    for (const MissingIndex &missing : missingIndexes(db))
        replaceIndex(db, missing);
    transaction.commit();
    return true;
}

bool addDayTotals(const QSqlDatabase &db)
{
    const bool hasSales = Maintenance::tableExists(db, u"Sales"_s) && Maintenance::tableExists(db, u"SaleItems"_s);
    if (!hasSales || DayTotals::isCurrent(db))
        return false;
    const WaitCursor counting;
    Transaction transaction(db, DayTotals::TableName);
    // Another till may have built them while this one waited for the lock.
    if (DayTotals::isCurrent(db))
        return false;
    DayTotals::drop(db);
    DayTotals::create(db);
    transaction.commit();
    return true;
}

} // namespace Upgrade
