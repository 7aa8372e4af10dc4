/*
 * Tests RecordSearch over a two-column QStandardItemModel in which only column 0 is searched, as
 * given by the SearchColumn built from the model and column index 0. Each test builds a fresh
 * model with modelOf and a new RecordSearch, then calls findNext or replace from a starting row.
 * It checks the SearchOutcome's row and noMatches flag and, for replace, reads column 0 back with
 * columnOf. The findNext cases are table-driven, and a priming findNext call makes the next call
 * start one row past the current row instead of at it. The replace tests cover one change per
 * record, no change on a non-matching row, and a RecordNotEditable exception that stops the walk.
 */
#include "datamanager/RecordSearch.h"

#include <QStandardItemModel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A model of two columns: the searched one and another.
std::unique_ptr<QStandardItemModel> modelOf(const QStringList &searched, const QStringList &other = {})
{
    // The model has one row per searched value. other.value(row) yields an empty string past its
    // end, so other may be shorter than searched or left out.
    auto model = std::make_unique<QStandardItemModel>(int(searched.size()), 2);
    for (int row = 0; row < searched.size(); ++row) {
        model->setItem(row, 0, new QStandardItem(searched.at(row)));
        model->setItem(row, 1, new QStandardItem(other.value(row)));
    }
    return model;
}

// Reads column 0 only, so it expects every row to have an item there, as modelOf guarantees.
QStringList columnOf(const QStandardItemModel &model)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.item(row, 0)->text());
    return values;
}
}

// Each test owns its model and RecordSearch, so no search state carries over from one test to the
// next.
class TestRecordSearch : public QObject
{
    Q_OBJECT

private slots:
    // The current column is the start row, and found primes the search with an earlier call. The
    // row and noMatches columns give the expected outcome; when nothing matches, row stays at
    // current.
    void findNext_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("noMatches");
        const QStringList values{u"abc"_s, u"x"_s, u"ABC"_s, u"y"_s};
        QTest::newRow("empty data set") << QStringList() << 0 << false << u"a"_s << false << false << 0 << true;
        QTest::newRow("the current record matches") << values << 0 << false << u"b"_s << false << false << 0 << false;
        QTest::newRow("after a match, one on") << values << 0 << true << u"b"_s << false << false << 2 << false;
        // Searching down from row 1 finds nothing case-sensitively in "x", "ABC" or "y". Row 0's
        // "abc" is never reached because the search does not wrap.
        QTest::newRow("case matters") << values << 1 << false << u"abc"_s << false << true << 1 << true;
        QTest::newRow("case ignored") << values << 1 << false << u"abc"_s << false << false << 2 << false;
        // Searching up from row 3 starts at row 2, where "ABC" contains "BC".
        QTest::newRow("upwards") << values << 3 << true << u"BC"_s << true << false << 2 << false;
        QTest::newRow("upwards past the first") << values << 1 << true << u"y"_s << true << false << 1 << true;
        // Only the unsearched second column holds "other", so this case shows column 1 is ignored.
        QTest::newRow("in another column only") << QStringList{u"x"_s} << 0 << false << u"other"_s << false << false
                                                << 0 << true;
    }

    void findNext()
    {
        QFETCH(QStringList, values);
        QFETCH(int, current);
        QFETCH(bool, found);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(bool, matchCase);
        // Fills every row's second column with "other" for the last data row.
        const auto model = modelOf(values, QStringList(values.size(), u"other"_s));
        RecordSearch search;
        const SearchColumn where{*model, 0};
        // The priming search's outcome is discarded. It only changes where the next findNext
        // starts: without it, row 0 "abc" matches "b" at once; with it, the same call lands on row
        // 2.
        if (found)
            search.findNext(where, current, u"x"_s, SearchDirection::Down, false);
        const SearchOutcome outcome =
            search.findNext(where, current, text, up ? SearchDirection::Up : SearchDirection::Down, matchCase);
        QTEST(outcome.row, "row");
        QTEST(outcome.noMatches, "noMatches");
        // The test expects found() to be true after any findNext, even one that reports noMatches.
        QVERIFY(search.found());
    }

    // Find Next again goes on to the next match; past the last one it says
    // so and stays on that last match.
    void repeatedFindNextWalksTheMatches()
    {
        const auto model = modelOf({u"tube"_s, u"lube"_s, u"chain"_s, u"Tube 26"_s});
        RecordSearch search;
        const SearchColumn where{*model, 0};
        QList<SearchOutcome> outcomes;
        int row = 0;
        for (int press = 0; press < 3; ++press) {
            // Press 1 matches the current row 0. Press 2 skips "lube" and "chain" to reach "Tube
            // 26" at row 3 with case ignored. Press 3 has nothing below row 3.
            outcomes.append(search.findNext(where, row, u"tube"_s, SearchDirection::Down, false));
            row = outcomes.last().row;
        }
        QCOMPARE(outcomes.at(0).row, 0);
        QCOMPARE(outcomes.at(1).row, 3);
        QCOMPARE(outcomes.at(2).row, 3);
        QVERIFY(outcomes.at(2).noMatches);
    }

    void replaceAllChangesOneOccurrencePerRecord()
    {
        const auto model = modelOf({u"aaaa"_s, u"x"_s, u"AAb"_s});
        RecordSearch search;
        const SearchColumn where{*model, 0};
        // With true as the last argument every record from row 0 is visited, case is ignored and
        // only the first occurrence per record changes. So "aaaa" becomes "baa" and "AAb" becomes
        // "bb", and the outcome row is the last changed record.
        const SearchOutcome outcome = search.replace(where, 0, u"aa"_s, u"b"_s, true);
        QCOMPARE(columnOf(*model), (QStringList{u"baa"_s, u"x"_s, u"bb"_s}));
        QCOMPARE(outcome.row, 2);
        QVERIFY(!outcome.noMatches);
    }

    void replaceOnARecordThatDoesNotMatchSaysSo()
    {
        const auto model = modelOf({u"x"_s, u"aa"_s});
        RecordSearch search;
        const SearchColumn where{*model, 0};
        // Row 0 does not match, so nothing changes. Row 1's "aa" is left alone too, because only
        // the given row is tried.
        const SearchOutcome outcome = search.replace(where, 0, u"aa"_s, u"b"_s, false);
        QCOMPARE(outcome.row, 0);
        QVERIFY(outcome.noMatches);
        QCOMPARE(columnOf(*model), (QStringList{u"x"_s, u"aa"_s}));
    }

    // A record that cannot be edited ends Replace All on it; the records
    // after it are not visited.
    void aRecordThatCannotBeEditedEndsTheWalk()
    {
        const auto model = modelOf({u"aa"_s, u"aa"_s, u"aa"_s});
        // Locks only the middle row, so the result shows both the change made before it and the
        // row skipped after it.
        model->item(1, 0)->setEditable(false);
        RecordSearch search;
        const SearchColumn where{*model, 0};
        try {
            search.replace(where, 0, u"aa"_s, u"b"_s, true);
            // Reached only if replace returns without throwing.
            QFAIL("the locked record was changed");
        } catch (const RecordNotEditable &error) {
            QCOMPARE(error.row(), 1);
        }
        // Row 0 was already changed when the exception was thrown; row 2 was never visited.
        QCOMPARE(columnOf(*model), (QStringList{u"b"_s, u"aa"_s, u"aa"_s}));
    }
};

QTEST_MAIN(TestRecordSearch)
#include "tst_recordsearch.moc"
