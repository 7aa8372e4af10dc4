/*
 * Qt Test cases for TMFStringGrid, each run on a fresh grid from makeGrid, which lays it out like
 * a sale screen. The editor helper finds the cell editor that is open, so tests can type as a user
 * or a scanner would. The cases cover how Tab, Enter, the arrows and Ctrl key combinations move
 * the cursor or leave the grid. They also check that rowCompletionRequested fires with the edited
 * text before any move, when rows are added, removed or kept, sorting by title clicks, and which
 * columns can be edited or take only numbers.
 */
#include "widgets/MFStringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// A grid laid out like the sale screen's: Item and Quantity editable, Tab
// steered from Item to Quantity and from Quantity to the next Item, Item
// the key of a line, Quantity and Price numbers.
class TestMFStringGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMFStringGrid> makeGrid()
    {
        // The caller owns the returned grid; it is shown so editors can open and key events reach
        // it.
        auto grid = std::make_unique<TMFStringGrid>();
        grid->setColumnTitles({QStringLiteral("Item"), QStringLiteral("Description"),
                               QStringLiteral("Quantity"), QStringLiteral("Price")});
        grid->setEditableColumns({0, 2});
        grid->setTabSteering({{0, 1}, {2, 3}});
        grid->setKeyColumn(0);
        grid->setNumberColumns({2, 3});
        grid->setRowCount(3);
        grid->show();
        return grid;
    }

    // Row n gets the given item and quantity n + 1, e.g. {"A", "B", "C"} gives quantities 1, 2 and
    // 3.
    static void fillLines(TMFStringGrid &grid, const QStringList &items)
    {
        for (int row = 0; row < items.size(); ++row) {
            grid.setCellText(row, 0, items.at(row));
            grid.setCellText(row, 2, QString::number(row + 1));
        }
    }

    static QStringList columnTexts(const TMFStringGrid &grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts.append(grid.cellText(row, column));
        return texts;
    }

    // Returns nullptr when no cell is open, which the tests use to check that a column is not
    // editable.
    static QLineEdit *editor(TMFStringGrid &grid)
    {
        // Closed editors linger until deleted; the open one is the visible one.
        const QList<QLineEdit *> editors = grid.viewport()->findChildren<QLineEdit *>();
        for (QLineEdit *open : editors) {
            if (open->isVisible())
                return open;
        }
        return nullptr;
    }

