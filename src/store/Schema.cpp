/*
 * Describes each store table as a TableDef built on request from a name-to-builder table; Sales,
 * SaleItems, Refunds and Customers differ by schema version. A definition is turned into SQL:
 * column types, CREATE TABLE, its indexes and, when an auto-increment field sits inside a
 * composite key, a numbering trigger. createTable and createDatabase run the statements through
 * withTransaction and stamp the versioned tables in SchemaVersions. readVersion reads that stamp
 * back and gives a default-built version when the table or its row is absent.
 */
#include "store/Schema.h"

#include "store/DayTotals.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QHash>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using T = FieldType;

// The last member is the field's default, where a null QVariant means no DEFAULT clause.
FieldDef text(const QString &name, int size = 0) { return {name, T::Text, size, {}}; }
FieldDef integer(const QString &name) { return {name, T::Integer, 0, {}}; }
FieldDef floating(const QString &name) { return {name, T::Float, 0, {}}; }
FieldDef money(const QString &name) { return {name, T::Money, 0, {}}; }
FieldDef boolean(const QString &name) { return {name, T::Boolean, 0, {}}; }
// A flag is a boolean with DEFAULT 0, so a row inserted without the field stores 0 rather than
// null.
FieldDef flag(const QString &name) { return {name, T::Boolean, 0, 0}; }
FieldDef date(const QString &name) { return {name, T::Date, 0, {}}; }
FieldDef time(const QString &name) { return {name, T::Time, 0, {}}; }
FieldDef dateTime(const QString &name) { return {name, T::DateTime, 0, {}}; }
FieldDef memo(const QString &name) { return {name, T::Memo, 0, {}}; }
FieldDef autoIncrement(const QString &name) { return {name, T::AutoIncrement, 0, {}}; }

QList<FieldDef> integers(const QStringList &names)
{
    QList<FieldDef> fields;
    for (const QString &name : names)
        fields.append(integer(name));
    return fields;
}

QList<FieldDef> moneys(const QStringList &names)
{
    QList<FieldDef> fields;
    for (const QString &name : names)
        fields.append(money(name));
    return fields;
}

TableDef sales(SchemaVersion version)
{
    TableDef t{u"Sales"_s,
               {text(u"Invoice"_s, 20), integer(u"CustID"_s), dateTime(u"DateTime"_s), integer(u"Coupon"_s),
                floating(u"Discount"_s), text(u"DiscountType"_s), floating(u"Tax"_s), floating(u"NetSale"_s),
                integer(u"PaymentType"_s), boolean(u"WorkInProgress"_s), boolean(u"PrePaid"_s),
                boolean(u"Printed"_s), boolean(u"AddTo"_s), text(u"WorkType"_s), text(u"WorkDesc"_s),
                integer(u"DayOfWeek"_s), time(u"Time"_s), text(u"Notes"_s), text(u"EmployeeID"_s),
                boolean(u"Premium"_s), boolean(u"EnvHandling"_s)},
               {u"Invoice"_s},
               {}};
    // With any version other than Version1_1 the table keeps its base fields, the Invoice key and
    // no indexes. Version1_1 appends three fields and sets four indexes.
    if (version == Version1_1) {
        t.fields += {text(u"StoreID"_s, 10), flag(u"Modified"_s), flag(u"Deleted"_s)};
        // The day's and the customer's sales, and the rows waiting for the server.
        // The day's index carries what the till's closing figures add up,
        // so that they come from the index alone.
        t.indexes = {{u"StoreID"_s, {u"StoreID"_s}},
                     {u"Date"_s,
                      {u"DateTime"_s, u"WorkInProgress"_s, u"PaymentType"_s, u"NetSale"_s, u"Discount"_s,
                       u"Coupon"_s, u"Tax"_s, u"Invoice"_s},
                      true},
                     {u"CustID"_s, {u"CustID"_s}},
                     {u"Modified"_s, {u"Modified"_s}}};
    }
    return t;
}

