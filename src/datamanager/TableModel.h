#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

class TDM;
class TTable;
class TRecord;

// One table of the database module as the data manager shows and edits it
// (its data source): the first rows are read when it opens, about a screen
// of them, and the rest batch by batch as the view scrolls, never the whole
// table at once; edits of a row are posted when the row is left, through
// the table object's post, in one transaction with the marks that send the
// change to the server. The rows a user ticks stay ticked by their keys
// across re-reads and sorting.
class TTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // How many rows the opening reads (a screen of the grid and a few
    // more), and how many each read as the grid scrolls on.
    static constexpr int FirstRows = 64;
    static constexpr int MoreRows = 256;

    TTableModel(TDM &dm, TTable &table, QObject *parent = nullptr);

    TTable &table() const { return m_table; }
    QString tableName() const;
    QSqlDatabase database() const;
    // The table's fields, without values.
    QSqlRecord record() const { return m_fields; }
    // A row as shown, with what was typed into it.
    QSqlRecord record(int row) const;
    int fieldIndex(const QString &field) const { return m_fields.indexOf(field); }
    // Why the last post was refused.
    QSqlError lastError() const { return m_lastError; }

    // Reads the first rows again in the current order, dropping what was
    // typed and not posted; raises EDBEngineError.
    void openData();
    // Lets go of the read of the rows still to come, so that no statement
    // of this model is left half done (the engine copies or rebuilds the
    // file only then); they are read again from the table when wanted.
    void stopReading();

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

    // Rows typed into or inserted and not posted yet.
    bool isDirty() const { return !m_edits.isEmpty(); }
    // Forgets what was typed into the row; a new row goes away.
    void revertRow(int row);
    void revertAll();
    // A new row that nothing was typed into is not stored: it waits to be
    // filled in, or dropped.
    void dropEmptyNewRow();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    // Deletes the rows from the table at once; a new row is only dropped.
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

public slots:
    // Posts every row typed into; false (and the rows kept) when the table refused one.
    bool submit() override;
    // Cancelled editing forgets what was typed.
    void revert() override;

signals:
    // A post the table refused, in the engine's words; the row keeps its edits.
    void postFailed(const QString &message);

private:
    // A row typed into: its values as shown, the fields typed marked
    // generated, and whether it is a new row.
    struct Edit {
        QSqlRecord values;
        bool inserted = false;
    };

    void takeFields();
    QString selectStatement() const;
    bool startReading(const QString &statement);
    bool resumeReading();
    QList<QVariantList> readRows(int count);
    QVariant shownValue(int row, int column) const;
    void moveEdits(int from, int by);
    void removeShownRow(int row);
    bool insertRowIntoTable(int row, const QSqlRecord &values);
    bool updateRowInTable(int row, const QSqlRecord &values);
    bool deleteRowFromTable(int row);
    bool refused(const std::exception &error);
    QVariantList keyValues(int row) const;
    static QString keyText(const QVariantList &key);
    static bool isEmptyNewRow(const Edit &edit);
    void markForServer(TRecord &record, const QSqlRecord &values) const;
    void markOwnerForServer(const QSqlRecord &values) const;
    void showStoredRow(int row, const QSqlRecord &shown, const TRecord &stored, const QStringList &written);

    TDM &m_dm;
    TTable &m_table;
    QSqlRecord m_fields;
    // Shown only as being set or not; -1 for none.
    int m_passwordColumn = -1;
    QList<int> m_keyColumns;
    int m_sortColumn = -1;
    // The rows read so far as the table holds them, and the read that gives the rest.
    QList<QVariantList> m_rows;
    QSqlQuery m_reader;
    QString m_readerStatement;
    // How many rows the read has given since it started.
    int m_readCount = 0;
    bool m_atEnd = true;
    // The rows typed into, by row.
    QMap<int, Edit> m_edits;
    QSqlError m_lastError;
    // The ticked rows' keys, by their text.
    QHash<QString, QVariantList> m_ticked;
};
