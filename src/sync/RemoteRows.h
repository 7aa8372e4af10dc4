#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The rows the server gave for one statement, values as the server's text
// (null for an empty column). Fields are found by name without regard to
// case, since the server folds unquoted names to lower case.
class RemoteRows
{
public:
    RemoteRows() = default;
    RemoteRows(QStringList fields, QVariantList values);

    int count() const { return m_fields.isEmpty() ? 0 : int(m_values.size() / m_fields.size()); }
    const QStringList &fields() const { return m_fields; }
    // Raise ERemoteError for a field the answer lacks.
    QVariant value(int row, const QString &field) const;

    // Typed reads; an empty column is "", 0 or false.
    QString asString(int row, const QString &field) const;
    int asInteger(int row, const QString &field) const { return value(row, field).toInt(); }
    bool asBoolean(int row, const QString &field) const;
    // Fixed point with four decimals.
    double asCurrency(int row, const QString &field) const;

private:
    int column(const QString &field) const;

    QStringList m_fields;
    QVariantList m_values;
};
