#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// Rows a report reads through one of its datasets: field names and values.
// The report engine sees only this, so any table, query or in-memory list
// can feed a template; the store module hands over a query's rows
// (ReportRows), so the engine itself never runs a statement.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // The value of a field (by its position in fieldNames()) in a row.
    virtual QVariant value(int row, int field) const = 0;
};

// Rows held in memory: fixtures, grids, rows computed by a screen.
class ListRows final : public RowSource
{
public:
    ListRows(QStringList fields, std::vector<QVariantList> rows);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};
