#pragma once

#include "store/Record.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// An SQL query of the database module (qry1, qryInvoice, qryInvoiceItems),
// made where it is needed and gone with the work it serves, so no screen
// finds another's statement or filter in it. The statement is in the
// program's dialect; values go to its ? marks, never into its text. A
// record filter restricts the statement's rows ("Invoice=?" with the
// invoice bound to the mark).
//
//   TQuery qryInvoice(dm.DB(), u"SELECT ... FROM PaymentTypes p INNER JOIN Sales s ON (...)"_s);
//   qryInvoice.setFilter(u"Invoice=?"_s, {invoice});
//   qryInvoice.open();
class TQuery
{
public:
    TQuery(QSqlDatabase db, QString sql, QVariantList values = {});

    const QString &SQL() const { return m_sql; }
    // The condition, in the dialect, over the statement's fields, and the
    // values of its ? marks. Takes effect at the next open().
    void setFilter(const QString &condition, const QVariantList &values = {});

    // Runs the statement (restricted by the record filter) and keeps its rows.
    // Raises EDBEngineError when the engine refuses it.
    void open();
    // Runs a statement that returns no rows; the number of rows it changed.
    int execSQL();

    const QList<TRecord> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList &fieldNames() const { return m_fields; }
    // A field of the first row; null (and "" as text) when there is none.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }

private:
    QString engineStatement() const;

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_values;
    QString m_filter;
    QVariantList m_filterValues;
    QStringList m_fields;
    QList<TRecord> m_rows;
};
