/*
 * Implements how the report datasets answer field lookups and keeps the single program-wide
 * variable list. DataSetAdapter reads through its row source and matches field names without
 * regard to case. It answers nullopt when no source is bound, the record is out of range or the
 * field is unknown. UserDataset knows only RecNo, its current record number. ReportVariables
 * stores everything in one static map keyed by lower-case names, so every report object reads the
 * same variables.
 */
#include "report/ReportData.h"

#include <QMap>

#include <algorithm>

int DataSetAdapter::recordCount() const
{
    // With no source bound, as after a run hands its rows back, the dataset counts as empty.
    return m_source ? m_source->rowCount() : 0;
}

QStringList DataSetAdapter::fieldNames() const
{
    return m_source ? m_source->fieldNames() : QStringList();
}

std::optional<QVariant> DataSetAdapter::value(const QString &field) const
{
    return valueAt(recordNumber(), field);
}

std::optional<QVariant> DataSetAdapter::valueAt(int record, const QString &field) const
{
    // value() comes here with the current record, so record 0 of a source with no rows gives
    // nullopt instead of reading past the end.
    if (!m_source || record < 0 || record >= m_source->rowCount())
        return std::nullopt;
    const QStringList fields = m_source->fieldNames();
    // A linear, case-insensitive search where the first match wins: "price" finds column "Price"
    // at index 2 and reads column 2.
    const auto column = std::find_if(fields.cbegin(), fields.cend(), [&](const QString &name) {
        return name.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (column == fields.cend())
        return std::nullopt;
    return m_source->value(record, static_cast<int>(column - fields.cbegin()));
}

QStringList UserDataset::fieldNames() const
{
    return {QStringLiteral("RecNo")};
}

std::optional<QVariant> UserDataset::value(const QString &field) const
{
    if (field.compare(u"RecNo", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QVariant(recordNumber());
}

namespace {
struct Variable {
    QString name;  // as first set
    QString text;
};

// Keyed by the lower-case name: names match without regard to letter case.
QMap<QString, Variable> &variableList()
{
    static QMap<QString, Variable> variables;
    return variables;
}
}

void ReportVariables::set(const QString &name, const QString &text)
{
    // operator[] adds an empty entry on the first set. set("Total", "5") then set("TOTAL", "7")
    // keeps the name "Total" with the text "7".
    Variable &variable = variableList()[name.toLower()];
    if (variable.name.isEmpty())
        variable.name = name;
    variable.text = text;
}

std::optional<QString> ReportVariables::value(const QString &name)
{
    const auto found = variableList().constFind(name.toLower());
    if (found == variableList().constEnd())
        return std::nullopt;
    return found->text;
}

QStringList ReportVariables::names()
{
    QStringList names;
    // Names come back sorted by their lower-case key, not in the order they were set.
    for (const Variable &variable : std::as_const(variableList()))
        names.append(variable.name);
    return names;
}

void ReportVariables::clear()
{
    variableList().clear();
}
