#include "datamanager/RecordSearch.h"

#include "config/TextHelpers.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QSqlQueryModel>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {
int stepOf(SearchDirection direction)
{
    return direction == SearchDirection::Down ? 1 : -1;
}

QString comparable(const QString &text, bool matchCase)
{
    return matchCase ? text : QLocale().toUpper(text);
}

QString storeFailure(const QAbstractItemModel &model)
{
    if (const auto *sqlModel = qobject_cast<const QSqlQueryModel *>(&model);
        sqlModel && sqlModel->lastError().isValid())
        return sqlModel->lastError().text();
    return u"The record could not be stored."_s;
}
}

RecordSearch::RecordSearch(QAbstractItemModel &model, int column)
    : m_model(model)
    , m_column(column)
{
}

SearchOutcome RecordSearch::findNext(int current, const QString &text, SearchDirection direction, bool matchCase)
{
    const int start = current;
    const int step = stepOf(direction);
    int row = m_found ? current + step : current;
    const QString wanted = comparable(text, matchCase);
    bool matched = false;
    while (!matched && row >= 0 && row < m_model.rowCount()) {
        matched = matches(row, wanted, matchCase);
        if (!matched)
            row += step;
    }
    m_found = true;
    if (!matched)
        return {start, true};
    return {row, false};
}

SearchOutcome RecordSearch::replace(int current, const QString &text, const QString &replacement, bool all,
                                    SearchDirection direction, bool matchCase)
{
    const int start = current;
    const QString wanted = comparable(text, matchCase);
    int row = current;
    if (all) {
        const int step = stepOf(direction);
        while (row >= 0 && row < m_model.rowCount()) {
            if (matches(row, wanted, matchCase))
                replaceIn(row, text, replacement);
            row += step;
        }
        // The walk ends on the record it passed last.
        row = std::clamp(row, 0, std::max(m_model.rowCount() - 1, 0));
    } else if (row >= 0 && row < m_model.rowCount() && matches(row, wanted, matchCase)) {
        replaceIn(row, text, replacement);
    }
    if (!m_found)
        return {start, true};
    return {row, false};
}

bool RecordSearch::matches(int row, const QString &wanted, bool matchCase) const
{
    return comparable(valueText(row), matchCase).contains(wanted);
}

void RecordSearch::replaceIn(int row, const QString &text, const QString &replacement)
{
    m_found = true;
    const QModelIndex cell = m_model.index(row, m_column);
    if (!(m_model.flags(cell) & Qt::ItemIsEditable))
        throw RecordNotEditable(u"The record cannot be edited."_s, row);
    const QString changed = ReplaceFirstText(valueText(row), text, replacement, 1);
    if (!m_model.setData(cell, changed, Qt::EditRole) || !m_model.submit())
        throw AppError(storeFailure(m_model));
}

QString RecordSearch::valueText(int row) const
{
    return m_model.index(row, m_column).data(Qt::EditRole).toString();
}