TableDef saleItems(SchemaVersion version)
{
    // The key is Invoice and ProductID; the single index repeats them and adds Quantity.
    TableDef t{u"SaleItems"_s,
               {text(u"Invoice"_s, 20), text(u"ProductID"_s), integer(u"Quantity"_s), integer(u"Refunded"_s)},
               {u"Invoice"_s, u"ProductID"_s},
               // The key's order, with the quantity that the till's item counts add up.
               {{u"Invoice"_s, {u"Invoice"_s, u"ProductID"_s, u"Quantity"_s}}}};
    // Version1_1 adds StoreID as a field and as an index, but the key stays Invoice and ProductID.
    if (version == Version1_1) {
        t.fields.append(text(u"StoreID"_s, 10));
        t.indexes.append({u"StoreID"_s, {u"StoreID"_s}});
    }
    return t;
}

TableDef refunds(SchemaVersion version)
{
    TableDef t{u"Refunds"_s,
               {autoIncrement(u"RefundID"_s), text(u"Invoice"_s, 20), dateTime(u"DateTime"_s),
                floating(u"Amount"_s), floating(u"Tax"_s), text(u"Reason"_s), text(u"EmployeeID"_s)},
               {u"RefundID"_s},
               {}};
    if (version == Version1_1) {
        // Positions 3 and 4 are Amount and Tax in the base list above; inserting a field ahead of
        // them would move these defaults onto other fields.
        t.fields[3].defaultValue = 0;
        t.fields[4].defaultValue = 0;
        t.fields += {text(u"StoreID"_s, 10), flag(u"Modified"_s), flag(u"Deleted"_s)};
        // RefundID is no longer a sole key, so createStatements declares it a plain INTEGER, adds
        // a PRIMARY KEY (StoreID, RefundID) clause and a numbering trigger for RefundID.
        t.primaryKey = {u"StoreID"_s, u"RefundID"_s};
        // RefundID alone: the numbering takes the largest over every store.
        t.indexes = {{u"StoreID"_s, {u"StoreID"_s}},
                     {u"Invoice"_s, {u"Invoice"_s}},
                     {u"Date"_s, {u"DateTime"_s}, true},
                     {u"RefundID"_s, {u"RefundID"_s}}};
    }
    return t;
}

TableDef customers(SchemaVersion version)
{
    TableDef t{u"Customers"_s,
               {autoIncrement(u"CustID"_s), text(u"FirstName"_s), text(u"LastName"_s), text(u"Address1"_s),
                text(u"Address2"_s), text(u"City"_s), text(u"State"_s), text(u"Postal"_s),
                text(u"HomePhone"_s), text(u"WorkPhone"_s), text(u"CellPhone"_s), text(u"EMail"_s),
                integer(u"Gender"_s), memo(u"Notes"_s)},
               {u"CustID"_s},
               {{u"HomePhone"_s, {u"HomePhone"_s}}}};
    // In the base version CustID is an auto-increment sole key, so it becomes INTEGER PRIMARY KEY
    // AUTOINCREMENT.
    if (version == Version1_1) {
        t.fields += {flag(u"Modified"_s), flag(u"Deleted"_s)};
        // A customer's history is also asked for by last name.
        t.indexes.append({u"LastName"_s, {u"LastName"_s}});
    }
    return t;
}

// This and the builders below ignore the version and give the same definition for every one.
TableDef products()
{
    return {u"Products"_s,
            {text(u"ProductID"_s), text(u"Description"_s), text(u"UPCCode"_s), text(u"PLU"_s), text(u"Group"_s),
             integer(u"Category"_s), integer(u"Department"_s), text(u"UnitOfMeasure"_s),
             integer(u"UnitOfOrder"_s), money(u"PurchasePrice"_s), money(u"SellingPrice"_s),
             integer(u"UnitOfSelling"_s), text(u"SupplierID"_s), integer(u"MinimumInStock"_s),
             integer(u"MaximumInStock"_s), boolean(u"EnvHandling"_s), boolean(u"Active"_s)},
            {u"ProductID"_s},
            {{u"UPCCode"_s, {u"UPCCode"_s}}}};
}

