#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the data manager shows: the entries of its list of data sets and
// its table pages with the field each control edits. The screen builds
// itself from these tables, so an entry, a page or a control is one row.

// An entry of the list of data sets; the last one has no table of its own
// but shows the result of an SQL file.
struct ListEntry {
    QString caption;
    QString table;
};

// The entries in order; an entry's position is also the number that
// re-indexing and sorting go by.
const QList<ListEntry> &ListEntries();
inline constexpr int SqlFileEntry = 17;

// A drop-down that stores the key field of another table's rows and shows
// the listed fields side by side.
struct Lookup {
    QString table;
    QStringList shown; // the key first
};

enum class ControlKind { Edit, Memo, DatePicker, CheckBox, DropDown, Lookup, GenderGroup };

struct FieldControl {
    QString label;
    QString field;
    ControlKind kind = ControlKind::Edit;
    Lookup lookup = {};
};

struct TablePage {
    QString caption;
    QString table;
    QList<FieldControl> controls;
    // The tables the page's lookups list, opened (with the repair) when the page is chosen.
    QStringList lookupTables() const;
};

const QList<TablePage> &TablePages();

// The page of a table, nullptr for none.
const TablePage *PageOfTable(const QString &table);

// The two items of the Customers page's Gender group, in the order of the
// number stored for them (0 Female, 1 Male; -1 is neither).
QStringList GenderItems();
