/*
 * Finds and replaces text in one column of a model, walking rows one at a time and fetching more
 * rows from the model as the walk reaches them. The shared found flag decides whether findNext
 * first checks the current row or the next one, and both findNext and any replacement set it.
 * Matching uppercases both sides with the current locale unless case matters.
 */
#include "datamanager/RecordSearch.h"

#include "config/TextHelpers.h"
#include "datamanager/TableModel.h"

#include <QAbstractItemModel>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {
int stepOf(SearchDirection direction)
{
    return direction == SearchDirection::Down ? 1 : -1;
}

QString comparable(const QString &text, bool matchCase)
{
    // Uppercasing both the value and the wanted text makes the match ignore letter case.
    return matchCase ? text : QLocale().toUpper(text);
}

QString valueText(const SearchColumn &where, int row)
{
    return where.model.index(row, where.column).data(Qt::EditRole).toString();
}

bool matches(const SearchColumn &where, int row, const QString &wanted, bool matchCase)
{
    return comparable(valueText(where, row), matchCase).contains(wanted);
}

QString storeFailure(const QAbstractItemModel &model)
{
    if (const auto *table = qobject_cast<const TTableModel *>(&model); table && table->lastError().isValid())
        return table->lastError().text();
    return u"The record could not be stored."_s;
}

// The walk goes on past the records read so far, reading them as it reaches them.
bool hasRow(QAbstractItemModel &model, int row)
{
    // Fetches more rows until the row can be reached or the model has no more; a negative row is
    // never there.
    while (row >= model.rowCount() && model.canFetchMore({}))
        model.fetchMore({});
    return row >= 0 && row < model.rowCount();
}
}

SearchOutcome RecordSearch::findNext(const SearchColumn &where, int current, const QString &text,
                                     SearchDirection direction, bool matchCase)
{
    const int start = current;
    const int step = stepOf(direction);
    // The first search after restart checks the current row itself; later ones start one row on,
    // for example at 6 from 5 going down.
    int row = m_found ? current + step : current;
    const QString wanted = comparable(text, matchCase);
    bool matched = false;
    while (!matched && hasRow(where.model, row)) {
        matched = matches(where, row, wanted, matchCase);
        if (!matched)
            row += step;
    }
    m_found = true;
    // With no match the current record stays the same and noMatches is set.
    if (!matched)
        return {start, true};
    return {row, false};
}

SearchOutcome RecordSearch::replace(const SearchColumn &where, int current, const QString &text,
                                    const QString &replacement, bool all, SearchDirection direction, bool matchCase)
{
    const int start = current;
    const QString wanted = comparable(text, matchCase);
    int row = current;
    if (all) {
        const int step = stepOf(direction);
        while (hasRow(where.model, row)) {
            if (matches(where, row, wanted, matchCase))
                replaceIn(where, row, text, replacement);
            row += step;
        }
        // The walk ends on the record it passed last.
        row = std::clamp(row, 0, std::max(where.model.rowCount() - 1, 0));
    } else if (hasRow(where.model, row) && matches(where, row, wanted, matchCase)) {
        replaceIn(where, row, text, replacement);
    }
    // noMatches only when nothing has been found or replaced since the last restart, as replaceIn
    // sets the flag.
    if (!m_found)
        return {start, true};
    return {row, false};
}

void RecordSearch::replaceIn(const SearchColumn &where, int row, const QString &text, const QString &replacement)
{
    m_found = true;
    const QModelIndex cell = where.model.index(row, where.column);
    // Checked before any change, so a record that cannot be edited is left untouched.
    if (!(where.model.flags(cell) & Qt::ItemIsEditable))
        throw RecordNotEditable(u"The record cannot be edited."_s, row);
    const QString changed = ReplaceFirstText(valueText(where, row), text, replacement, 1);
    // The change is stored at once; a refusal from setData or submit throws with the table model's
    // last error when there is one.
    if (!where.model.setData(cell, changed, Qt::EditRole) || !where.model.submit())
        throw AppError(storeFailure(where.model));
}