TableDef inventory()
{
    return {u"Inventory"_s,
            {text(u"StoreID"_s, 10), text(u"SupplierID"_s), text(u"ProductID"_s), date(u"PurchaseDate"_s),
             money(u"PurchasePrice"_s), money(u"SellingPrice"_s), flag(u"Deleted"_s), flag(u"Modified"_s)},
            {u"StoreID"_s, u"SupplierID"_s, u"ProductID"_s, u"PurchaseDate"_s},
            {}};
}

TableDef inventoryAmounts()
{
    return {u"InventoryAmounts"_s,
            {text(u"StoreID"_s, 10), text(u"SupplierID"_s), text(u"ProductID"_s), date(u"PurchaseDate"_s),
             integer(u"InventoryType"_s), integer(u"Quantity"_s)},
            {u"StoreID"_s, u"SupplierID"_s, u"ProductID"_s, u"PurchaseDate"_s, u"InventoryType"_s},
            // The key has the supplier before the product; the stock walk
            // wants one product's batches at one store, by purchase date.
            {{u"PurchaseDate"_s, {u"PurchaseDate"_s}},
             {u"ProductBatches"_s, {u"StoreID"_s, u"ProductID"_s, u"PurchaseDate"_s}}}};
}

TableDef cashCount()
{
    QList<FieldDef> fields{date(u"CountDate"_s)};
    // CountDate comes first, then seventeen integer count fields, then the money total.
    fields += integers({u"X100"_s, u"X50"_s, u"X20"_s, u"X10"_s, u"X5"_s, u"X2"_s, u"X1"_s, u"X25c"_s,
                        u"X10c"_s, u"X5c"_s, u"X1c"_s, u"Roll2"_s, u"Roll1"_s, u"Roll25c"_s, u"Roll10c"_s,
                        u"Roll5c"_s, u"Roll1c"_s});
    fields.append(money(u"CashCount"_s));
    return {u"CashCount"_s, fields, {u"CountDate"_s}, {}};
}

TableDef endOfDay()
{
    QList<FieldDef> fields{date(u"Date"_s)};
    // The Date key is followed by eight money fields.
    fields += moneys({u"HostNet"_s, u"Visa"_s, u"MC"_s, u"Amex"_s, u"Debit"_s, u"Disc"_s, u"Diners"_s, u"Check"_s});
    return {u"EndOfDay"_s, fields, {u"Date"_s}, {}};
}

using Builder = TableDef (*)(SchemaVersion);

