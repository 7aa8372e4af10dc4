#pragma once

#include "store/Record.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Which rows of a table a read returns and in what order: a filter in the
// program's expression language with ? marks for its values
// ("StoreID=? AND Quantity >= 0", empty for all rows), the values bound to
// the marks in order, and an index name (empty for the primary index).
struct Selection {
    QString filter;
    QVariantList values;
    QString index;
};

// The database module's object for one table. Reads are SQL over the
// table, in primary or secondary index order, restricted by a selection
// that the caller passes with each read; writes go one row at a time.
class TTable
{
public:
    TTable(QString connectionName, QString tableName);

    const QString &name() const { return m_name; }

    // Opening checks that the table exists and is sound; TDM::OpenTable adds
    // the repair. Raise EDBEngineError (TableNotFound, a damage code).
    void open();
    void close();
    bool active() const { return m_active; }

    // The live table's fields in position order and its primary key fields.
    const QStringList &fieldNames() const;
    const QStringList &keyFields() const;
    // The fields of a named index ("" is the primary index).
    QStringList indexFields(const QString &index) const;

    QList<TRecord> rows(const Selection &selection = {}) const;
    std::optional<TRecord> first(const Selection &selection = {}) const;
    std::optional<TRecord> last(const Selection &selection = {}) const;
    int count(const Selection &selection = {}) const;
    bool isEmpty() const { return count() == 0; }

    // The first row whose fields of the index (primary when "") equal the
    // values, in order; fewer values than index fields match a leading part.
    std::optional<TRecord> findKey(const QVariantList &values, const QString &index = {}) const;

    // A row to fill and post; fields left unset take the table's defaults.
    TRecord newRecord() const;
    // A stored row known by its key values (in key order) without reading
    // it: the fields set on it are posted as changes of that row, or the
    // row is removed.
    TRecord recordWithKey(const QVariantList &keyValues) const;
    // Stores a new row (insert) or the changed fields of a row read from the
    // table (update by its key). The record then holds the stored row,
    // defaults and numbers assigned by the table included; only a number
    // assigned inside a composite key is read back.
    void post(TRecord &record);
    // Appends a whole record by position; more values than fields is an error.
    TRecord appendRecord(const QVariantList &values);
    void remove(const TRecord &record);

private:
    QSqlDatabase db() const;
    void requireOpen() const;
    struct Reading {
        bool reversed = false;
        int limit = 0;
    };
    static QString whereClause(const Selection &selection);
    static QString fieldsKey(const QString &kind, const QList<int> &positions);
    // A statement written once per opening and kept under its key.
    const QString &remembered(const QString &key, const std::function<QString()> &write) const;
    const QString &selectText(const Selection &selection, const Reading &reading) const;
    QString writeSelect(const Selection &selection, const Reading &reading) const;
    QList<TRecord> fetch(const QString &statement, const QVariantList &values) const;
    QString keyCondition() const;
    void readDefaults(const QStringList &expressions);
    void completeInserted(TRecord &record, const QVariant &rowId) const;
    void insert(TRecord &record);
    void update(TRecord &record);

    QString m_connection;
    QString m_name;
    bool m_active = false;
    QStringList m_fields;
    QStringList m_key;
    QList<int> m_keyPositions;
    QVariantList m_defaults;
    QString m_rowNumberField;
    // The fields of each index asked for, read from the file once per opening.
    mutable QHash<QString, QStringList> m_indexFields;
    mutable QHash<QString, QString> m_statements;
};
