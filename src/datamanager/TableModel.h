#pragma once

#include <QHash>
#include <QSqlTableModel>
#include <QString>
#include <QVariantList>

class TDM;
class TTable;
class TRecord;

// One table of the database module as the data manager shows and edits it
// (its data source): rows are read as the view scrolls, never the whole
// table at once; edits of a row are posted when the row is left, through
// the table object's post, in one transaction with the marks that send the
// change to the server. The rows a user ticks stay ticked by their keys
// across re-reads and sorting.
class TTableModel : public QSqlTableModel
{
    Q_OBJECT

public:
    TTableModel(TDM &dm, TTable &table, QObject *parent = nullptr);

    TTable &table() const { return m_table; }

    // Reads the first rows again in the current order; raises EDBEngineError.
    void openData();

    // Orders the rows by the field when an index of the table starts with
    // it, so that the order is an indexed read; false (and nothing changed)
    // when none does.
    bool sortByField(const QString &field);
    // The field the rows are ordered by, "" for the primary order.
    QString sortField() const;
    // Back to the primary order, without reading the rows again.
    void clearSortOrder();

    // The ticked rows.
    bool rowTicked(int row) const;
    void setRowTicked(int row, bool ticked);
    int tickedCount() const { return int(m_ticked.size()); }
    // Deletes every ticked row in one transaction, then reads the rows again.
    void deleteTickedRows();
    // Deletes every row of the table in one transaction, then reads again.
    void deleteAllRows();
    // How many rows of the table wait to be sent to the server (0 for a
    // table that is not sent).
    int unsentRows() const;
    // A field whose value is shown only as being there or not (a password's
    // hash); what is typed into it is stored as its hash.
    bool showsOnlyWhetherSet(const QString &field) const;
    // The first field of a row as text, which ranges of ticked rows go by.
    QString firstFieldText(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    // A new row that nothing was typed into is not stored: it waits to be
    // filled in, or dropped.
    bool submit() override;
    void dropEmptyNewRow();

signals:
    // A post the table refused, in the engine's words; the row keeps its edits.
    void postFailed(const QString &message);

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;
    bool deleteRowFromTable(int row) override;

private:
    bool refused(const std::exception &error);
    QVariantList keyValues(int row) const;
    static QString keyText(const QVariantList &key);
    bool pendingInsertIsEmpty() const;
    void markForServer(TRecord &record, const QSqlRecord &values) const;
    void markOwnerForServer(const QSqlRecord &values) const;
    void showStoredRow(int row, const TRecord &stored);

    TDM &m_dm;
    TTable &m_table;
    int m_sortColumn = -1;
    int m_insertedRow = -1;
    // The ticked rows' keys, by their text.
    QHash<QString, QVariantList> m_ticked;
};