const QHash<QString, Builder> &builders()
{
    // Built once on first use. The keys keep the schema's spelling, and Schema::table matches them
    // ignoring letter case. Builders that ignore the version are wrapped in capture-less lambdas,
    // which convert to the Builder pointer type.
    static const QHash<QString, Builder> all{
        {u"Sales"_s, sales},
        {u"SaleItems"_s, saleItems},
        {u"Refunds"_s, refunds},
        {u"Customers"_s, customers},
        {u"Products"_s, [](SchemaVersion) { return products(); }},
        {u"PaymentTypes"_s,
         [](SchemaVersion) {
             return TableDef{u"PaymentTypes"_s, {integer(u"ID"_s), text(u"PaymentType"_s)}, {u"ID"_s},
                             {{u"PaymentType"_s, {u"PaymentType"_s}}}};
         }},
        {u"Stores"_s,
         [](SchemaVersion) {
             return TableDef{u"Stores"_s, {text(u"StoreID"_s, 10), text(u"Name"_s), integer(u"Status"_s)},
                             {u"StoreID"_s}, {}};
         }},
        {u"Suppliers"_s,
         [](SchemaVersion) {
             return TableDef{u"Suppliers"_s, {text(u"SupplierID"_s), text(u"Name"_s)}, {u"SupplierID"_s}, {}};
         }},
        {u"Inventory"_s, [](SchemaVersion) { return inventory(); }},
        {u"InventoryAmounts"_s, [](SchemaVersion) { return inventoryAmounts(); }},
        {u"InventoryTypes"_s,
         [](SchemaVersion) {
             return TableDef{u"InventoryTypes"_s, {integer(u"InventoryType"_s), text(u"Description"_s)},
                             {u"InventoryType"_s}, {}};
         }},
        {u"CashCount"_s, [](SchemaVersion) { return cashCount(); }},
        {u"EndOfDay"_s, [](SchemaVersion) { return endOfDay(); }},
        {u"Employees"_s,
         [](SchemaVersion) {
             return TableDef{u"Employees"_s, {text(u"EmployeeID"_s), text(u"Name"_s)}, {u"EmployeeID"_s},
                             {{u"Name"_s, {u"Name"_s}}}};
         }},
        {u"EmployeeHours"_s,
         [](SchemaVersion) {
             return TableDef{u"EmployeeHours"_s,
                             {text(u"EmployeeID"_s), date(u"WorkDate"_s), floating(u"Hours"_s)},
                             {u"EmployeeID"_s, u"WorkDate"_s},
                             {{u"EmployeeID"_s, {u"EmployeeID"_s}}}};
         }},
        {u"PaidOuts"_s,
         [](SchemaVersion) {
             // Keyed by the full date-time; the Date index is by day, so its first field goes
             // through date().
             return TableDef{u"PaidOuts"_s, {dateTime(u"DateTime"_s), money(u"Amount"_s)}, {u"DateTime"_s},
                             {{u"Date"_s, {u"DateTime"_s}, true}}};
         }},
        {u"Security"_s,
         [](SchemaVersion) {
             return TableDef{u"Security"_s,
                             {text(u"LoginID"_s), text(u"UserName"_s), text(u"Description"_s),
                              integer(u"Attempts"_s), text(u"Password"_s), text(u"Level"_s), boolean(u"Active"_s)},
                             {u"LoginID"_s}, {}};
         }},
        {u"Users"_s,
         [](SchemaVersion) {
             return TableDef{u"Users"_s, {text(u"LoginID"_s, 30), dateTime(u"LastIn"_s), dateTime(u"LastOut"_s)},
                             {u"LoginID"_s}, {}};
         }},
    };
    return all;
}

QString defaultClause(const FieldDef &field)
{
    // The default's text is written unquoted, so a default of 0 gives " DEFAULT 0".
    if (field.defaultValue.isNull())
        return {};
    return u" DEFAULT "_s + field.defaultValue.toString();
}

QString columnDefinition(const FieldDef &field, bool soleKey)
{
    // Only an auto-increment sole key becomes INTEGER PRIMARY KEY AUTOINCREMENT, the row number
    // itself, whose numbers SQLite does not reuse after deletes. Any other field gets its type and
    // default.
    if (field.type == FieldType::AutoIncrement && soleKey)
        return Sql::quoted(field.name) + u" INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    return Sql::quoted(field.name) + u' ' + Schema::columnType(field) + defaultClause(field);
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(Sql::quoted(name));
    return quoted.join(u", "_s);
}

// An auto-increment field inside a composite key takes the next number over
// the whole table, so every new record is numbered and can be read back.
QString numberingTrigger(const QString &name, const FieldDef &field)
{
    // After an insert that leaves the field null, the trigger sets it to one more than the table's
    // largest value, or to 1 for the first row: with 4 and 9 present the new row gets 10, since
    // MAX skips the new row's null. The trigger is named after the table, "_Number" and the field,
    // and finds the new row by rowid.
    const QString column = Sql::quoted(field.name);
    const QString quotedTable = Sql::quoted(name);
    return u"CREATE TRIGGER "_s + Sql::quoted(name + u"_Number"_s + field.name) + u" AFTER INSERT ON "_s
           + quotedTable + u" FOR EACH ROW WHEN NEW."_s + column + u" IS NULL BEGIN UPDATE "_s + quotedTable
           + u" SET "_s + column + u" = (SELECT COALESCE(MAX("_s + column + u"), 0) + 1 FROM "_s + quotedTable
           + u") WHERE rowid = NEW.rowid; END"_s;
}

} // namespace