private slots:
    void tabMovesItemToQuantityToNextItem_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("item to quantity") << 0 << 0 << 0 << 2;
        QTest::newRow("quantity to next item") << 0 << 2 << 1 << 0;
        // Tab from the last Quantity wraps to the first Item without adding a row.
        QTest::newRow("last quantity to first item") << 2 << 2 << 0 << 0;
        // Description is not editable, yet Tab from it still goes on to Quantity.
        QTest::newRow("description to quantity") << 1 << 1 << 1 << 2;
    }

    void tabMovesItemToQuantityToNextItem()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        auto grid = makeGrid();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid.get(), Qt::Key_Tab);
        QCOMPARE(grid->currentRow(), toRow);
        QCOMPARE(grid->currentColumn(), toColumn);
    }

    void completionRunsBeforeTheMoveWithTheEditedText()
    {
        auto grid = makeGrid();
        QStringList seen;
        connect(grid.get(), &TMFStringGrid::rowCompletionRequested, this,
                [&](int row, int column) {
                    // The cell text is read inside the handler, so the expected "P100" proves the
                    // edit is committed before the signal is emitted.
                    seen.append(QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(grid->cellText(row, column)));
                });
        grid->setCurrentCell(0, 0);
        QVERIFY(editor(*grid));
        QTest::keyClicks(editor(*grid), QStringLiteral("P100"));
        QTest::keyClick(editor(*grid), Qt::Key_Tab);
        QCOMPARE(seen, QStringList{QStringLiteral("0,0:P100")});
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("P100"));
        QCOMPARE(grid->currentColumn(), 2);
    }

    // A scanner types the code and presses Enter: the line is completed and
    // the cursor waits in the next line's Item cell, added when needed.
    void scansFollowEachOther()
    {
        auto grid = makeGrid();
        int completions = 0;
        connect(grid.get(), &TMFStringGrid::rowCompletionRequested, this, [&] { ++completions; });
        grid->setCurrentCell(0, 0);
        for (int line = 0; line < 4; ++line) {
            // The four codes run from 070123456780 to 070123456783; Enter on row 2 adds row 3, and
            // Enter on row 3 adds row 4, giving 5 rows.
            QTest::keyClicks(editor(*grid), QStringLiteral("07012345678%1").arg(line));
            QTest::keyClick(editor(*grid), Qt::Key_Return);
        }
        QCOMPARE(completions, 4);
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->currentRow(), 4);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(grid->cellText(3, 0), QStringLiteral("070123456783"));
    }

    // A window activated after its cell editor opened must not leave the
    // focus on the grid, where the first scan would be lost.
    void activatingTheWindowFocusesTheOpenEditor()
    {
        auto grid = makeGrid();
        grid->goToCell(0, 0);
        QLineEdit *open = editor(*grid);
        QVERIFY(open);
        // Focus is moved to the grid itself, then a FocusIn with ActiveWindowFocusReason is sent
        // directly to stand in for the window being activated.
        grid->setFocus(Qt::OtherFocusReason);
        QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(grid.get(), &activated);
        QCOMPARE(grid->window()->focusWidget(), open);
    }

    void downOnTheLastRowAddsARowOnlyWhenItHoldsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("toRow");
        // A last row holding text in column 1 gets a fourth row added and the cursor moves to it;
        // an empty one leaves 3 rows and the cursor stays on row 2.
        QTest::newRow("text") << QStringLiteral("P1") << 4 << 3;
        QTest::newRow("empty") << QString() << 3 << 2;
    }

    void downOnTheLastRowAddsARowOnlyWhenItHoldsText()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(int, toRow);
        auto grid = makeGrid();
        grid->setCellText(2, 1, text);
        grid->setCurrentCell(2, 1);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->rowCount(), rows);
        QCOMPARE(grid->currentRow(), toRow);
    }

    // A grid of fixed lines (a stored document's) never adds one.
    void aGridOfFixedLinesAddsNone_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("enter") << int(Qt::Key_Return);
        // 0 marks the sorting row: a title click is emitted instead of a key.
        QTest::newRow("sorting a full grid") << 0;
    }

    void aGridOfFixedLinesAddsNone()
    {
        QFETCH(int, key);
        auto grid = makeGrid();
        grid->setFixedLines(true);
        fillLines(*grid, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
        grid->goToCell(2, 2);
        if (key != 0)
            QTest::keyClick(editor(*grid), Qt::Key(key));
        else
            emit grid->horizontalHeader()->sectionClicked(0);
        QCOMPARE(grid->rowCount(), 3);
        // Sorting moves the cursor to row 0; the keys leave it on row 2.
        QCOMPARE(grid->currentRow(), key != 0 ? 2 : 0);
    }

    void rowsAreSelectedWholeOutsideTheEditableColumnsWhenAsked_data()
    {
        QTest::addColumn<bool>("rowSelection");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("selected");
        // When asked, a click on a read-only cell selects the whole row of 4 cells, while an
        // editable cell selects only itself.
        QTest::newRow("read-only cell, asked") << true << 1 << 4;
        QTest::newRow("editable cell, asked") << true << 2 << 1;
        QTest::newRow("read-only cell, not asked") << false << 1 << 1;
    }

    void rowsAreSelectedWholeOutsideTheEditableColumnsWhenAsked()
    {
        QFETCH(bool, rowSelection);
        QFETCH(int, column);
        auto grid = makeGrid();
        grid->setRowSelectionOutsideEditableColumns(rowSelection);
        grid->setCurrentCell(1, column);
        QTEST(int(grid->selectionModel()->selectedIndexes().size()), "selected");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, column)).center());
        QTEST(int(grid->selectionModel()->selectedIndexes().size()), "selected");
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, column)));
    }

    void onlyChosenColumnsAreEditable()
    {
        auto grid = makeGrid();
        grid->setRowCount(4);
        // A row added after setup gets the same editable flags as the first rows.
        QVERIFY(grid->item(3, 0)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(3, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(3, 2)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(3, 3)->flags() & Qt::ItemIsEditable));
        grid->setCurrentCell(1, 3);
        // Moving onto the read-only Price column opens no editor.
        QVERIFY(!editor(*grid));
    }

    void lineBreaksBecomeBlanks()
    {
        auto grid = makeGrid();
        grid->setCurrentCell(0, 0);
        // The CR LF pair becomes a single blank, giving "A B".
        editor(*grid)->setText(QStringLiteral("A\r\nB"));
        QTest::keyClick(editor(*grid), Qt::Key_Tab);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("A B"));
    }

    void titleClicksSortIgnoringCaseAndAlternate()
    {
        auto grid = makeGrid();
        const QStringList items{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma")};
        for (int row = 0; row < 3; ++row) {
            grid->setCellText(row, 0, items.at(row));
            grid->setCellText(row, 2, QString::number(row));
        }
        QHeaderView *titles = grid->horizontalHeader();
        emit titles->sectionClicked(0);
        // Ascending without regard to case: Alpha, beta, gamma; the quantity travels with its row,
        // since Alpha was row 1 with quantity 1.
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("Alpha"));
        QCOMPARE(grid->cellText(0, 2), QStringLiteral("1"));
        QCOMPARE(grid->cellText(2, 0), QStringLiteral("gamma"));
        // A second click on the same title reverses the order.
        emit titles->sectionClicked(0);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("gamma"));
        QCOMPARE(grid->cellText(2, 0), QStringLiteral("Alpha"));
    }

    // Left and Right leave the cell being typed into wherever the caret is,
    // so a code typed and left with an arrow key is looked up.
    void leftAndRightCompleteTheLineWhileEditing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("toColumn");
        // 4 is the length of "P100", so the caret is at the end and Left still leaves the cell;
        // the cursor stays in column 0, which has nothing to its left.
        QTest::newRow("left, caret at the end") << int(Qt::Key_Left) << 4 << 0;
        QTest::newRow("right, caret inside") << int(Qt::Key_Right) << 2 << 1;
    }

    void leftAndRightCompleteTheLineWhileEditing()
    {
        QFETCH(int, key);
        QFETCH(int, caret);
        auto grid = makeGrid();
        QStringList seen;
        connect(grid.get(), &TMFStringGrid::rowCompletionRequested, this,
                [&](int row, int column) { seen.append(grid->cellText(row, column)); });
        grid->goToCell(0, 0);
        QTest::keyClicks(editor(*grid), QStringLiteral("P100"));
        editor(*grid)->setCursorPosition(caret);
        QTest::keyClick(editor(*grid), Qt::Key(key));
        QCOMPARE(seen, QStringList{QStringLiteral("P100")});
        QTEST(grid->currentColumn(), "toColumn");
    }

    void sortingKeepsEmptyRowsBelowAndGoesToTheFirst_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<int>("toRow");
        // Two lines sort above the remaining empty row, and the cursor goes to that first empty
        // row, row 2.
        QTest::newRow("ascending") << QStringList{QStringLiteral("beta"), QStringLiteral("Alpha")} << 1
                                   << QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QString()} << 2;
        QTest::newRow("descending") << QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")} << 2
                                    << QStringList{QStringLiteral("beta"), QStringLiteral("Alpha"), QString()} << 2;
        // Sorting a full grid adds an empty row, so there are 4 rows and the cursor lands on row
        // 3.
        QTest::newRow("full grid")
            << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")} << 1
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()} << 3;
    }

    void sortingKeepsEmptyRowsBelowAndGoesToTheFirst()
    {
        QFETCH(QStringList, items);
        QFETCH(int, clicks);
        auto grid = makeGrid();
        fillLines(*grid, items);
        grid->goToCell(0, 0);
        for (int click = 0; click < clicks; ++click)
            emit grid->horizontalHeader()->sectionClicked(0);
        QTEST(columnTexts(*grid, 0), "sorted");
        QTEST(grid->currentRow(), "toRow");
        QCOMPARE(grid->currentColumn(), 0);
        QVERIFY(editor(*grid));
        QCOMPARE(editor(*grid)->text(), QString());
    }

    void emptyingTheKeyCellEmptiesTheLine_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<int>("changes");
        // Emptying Item empties all four cells and emits linesChanged once; emptying Quantity
        // clears only that cell and emits nothing.
        QTest::newRow("item") << 0 << QStringList{QString(), QString(), QString(), QString()} << 1;
        QTest::newRow("quantity") << 2
                                  << QStringList{QStringLiteral("P1"), QStringLiteral("Tape"), QString(),
                                                 QStringLiteral("3.10")}
                                  << 0;
    }

    void emptyingTheKeyCellEmptiesTheLine()
    {
        QFETCH(int, column);
        auto grid = makeGrid();
        const QStringList line{QStringLiteral("P1"), QStringLiteral("Tape"), QStringLiteral("1"),
                               QStringLiteral("3.10")};
        for (int c = 0; c < 4; ++c)
            grid->setCellText(0, c, line.at(c));
        QSignalSpy changes(grid.get(), &TMFStringGrid::linesChanged);
        grid->goToCell(0, column);
        editor(*grid)->clear();
        QTest::keyClick(editor(*grid), Qt::Key_Down);
        QStringList shown;
        for (int c = 0; c < 4; ++c)
            shown.append(grid->cellText(0, c));
        QTEST(shown, "line");
        QTEST(int(changes.count()), "changes");
    }

    void ctrlDeleteRemovesTheCurrentLine_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("while typing the item") << 0;
        QTest::newRow("on the description") << 1;
    }

    void ctrlDeleteRemovesTheCurrentLine()
    {
        QFETCH(int, column);
        auto grid = makeGrid();
        fillLines(*grid, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        QSignalSpy changes(grid.get(), &TMFStringGrid::linesChanged);
        grid->goToCell(1, column);
        // Description opens no editor, so Ctrl+Delete is sent to the grid itself.
        QWidget *target = editor(*grid) ? static_cast<QWidget *>(editor(*grid)) : grid.get();
        QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier);
        // B's line is removed, the lines below move up and an empty row is added, keeping 3 rows;
        // the cursor goes to row 1's Item, whose editor shows C.
        QCOMPARE(columnTexts(*grid, 0), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QString()}));
        QCOMPARE(columnTexts(*grid, 2), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QString()}));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(editor(*grid)->text(), QStringLiteral("C"));
    }

    void numberColumnsAreRightAlignedAndTakeOnlyNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // "1a2.5x.5" keeps "12.55": letters and the second point are dropped; in de_DE "-1,5.2"
        // keeps "1,52", with the minus and the point dropped.
        QTest::newRow("point") << QStringLiteral("C") << QStringLiteral("1a2.5x.5") << QStringLiteral("12.55");
        QTest::newRow("comma") << QStringLiteral("de_DE") << QStringLiteral("-1,5.2") << QStringLiteral("1,52");
    }

    void numberColumnsAreRightAlignedAndTakeOnlyNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        // The default locale is set for the whole process, and it is set back to C at the end of
        // the test.
        QLocale::setDefault(QLocale(locale));
        auto grid = makeGrid();
        grid->goToCell(0, 2);
        QTest::keyClicks(editor(*grid), typed);
        QTEST(editor(*grid)->text(), "kept");
        QVERIFY(editor(*grid)->alignment() & Qt::AlignRight);
        QVERIFY(grid->item(1, 3)->textAlignment() & Qt::AlignRight);
        QVERIFY(grid->horizontalHeaderItem(2)->textAlignment() & Qt::AlignRight);
        QVERIFY(grid->item(1, 1)->textAlignment() & Qt::AlignLeft);
        grid->goToCell(0, 0);
        // Item is not a number column and takes any text, minus sign and letters included.
        QTest::keyClicks(editor(*grid), QStringLiteral("P-1a"));
        QCOMPARE(editor(*grid)->text(), QStringLiteral("P-1a"));
        QLocale::setDefault(QLocale::c());
    }

    // The cell being typed into does not look like the empty cells around it.
    void theOpenCellStandsOut()
    {
        auto grid = makeGrid();
        grid->goToCell(1, 0);
        const QImage shown = grid->viewport()->grab().toImage();
        const auto colourAt = [&](int row, int column) {
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            // Samples a pixel 6 pixels inside the cell's right edge at mid-height.
            return shown.pixelColor(cell.right() - 6, cell.center().y());
        };
        QVERIFY(colourAt(1, 0) != colourAt(2, 0));
    }

    // Letters that reach the grid while no cell is open (a scan after a
    // click on Description) never move the cursor onto another line.
    void typingNeverSearchesTheLines()
    {
        auto grid = makeGrid();
        fillLines(*grid, {QStringLiteral("LUBE"), QStringLiteral("BELL")});
        grid->setCellText(0, 1, QStringLiteral("Lube"));
        grid->setCellText(1, 1, QStringLiteral("Bell"));
        grid->goToCell(2, 1);
        // The keys go to the grid, since no editor is open on Description.
        QTest::keyClicks(grid.get(), QStringLiteral("LB"));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("LUBE"));
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("BELL"));
    }

    void ctrlTabLeavesTheGridAfterCompletingTheLine()
    {
        QWidget window;
        // The window owns both widgets, and Ctrl+Tab must move focus on to the line edit after the
        // grid.
        auto *grid = new TMFStringGrid(&window);
        grid->setColumnTitles({QStringLiteral("Item"), QStringLiteral("Quantity")});
        grid->setEditableColumns({0, 1});
        grid->setRowCount(2);
        auto *after = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int completions = 0;
        connect(grid, &TMFStringGrid::rowCompletionRequested, this, [&] { ++completions; });
        grid->goToCell(0, 0);
        QTest::keyClicks(editor(*grid), QStringLiteral("P1"));
        QTest::keyClick(editor(*grid), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(completions, 1);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("P1"));
        QVERIFY(after->hasFocus());
    }

    void clearCellsKeepsTheRows()
    {
        auto grid = makeGrid();
        grid->setCellText(1, 1, QStringLiteral("x"));
        // The cells are emptied but the 3 rows remain.
        grid->clearCells();
        QCOMPARE(grid->rowCount(), 3);
        QVERIFY(!grid->rowHasText(1));
    }
};

QTEST_MAIN(TestMFStringGrid)
#include "tst_mfstringgrid.moc"
