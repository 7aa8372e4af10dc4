#pragma once

#include "platform/AppError.h"

#include <QString>

class QAbstractItemModel;

enum class SearchDirection { Down, Up };

// Where a search or a replacement leaves the current record, and whether
// "No matches found" is to be said.
struct SearchOutcome {
    int row = -1;
    bool noMatches = false;
};

// A record that cannot be put into edit state; the command ends on it.
class RecordNotEditable : public AppError
{
public:
    RecordNotEditable(const QString &message, int row)
        : AppError(message)
        , m_row(row)
    {
    }
    int row() const { return m_row; }

private:
    int m_row;
};

// The column searched: the grid's selected column of the list data set.
struct SearchColumn {
    QAbstractItemModel &model;
    int column;
};

// Find and replace over one column of the records of a model, in the
// model's order. The found flag is shared by finding and replacing and is
// only reset by restart() (the menu commands); it is set at the end of every
// Find Next, so the next one starts one record further on. A value matches
// when the find text occurs in its text, in capitals on both sides when case
// does not matter.
class RecordSearch
{
public:
    void restart() { m_found = false; }
    bool found() const { return m_found; }

    SearchOutcome findNext(const SearchColumn &where, int current, const QString &text, SearchDirection direction,
                           bool matchCase);

    // Replaces the first occurrence (found regardless of letter case) in the
    // current record, or with all in every matching record from the current
    // one on. A record that cannot be edited throws RecordNotEditable; a
    // change the model refuses to store throws AppError.
    SearchOutcome replace(const SearchColumn &where, int current, const QString &text, const QString &replacement,
                          bool all, SearchDirection direction = SearchDirection::Down, bool matchCase = false);

private:
    void replaceIn(const SearchColumn &where, int row, const QString &text, const QString &replacement);

    bool m_found = false;
};