// Letter case is ignored, as in TRecord::indexOf, and the first match is returned.
int TableDef::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldDef *TableDef::field(const QString &name) const
{
    const int i = fieldIndex(name);
    // The pointer points into fields and stays valid only while this TableDef lives and its list
    // is unchanged.
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &candidate : indexes) {
        if (candidate.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

namespace Schema {

QStringList tableNames()
{
    // Alphabetical, and createDatabase builds the tables in this order. Every name must have an
    // entry in builders(), or Schema::table raises.
    return {u"CashCount"_s, u"Customers"_s, u"EmployeeHours"_s, u"Employees"_s, u"EndOfDay"_s,
            u"Inventory"_s, u"InventoryAmounts"_s, u"InventoryTypes"_s, u"PaidOuts"_s, u"PaymentTypes"_s,
            u"Products"_s, u"Refunds"_s, u"SaleItems"_s, u"Sales"_s, u"Security"_s, u"Stores"_s,
            u"Suppliers"_s, u"Users"_s};
}

QStringList versionedTables()
{
    // The tables whose definition depends on the version; buildTable stamps only these in
    // SchemaVersions.
    return {u"Customers"_s, u"Refunds"_s, u"Sales"_s, u"SaleItems"_s};
}

QStringList requiredTables()
{
    // Thirteen of the eighteen tables: InventoryAmounts, InventoryTypes, PaidOuts, Security and
    // Users are not listed.
    return {u"CashCount"_s, u"Customers"_s, u"EmployeeHours"_s, u"Employees"_s, u"EndOfDay"_s,
            u"Inventory"_s, u"PaymentTypes"_s, u"Products"_s, u"Refunds"_s, u"SaleItems"_s,
            u"Sales"_s, u"Stores"_s, u"Suppliers"_s};
}

TableDef table(const QString &name, SchemaVersion version)
{
    // A linear scan, so that the name matches ignoring letter case. The builder runs anew on each
    // call and returns a fresh definition. An unknown name raises std::invalid_argument rather
    // than an engine error.
    for (auto it = builders().cbegin(); it != builders().cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value()(version);
    }
    throw std::invalid_argument("unknown table " + name.toStdString());
}

QString sqlIndexName(const QString &table, const QString &index)
{
    // Table Sales with index Date gives Sales_Date. createStatements passes its build name here,
    // so a table built under another name gets index names of its own.
    return table + u'_' + index;
}

QString columnType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Text:
        // Text without a size gets VARCHAR(255), and Invoice with size 20 gets VARCHAR(20). SQLite
        // accepts any type name and derives the column's affinity from it: DOUBLE gives REAL,
        // VARCHAR gives TEXT.
        return field.size > 0 ? u"VARCHAR(%1)"_s.arg(field.size) : u"VARCHAR(255)"_s;
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        return u"INTEGER"_s;
    case FieldType::Float:
        return u"DOUBLE"_s;
    case FieldType::Money:
        return u"MONEY"_s;
    case FieldType::Boolean:
        return u"BOOLEAN"_s;
    case FieldType::Date:
        return u"DATE"_s;
    case FieldType::Time:
        return u"TIME"_s;
    case FieldType::DateTime:
        return u"TIMESTAMP"_s;
    case FieldType::Memo:
        return u"TEXT"_s;
    }
    // Reached only for a value outside the enumerators.
    return u"TEXT"_s;
}

QString columnDefinition(const FieldDef &field)
{
    // The field is never treated as a sole key, so an auto-increment field comes out as a plain
    // INTEGER column with its default.
    return ::columnDefinition(field, false);
}

QString createIndexStatement(const QString &table, const IndexDef &index)
{
    QString indexed = quotedList(index.fields);
    // The first quoted name at the start of the list is replaced by date() around it, so fields
    // DateTime and Invoice give date(DateTime), Invoice, each name quoted. A by-date index needs
    // at least one field.
    if (index.byDate) {
        const QString dateTime = Sql::quoted(index.fields.first());
        indexed.replace(0, dateTime.size(), u"date("_s + dateTime + u')');
    }
    return u"CREATE INDEX "_s + Sql::quoted(sqlIndexName(table, index.name)) + u" ON "_s + Sql::quoted(table)
           + u" ("_s + indexed + u')';
}

QStringList createStatements(const TableDef &table, const QString &asName)
{
    // An empty asName builds under the definition's own name, and the index names follow whichever
    // name is used.
    const QString name = asName.isEmpty() ? table.name : asName;
    const bool soleKey = table.primaryKey.size() == 1;
    QStringList columns;
    const FieldDef *numbered = nullptr;
    for (const FieldDef &field : table.fields) {
        // Compared case-sensitively, unlike the lookups elsewhere, so the key must spell the field
        // exactly as the field list does.
        const bool isKey = soleKey && table.primaryKey.first() == field.name;
        columns.append(::columnDefinition(field, isKey));
        // Remembers an auto-increment field that is not the sole key; it gets the numbering
        // trigger below.
        if (field.type == FieldType::AutoIncrement && !isKey)
            numbered = &field;
    }
    // table.field gives null for a key that names no field, so a sole key must be one of the
    // fields.
    const bool keyInline = soleKey && table.field(table.primaryKey.first())->type == FieldType::AutoIncrement;
    // Whenever the key is not the inline AUTOINCREMENT column, it is declared as a table
    // constraint; Refunds at Version1_1 ends with PRIMARY KEY (StoreID, RefundID).
    if (!keyInline)
        columns.append(u"PRIMARY KEY ("_s + quotedList(table.primaryKey) + u')');
    // The table comes first, then its indexes, then the trigger, because the later statements
    // refer to the table.
    QStringList statements{u"CREATE TABLE "_s + Sql::quoted(name) + u" ("_s + columns.join(u", "_s) + u')'};
    for (const IndexDef &index : table.indexes)
        statements.append(createIndexStatement(name, index));
    if (numbered)
        statements.append(numberingTrigger(name, *numbered));
    return statements;
}

void createVersionTable(const QSqlDatabase &db)
{
    // IF NOT EXISTS lets stampVersion call this before every stamp without failing.
    Sql::run(db, u"CREATE TABLE IF NOT EXISTS \"SchemaVersions\" (\"TableName\" VARCHAR(64) PRIMARY KEY, "
                 "\"Major\" INTEGER NOT NULL, \"Minor\" INTEGER NOT NULL)"_s);
}

SchemaVersion readVersion(const QSqlDatabase &db, const QString &table)
{
    // Checked first, so a store without SchemaVersions gives the default version instead of an
    // engine error from the select.
    const bool hasVersions =
        Sql::scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'SchemaVersions'"_s, {},
                    table)
            .toInt()
        > 0;
    if (!hasVersions)
        return {};
    QSqlQuery query = Sql::run(db, u"SELECT \"Major\", \"Minor\" FROM \"SchemaVersions\" WHERE \"TableName\" = ?"_s,
                               {table}, table);
    if (!query.next())
        return {};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

void stampVersion(const QSqlDatabase &db, const QString &table, SchemaVersion version)
{
    createVersionTable(db);
    // INSERT OR REPLACE on the TableName key keeps one row per table; a later stamp replaces an
    // earlier one.
    Sql::run(db, u"INSERT OR REPLACE INTO \"SchemaVersions\" (\"TableName\", \"Major\", \"Minor\") VALUES (?, ?, ?)"_s,
             {table, version.major, version.minor}, table);
}

namespace {

void buildTable(const QSqlDatabase &db, const QString &name, SchemaVersion version)
{
    const TableDef def = Schema::table(name, version);
    for (const QString &statement : createStatements(def))
        Sql::run(db, statement, {}, def.name);
    // def.name is what gets checked and stamped, not the caller's spelling, so a name given in
    // other letter case is stamped as the schema spells it.
    if (versionedTables().contains(def.name))
        stampVersion(db, def.name, version);
}

} // namespace

void createTable(const QSqlDatabase &db, const QString &name, SchemaVersion version)
{
    // The table's statements and its version stamp run inside a single withTransaction call.
    withTransaction(db, [&] { buildTable(db, name, version); });
}

void createDatabase(const QSqlDatabase &db)
{
    withTransaction(db, [&] {
        createVersionTable(db);
        // Every table is built at Version1_1, and DayTotals::create runs in the same
        // withTransaction call afterwards.
        for (const QString &name : tableNames())
            buildTable(db, name, Version1_1);
        DayTotals::create(db);
    });
}

} // namespace Schema
