/*
 * Drives the Data Views screen, TfrmTables, through its own widgets against a demo store that init
 * makes afresh for each test and data row. TablesScreen owns the screen, shows it and adds helpers
 * that find children by object name and act as a user would. They choose a list entry or a table
 * page, type into grid cells, fill page controls and click header sections. Dialogs the screen
 * opens are answered from queues in the test environment. A file name or button answer must
 * therefore be enqueued before the trigger that asks for it, and the shown texts are read
 * afterwards. Tests then check the store's rows, the grid model and the messages.
 */
#include "DemoStore.h"
#include "ScreenDriver.h"

#include "app/Help.h"
#include "app/Passwords.h"
#include "config/Config.h"
#include "datamanager/DataViews.h"
#include "datamanager/TableModel.h"
#include "datamanager/fTables.h"
#include "store/fDM.h"
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include "datamanager/SearchDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A row each table takes from the data manager, and a field changed afterwards.
struct TableCase {
    // The table the case works on; both table tests look it up by this name, as a list entry and
    // as a page.
    QString table;
    // Field and value pairs entered in this order into a new row, all as text, with dates in ISO
    // form.
    QList<std::pair<QString, QString>> values;
    // The field changed after the row is stored; the new value must occur in no other row of that
    // field, since rowsWith must count exactly one.
    QString editedField;
    QString editedValue;
};

// Seventeen cases, one per table; the two tests that use them make each case a data row by its
// index.
QList<TableCase> tableCases()
{
    return {
        {u"CashCount"_s, {{u"CountDate"_s, u"2024-03-15"_s}, {u"X20"_s, u"4"_s}}, u"X100"_s, u"3"_s},
        {u"Customers"_s, {{u"FirstName"_s, u"Ada"_s}, {u"LastName"_s, u"Byrne"_s}}, u"City"_s, u"Elmtown"_s},
        {u"EmployeeHours"_s, {{u"EmployeeID"_s, u"E01"_s}, {u"WorkDate"_s, u"2024-03-15"_s}}, u"Hours"_s, u"7.5"_s},
        {u"Employees"_s, {{u"EmployeeID"_s, u"E09"_s}, {u"Name"_s, u"Kim"_s}}, u"Name"_s, u"Kim Lee"_s},
        {u"EndOfDay"_s, {{u"Date"_s, u"2024-03-15"_s}}, u"Visa"_s, u"12.5"_s},
        {u"Inventory"_s,
         {{u"StoreID"_s, u"S2"_s}, {u"SupplierID"_s, u"NORD"_s}, {u"ProductID"_s, u"LUBE"_s},
          {u"PurchaseDate"_s, u"2024-05-01"_s}},
         u"SellingPrice"_s, u"11.25"_s},
        {u"InventoryAmounts"_s,
         {{u"StoreID"_s, u"S2"_s}, {u"SupplierID"_s, u"NORD"_s}, {u"ProductID"_s, u"LUBE"_s},
          {u"PurchaseDate"_s, u"2024-05-01"_s}, {u"InventoryType"_s, u"0"_s}},
         u"Quantity"_s, u"5"_s},
        {u"InventoryTypes"_s, {{u"InventoryType"_s, u"7"_s}, {u"Description"_s, u"Loan"_s}}, u"Description"_s,
         u"Loaned"_s},
        {u"PaymentTypes"_s, {{u"ID"_s, u"9"_s}, {u"PaymentType"_s, u"Voucher"_s}}, u"PaymentType"_s,
         u"Gift voucher"_s},
        {u"Products"_s, {{u"ProductID"_s, u"BELL"_s}, {u"Description"_s, u"Bell"_s}}, u"Description"_s,
         u"Brass bell"_s},
        {u"Refunds"_s, {{u"Invoice"_s, u"2403000001"_s}, {u"Amount"_s, u"5"_s}}, u"Reason"_s, u"Broken"_s},
        {u"SaleItems"_s, {{u"Invoice"_s, u"2403000001"_s}, {u"ProductID"_s, u"LUBE"_s}}, u"Quantity"_s, u"2"_s},
        {u"Sales"_s, {{u"Invoice"_s, u"2403000001"_s}, {u"CustID"_s, u"1"_s}}, u"Notes"_s, u"Paid in full"_s},
        {u"Stores"_s, {{u"StoreID"_s, u"S3"_s}, {u"Name"_s, u"Third"_s}}, u"Name"_s, u"Third Street"_s},
        {u"Suppliers"_s, {{u"SupplierID"_s, u"BELLCO"_s}, {u"Name"_s, u"Bell"_s}}, u"Name"_s, u"Bell Co"_s},
        {u"Security"_s, {{u"LoginID"_s, u"kim"_s}, {u"UserName"_s, u"Kim"_s}}, u"Description"_s, u"Clerk"_s},
        {u"Users"_s, {{u"LoginID"_s, u"kim"_s}, {u"LastIn"_s, u"2024-03-15 10:00:00"_s}}, u"LastOut"_s,
         u"2024-03-15 18:00:00"_s},
    };
}

int entryOf(const QString &table)
{
    // Linear search over ListEntries by table name; the index found is the radio button position
    // that chooseEntry clicks.
    for (int entry = 0; entry < ListEntries().size(); ++entry) {
        if (ListEntries().at(entry).table == table)
            return entry;
    }
    // qFatal aborts the process, so no return value is needed after it.
    qFatal("no list entry for %s", qPrintable(table));
}

// The screen sits in a base class listed before ScreenDriver. Base classes are built in
// declaration order, so ScreenDriver receives a fully built screen.
struct MadeScreen {
    explicit MadeScreen(TDM &dm)
        : screen(dm)
    {
    }
    TfrmTables screen;
};

// The data manager as the control panel shows it.
class TablesScreen : public MadeScreen, public ScreenDriver
{
public:
    explicit TablesScreen(TDM &dm)
        : MadeScreen(dm)
        , ScreenDriver(screen)
    {
        // Shown so that visibility checks, such as the one cellEditor makes, see open editors.
        screen.show();
    }

    QTableView *grid() const { return child<QTableView>(u"DBGrid1"_s); }
    // qobject_cast gives null when the grid shows a model of another type.
    TTableModel *gridTable() const { return qobject_cast<TTableModel *>(grid()->model()); }
    QTabWidget *pages() const { return child<QTabWidget>(u"PageControl1"_s); }

    // Clicking the button goes through the same signal as a user's click.
    void chooseEntry(int entry) const { child<TRadioGroup>(u"RadioGroup1"_s)->buttons().at(entry)->click(); }

    // Pages are found by the object name "tab" plus the table name.
    void choosePage(const QString &table) const { pages()->setCurrentWidget(child(u"tab"_s + table)); }

    // The editor open in the grid.
    QWidget *cellEditor() const
    {
        // An open delegate editor is a visible child of the viewport that has a user property, the
        // property that holds its value.
        for (QWidget *editor : grid()->viewport()->findChildren<QWidget *>()) {
            if (editor->isVisible() && editor->metaObject()->userProperty().isValid())
                return editor;
        }
        // qFatal aborts the run when edit() opened no editor.
        qFatal("no cell editor open");
    }

    // Types into a cell of the current row as a user does; Enter ends the row.
    void typeInCell(const QString &field, const QString &value, Qt::Key key = Qt::Key_Tab) const
    {
        // The cell lies on the grid's current row, in the column fieldIndex gives for the field
        // name.
        const QModelIndex cell = grid()->model()->index(grid()->currentIndex().row(), gridTable()->fieldIndex(field));
        grid()->setCurrentIndex(cell);
        // Making the cell current before edit() keeps the key press below acting on this row.
        grid()->edit(cell);
        QWidget *editor = cellEditor();
        // Writing the user property sets the value whatever kind of editor opened, such as the
        // text of a line edit.
        editor->setProperty(editor->metaObject()->userProperty().name(), value);
        // Tab moves on within the row; Return ends the row, which the tests use to store it.
        QTest::keyClick(editor, key);
        // Enter ends the cell after the editor has seen the key.
        QCoreApplication::processEvents();
    }

    void closeOpenEditor() const
    {
        // Tabs out of every open editor, such as the one InsertRecord1 opens on the new row, so
        // that typeInCell can open its own.
        for (QWidget *editor : grid()->viewport()->findChildren<QWidget *>()) {
            if (editor->isVisible() && editor->metaObject()->userProperty().isValid())
                QTest::keyClick(editor, Qt::Key_Tab);
        }
    }

    // Puts a value into a control of a table page, whatever its kind.
    void setControl(const QString &table, const QString &field, const QString &value) const
    {
        // Controls are named "DB" plus table plus field, for example DBCustomersGender.
        QWidget *control = child(u"DB"_s + table + field);
        // Dates come in ISO form, such as "2024-03-15".
        if (auto *picker = qobject_cast<QDateEdit *>(control))
            picker->setDate(QDate::fromString(value, Qt::ISODate));
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setChecked(value == u"1"_s);
        else if (auto *list = qobject_cast<QComboBox *>(control))
            list->setCurrentText(value);
        else if (auto *group = qobject_cast<TRadioGroup *>(control))
            group->setItemIndex(value.toInt());
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->setPlainText(value);
        else
            child<QLineEdit>(u"DB"_s + table + field)->setText(value);
    }

    void clickIndicator(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QHeaderView *indicators = grid()->verticalHeader();
        // The point lies halfway across the header and four pixels below the top of the row's
        // section, inside it for any row taller than four pixels.
        const QPoint at(indicators->width() / 2, indicators->sectionViewportPosition(row) + 4);
        // Passing ShiftModifier gives the range ticks that the shift-click tests check.
        QTest::mouseClick(indicators->viewport(), Qt::LeftButton, modifiers, at);
    }

    void clickTitle(const QString &field) const
    {
        QHeaderView *titles = grid()->horizontalHeader();
        const int column = gridTable()->fieldIndex(field);
        // Four pixels right of the column's left edge, halfway down the header.
        const QPoint at(titles->sectionViewportPosition(column) + 4, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QStringList gridColumn(const QString &field) const
    {
        QStringList values;
        // Reads only the rows the model holds so far, not rows still to be fetched.
        for (int row = 0; row < gridTable()->rowCount(); ++row)
            values.append(gridTable()->data(gridTable()->index(row, gridTable()->fieldIndex(field))).toString());
        return values;
    }

    QList<int> tickedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < gridTable()->rowCount(); ++row) {
            // rowTicked reports the model's tick state per row, as set by clicks on the row
            // indicators.
            if (gridTable()->rowTicked(row))
                rows.append(row);
        }
        return rows;
    }
};

} // namespace

class TestFrmTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoStore> store;

    // Counts the rows whose field equals the value; the names are double-quoted into the statement
    // and the value is bound as a parameter.
    int rowsWith(const QString &table, const QString &field, const QString &value)
    {
        return store->scalar(u"SELECT count(*) FROM \""_s + table + u"\" WHERE \""_s + field + u"\" = ?"_s, {value})
            .toInt();
    }

    // Texts of the dialogs shown so far in this test.
    QStringList shownTexts() const { return store->env().dialogs().shownTexts(); }

    // Writes an SQL file, which the next file dialog picks.
    void offerSqlFile(const QString &name, const QByteArray &statement)
    {
        const QString file = store->env().root() + name;
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(statement);
        // Closing flushes the statement to disk before the screen reads the file.
        text.close();
        // The next file dialog the screen opens returns this path.
        store->env().dialogs().files.enqueue(file);
    }

private slots:
    // QTest calls init before each test function and each data row, so every test starts from a
    // new demo store.
    void init() { store = std::make_unique<DemoStore>(); }
    // Destroys the store after each test so that nothing carries over.
    void cleanup() { store.reset(); }

    void opensOnTheListShowingCashCount()
    {
        TablesScreen tables(store->dm());
        QCOMPARE(tables.screen.windowTitle(), u"Data Views"_s);
        const auto *list = tables.child<TRadioGroup>(u"RadioGroup1"_s);
        QCOMPARE(list->title(), u"Select Data to View"_s);
        // Eighteen items: seventeen tables and the SQL File entry last.
        QCOMPARE(list->items().size(), 18);
        QCOMPARE(list->items().last(), u"SQL File"_s);
        QCOMPARE(list->itemIndex(), 0);
        QCOMPARE(tables.gridTable()->tableName(), u"CashCount"_s);
        // On opening, the navigator works on the same data set as the list grid.
        QCOMPARE(tables.screen.navigatorDataSet(), tables.screen.listDataSet());
        // Eighteen pages: List at index 0 and one per table.
        QCOMPARE(tables.pages()->count(), 18);
        QCOMPARE(tables.pages()->tabText(0), u"List"_s);
        QVERIFY(tables.child<QStatusBar>(u"StatusBar1"_s)->currentMessage().isEmpty());
        for (const char *button : {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbPost",
                                   "nbCancel", "nbRefresh"})
            QVERIFY(tables.child<QAction>(QString::fromLatin1(button))->isEnabled());
    }

    void menusHoldEveryCommandWithTheOnesStillToComeSwitchedOff_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("enabled");
        // An empty key sequence stands for an item with no shortcut.
        const QKeySequence none;
        QTest::newRow("export") << u"ExporttoCSV1"_s << u"&Export to CSV"_s << none << true;
        QTest::newRow("import") << u"ImportCSVFile1"_s << u"I&mport CSV File"_s << none << true;
        QTest::newRow("new sql") << u"NewSQLFile1"_s << u"&New SQL File"_s << none << true;
        QTest::newRow("edit sql") << u"EditSQLFile1"_s << u"E&dit SQL File"_s << none << true;
        QTest::newRow("open sql") << u"ViewSQL1"_s << u"&Open SQL File"_s << none << true;
        QTest::newRow("re-index") << u"Repair1"_s << u"&Re-index Table"_s << none << true;
        QTest::newRow("close") << u"Close1"_s << u"&Close"_s << none << true;
        QTest::newRow("find") << u"Find1"_s << u"&Find"_s << none << true;
        QTest::newRow("replace") << u"Replace1"_s << u"&Replace"_s << none << true;
        QTest::newRow("insert") << u"InsertRecord1"_s << u"&Insert Record"_s << QKeySequence(u"Ctrl+I"_s) << true;
        QTest::newRow("delete selected")
            << u"DeleteRecord1"_s << u"&Delete Selected Records"_s << QKeySequence(u"Ctrl+D"_s) << true;
        QTest::newRow("delete all") << u"DeleteAllRecords1"_s << u"Delete &All Records"_s << none << true;
        QTest::newRow("backup") << u"Backup1"_s << u"&Backup Data"_s << none << true;
        QTest::newRow("restore") << u"RestoreData1"_s << u"&Restore Data"_s << none << true;
        // The sync item keeps its Alt+S shortcut but is disabled.
        QTest::newRow("sync without a server link") << u"SyncronizewithServer1"_s << u"&Syncronize with Server"_s
                              << QKeySequence(u"Alt+S"_s) << false;
        QTest::newRow("help") << u"DataViews1"_s << u"&Data Views"_s << none << true;
        QTest::newRow("manual") << u"DBEngineManual1"_s << u"DB &Engine Manual"_s << none << true;
    }

    void menusHoldEveryCommandWithTheOnesStillToComeSwitchedOff()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        QFETCH(bool, enabled);
        TablesScreen tables(store->dm());
        const auto *action = tables.child<QAction>(item);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), key);
        QCOMPARE(action->isEnabled(), enabled);
    }

    void everyListEntryShowsEditsAndStoresARow_data()
    {
        QTest::addColumn<int>("caseIndex");
        const QList<TableCase> cases = tableCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].table)) << i;
    }

    void everyListEntryShowsEditsAndStoresARow()
    {
        QFETCH(int, caseIndex);
        const TableCase tableCase = tableCases().at(caseIndex);
        // The count is taken before the screen opens; the grid must first show exactly that many
        // rows.
        const int before = store->count(tableCase.table);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(tableCase.table));
        QCOMPARE(tables.gridTable()->tableName(), tableCase.table);
        QCOMPARE(tables.gridTable()->rowCount(), before);

        // InsertRecord1 adds a row to the grid and opens an editor on it, which closeOpenEditor
        // shuts before typing starts.
        tables.trigger(u"InsertRecord1"_s);
        tables.closeOpenEditor();
        for (const auto &[field, value] : tableCase.values)
            tables.typeInCell(field, value, field == tableCase.values.last().first ? Qt::Key_Return : Qt::Key_Tab);
        // No dialog may have been shown; on failure the message lists the texts that were.
        QVERIFY2(store->env().dialogs().shown.isEmpty(), qPrintable(shownTexts().join(u'\n')));
        QCOMPARE(store->count(tableCase.table), before + 1);

        // Return on the edited cell stores the change on the same row. The count stays at before +
        // 1, and exactly one row carries the new value.
        tables.typeInCell(tableCase.editedField, tableCase.editedValue, Qt::Key_Return);
        QVERIFY2(store->env().dialogs().shown.isEmpty(), qPrintable(shownTexts().join(u'\n')));
        QCOMPARE(rowsWith(tableCase.table, tableCase.editedField, tableCase.editedValue), 1);
        QCOMPARE(store->count(tableCase.table), before + 1);
    }

    void everyTablePageShowsEditsAndStoresARow_data() { everyListEntryShowsEditsAndStoresARow_data(); }

    void everyTablePageShowsEditsAndStoresARow()
    {
        QFETCH(int, caseIndex);
        const TableCase tableCase = tableCases().at(caseIndex);
        const int before = store->count(tableCase.table);
        TablesScreen tables(store->dm());
        // Choosing a page binds the navigator to that table while the list grid stays on
        // CashCount, the entry it opened on.
        tables.choosePage(tableCase.table);
        QCOMPARE(tables.pages()->tabText(tables.pages()->currentIndex()), PageOfTable(tableCase.table)->caption);
        QCOMPARE(qobject_cast<TTableModel *>(tables.screen.navigatorDataSet())->tableName(), tableCase.table);
        QCOMPARE(tables.gridTable()->tableName(), u"CashCount"_s);

        // nbInsert starts a new record on the page's table, and nbPost stores the controls set in
        // between.
        tables.trigger(u"nbInsert"_s);
        for (const auto &[field, value] : tableCase.values)
            tables.setControl(tableCase.table, field, value);
        tables.trigger(u"nbPost"_s);
        QVERIFY2(store->env().dialogs().shown.isEmpty(), qPrintable(shownTexts().join(u'\n')));
        QCOMPARE(store->count(tableCase.table), before + 1);

        // The edit goes into the record just posted; the count shows no second row was added.
        tables.setControl(tableCase.table, tableCase.editedField, tableCase.editedValue);
        tables.trigger(u"nbPost"_s);
        QVERIFY2(store->env().dialogs().shown.isEmpty(), qPrintable(shownTexts().join(u'\n')));
        QCOMPARE(rowsWith(tableCase.table, tableCase.editedField, tableCase.editedValue), 1);
        QCOMPARE(store->count(tableCase.table), before + 1);
    }

    void pagesBindEveryControlOfTheirTable()
    {
        TablesScreen tables(store->dm());
        for (const TablePage &page : TablePages()) {
            // Each page has its own mapper, named "mapper" plus the table.
            const auto *mapper = tables.child<QDataWidgetMapper>(u"mapper"_s + page.table);
            for (const FieldControl &control : page.controls) {
                QWidget *box = tables.child(u"DB"_s + page.table + control.field);
                // Every control must be mapped, and the header of its section must be the
                // control's field name, so a control bound to another column fails here.
                QVERIFY2(mapper->mappedSection(box) >= 0, qPrintable(page.table + u'.' + control.field));
                QCOMPARE(mapper->model()->headerData(mapper->mappedSection(box), Qt::Horizontal).toString(),
                         control.field);
            }
        }
    }

    void lookupsListTheRowsOfTheirTable()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"InventoryAmounts"_s);
        const auto *products = tables.child<QComboBox>(u"DBInventoryAmountsProductID"_s);
        // Nine product rows, with two columns each.
        QCOMPARE(products->count(), 9);
        QCOMPARE(products->model()->columnCount(), 2);
        // The combo shows the product of the page's first record, the first row in StoreID,
        // SupplierID, ProductID, PurchaseDate, InventoryType order.
        QCOMPARE(products->currentText(), store->scalar(u"SELECT ProductID FROM InventoryAmounts ORDER BY StoreID, "
                                                        u"SupplierID, ProductID, PurchaseDate, InventoryType"_s)
                                              .toString());
        QCOMPARE(tables.child<QComboBox>(u"DBInventoryAmountsInventoryType"_s)->count(),
                 store->count(u"InventoryTypes"_s));
    }

    void theGenderGroupStoresTheNumberTheOtherScreensRead()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"Customers"_s);
        auto *gender = tables.child<TRadioGroup>(u"DBCustomersGender"_s);
        // Female is item 0 and Male item 1, the numbers stored in Gender.
        QCOMPARE(gender->items(), (QStringList{u"Female"_s, u"Male"_s}));
        QCOMPARE(gender->itemIndex(), 0);
        tables.trigger(u"nbNext"_s);
        QCOMPARE(gender->itemIndex(), 1);
        // The second customer is switched from Male to Female and posted, so Gender of CustID 2
        // becomes 0.
        gender->buttons().at(0)->click();
        tables.trigger(u"nbPost"_s);
        QCOMPARE(store->scalar(u"SELECT Gender FROM Customers WHERE CustID = 2"_s).toInt(), 0);
        // A NULL gender, set behind the screen, shows as no item chosen, index -1.
        store->exec(u"UPDATE Customers SET Gender = NULL WHERE CustID = 3"_s);
        tables.trigger(u"nbRefresh"_s);
        tables.trigger(u"nbLast"_s);
        QCOMPARE(gender->itemIndex(), -1);
        tables.trigger(u"nbFirst"_s);
        // Moving away from the NULL record writes nothing back, so Gender stays NULL.
        QVERIFY(store->scalar(u"SELECT Gender FROM Customers WHERE CustID = 3"_s).isNull());
    }

    void passingOverRecordsChangesNothing()
    {
        store->addSales(1, 2, false);
        TablesScreen tables(store->dm());
        tables.choosePage(u"Sales"_s);
        // Moving next and back, then posting an unchanged record, must leave every Sales row with
        // Modified at 0.
        tables.trigger(u"nbNext"_s);
        tables.trigger(u"nbFirst"_s);
        tables.trigger(u"nbPost"_s);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Sales WHERE Modified <> 0"_s).toInt(), 0);
    }

    void theSecurityPageNeverShowsAPasswordAndHashesANewOne()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"Security"_s);
        auto *password = tables.child<QLineEdit>(u"DBSecurityPassword"_s);
        // The stored hash never reaches the control, which shows "(set)", masked.
        QCOMPARE(password->text(), u"(set)"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        const QString stored = store->scalar(u"SELECT Password FROM Security"_s).toString();
        tables.setControl(u"Security"_s, u"Description"_s, u"Owner"_s);
        tables.trigger(u"nbPost"_s);
        // Posting another field leaves the stored password as it was; "(set)" is not written back.
        QCOMPARE(store->scalar(u"SELECT Password FROM Security"_s).toString(), stored);
        QCOMPARE(store->scalar(u"SELECT Description FROM Security"_s).toString(), u"Owner"_s);
        // A typed password is stored as a hash that PasswordMatches accepts for the same text.
        tables.setControl(u"Security"_s, u"Password"_s, u"harbour12"_s);
        tables.trigger(u"nbPost"_s);
        const QString changed = store->scalar(u"SELECT Password FROM Security"_s).toString();
        QVERIFY(IsPasswordHash(changed));
        QVERIFY(PasswordMatches(changed, u"harbour12"_s));
        QCOMPARE(password->text(), u"(set)"_s);
    }

    void aRefusedPostShowsTheEngineMessageAndKeepsTheRecordForCorrection()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"Employees"_s);
        tables.trigger(u"nbInsert"_s);
        tables.setControl(u"Employees"_s, u"EmployeeID"_s, u"E01"_s);
        tables.setControl(u"Employees"_s, u"Name"_s, u"Twin"_s);
        // E01 already exists, so the post is refused with one dialog that carries the engine's
        // error number.
        tables.trigger(u"nbPost"_s);
        QCOMPARE(store->env().dialogs().shown.size(), 1);
        QVERIFY2(store->env().dialogs().lastText().startsWith(u"Database Engine Error # 9729"_s),
                 qPrintable(store->env().dialogs().lastText()));
        // The refused record stays in the controls with its typed name, so only the ID needs
        // changing.
        QCOMPARE(tables.text(u"DBEmployeesName"_s), u"Twin"_s);
        tables.setControl(u"Employees"_s, u"EmployeeID"_s, u"E07"_s);
        tables.trigger(u"nbPost"_s);
        QCOMPARE(rowsWith(u"Employees"_s, u"EmployeeID"_s, u"E07"_s), 1);
        // The demo's two employees plus E07.
        QCOMPARE(store->count(u"Employees"_s), 3);
    }

    void anEmptyNewRowIsDroppedWhenTheFocusLeavesTheGrid()
    {
        TablesScreen tables(store->dm());
        // The window must be active for focus changes to reach the grid.
        QApplication::setActiveWindow(&tables.screen);
        QVERIFY(QTest::qWaitForWindowActive(&tables.screen));
        tables.chooseEntry(entryOf(u"Stores"_s));
        tables.trigger(u"InsertRecord1"_s);
        // Two stores plus the new, empty row.
        QCOMPARE(tables.gridTable()->rowCount(), 3);
        tables.closeOpenEditor();
        // Closing the editor alone keeps the empty row.
        QCOMPARE(tables.gridTable()->rowCount(), 3);
        tables.child<TRadioGroup>(u"RadioGroup1"_s)->buttons().first()->setFocus();
        // Focus leaving the grid drops the row; QTRY_COMPARE waits, as the drop happens on a later
        // event.
        QTRY_COMPARE(tables.gridTable()->rowCount(), 2);
        QCOMPARE(store->count(u"Stores"_s), 2);
    }

    void theNavigatorDeletesTheRecordOfItsPageAfterAsking()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"Suppliers"_s);
        tables.trigger(u"nbNext"_s);
        // After nbNext the second supplier, PEAK, is current.
        QCOMPARE(tables.text(u"DBSuppliersSupplierID"_s), u"PEAK"_s);
        // The answer is queued before the trigger, since the question is asked during it.
        store->env().dialogs().answers.enqueue(Dialogs::Ok);
        tables.trigger(u"nbDelete"_s);
        QCOMPARE(shownTexts(), QStringList{u"Delete record?"_s});
        QCOMPARE(rowsWith(u"Suppliers"_s, u"SupplierID"_s, u"PEAK"_s), 0);
        // After the delete the remaining supplier, NORD, is current; a second delete empties the
        // table and the controls.
        QCOMPARE(tables.text(u"DBSuppliersSupplierID"_s), u"NORD"_s);
        store->env().dialogs().answers.enqueue(Dialogs::Ok);
        tables.trigger(u"nbDelete"_s);
        QCOMPARE(store->count(u"Suppliers"_s), 0);
        QVERIFY(tables.text(u"DBSuppliersSupplierID"_s).isEmpty());
    }

    void theGridsDeleteKeyAsksBeforeDeletingItsRecord_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("ok") << int(Dialogs::Ok) << 1;
        QTest::newRow("cancel") << int(Dialogs::Cancel) << 2;
    }

    void theGridsDeleteKeyAsksBeforeDeletingItsRecord()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Employees"_s));
        // Row 1 is made current; E01 survives either answer, so the row deleted on Ok is the other
        // one.
        tables.grid()->setCurrentIndex(tables.gridTable()->index(1, 0));
        store->env().dialogs().answers.enqueue(Dialogs::Button(answer));
        // The shortcut's signal is emitted directly rather than sending a Delete key press.
        emit tables.child<QShortcut>(u"DBGrid1DeleteKey"_s)->activated();
        QCOMPARE(shownTexts(), QStringList{u"Delete record?"_s});
        QCOMPARE(store->count(u"Employees"_s), left);
        QCOMPARE(rowsWith(u"Employees"_s, u"EmployeeID"_s, u"E01"_s), 1);
    }

    void deleteSelectedWithNothingSelectedOnlySaysHowToSelect()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Products"_s));
        tables.trigger(u"DeleteRecord1"_s);
        // The message text is compared exactly as the screen writes it.
        QCOMPARE(shownTexts(), QStringList{u"No records are selected. Select records by checking to box to the "
                                           u"left of the desired records."_s});
        // Nothing is deleted, and the demo's nine products stay.
        QCOMPARE(store->count(u"Products"_s), 9);
    }

    void deleteSelectedAsksAndDeletesTheTickedRows_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("ok") << int(Dialogs::Ok) << 7;
        QTest::newRow("cancel") << int(Dialogs::Cancel) << 9;
    }

    void deleteSelectedAsksAndDeletesTheTickedRows()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Products"_s));
        tables.clickIndicator(2);
        tables.clickIndicator(5);
        tables.clickIndicator(6);
        // A second click on row 6 unticks it, leaving rows 2 and 5.
        tables.clickIndicator(6);
        QCOMPARE(tables.tickedRows(), (QList<int>{2, 5}));
        store->env().dialogs().answers.enqueue(Dialogs::Button(answer));
        tables.trigger(u"DeleteRecord1"_s);
        QCOMPARE(shownTexts(), QStringList{u"Delete selected records?"_s});
        // Ok deletes the two ticked rows, 9 - 2 = 7, and Cancel keeps all nine; the grid matches
        // the store either way.
        QCOMPARE(store->count(u"Products"_s), left);
        QCOMPARE(tables.gridTable()->rowCount(), left);
    }

    void deleteAllOnATablePageNamesThePageAndEmptiesItsTable()
    {
        TablesScreen tables(store->dm());
        tables.choosePage(u"Products"_s);
        store->env().dialogs().answers.enqueue(Dialogs::Ok);
        tables.trigger(u"DeleteAllRecords1"_s);
        // The question names the page's table, while the list stays on CashCount.
        QCOMPARE(shownTexts(), QStringList{u"Delete all records in the Products table?"_s});
        QCOMPARE(store->count(u"Products"_s), 0);
        QCOMPARE(tables.gridTable()->tableName(), u"CashCount"_s);
        // Emptying Products leaves the fourteen Inventory rows in place.
        QCOMPARE(store->count(u"Inventory"_s), 14);
        QVERIFY(tables.child<QLineEdit>(u"DBProductsProductID"_s)->text().isEmpty());
    }

    void deleteAllOnTheListNamesTheEntryAndCancelKeepsEverything()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"InventoryAmounts"_s));
        store->env().dialogs().answers.enqueue(Dialogs::Cancel);
        tables.trigger(u"DeleteAllRecords1"_s);
        // The question uses the entry's caption, "Inventory Amounts", not the table name.
        QCOMPARE(shownTexts(), QStringList{u"Delete all records in the Inventory Amounts table?"_s});
        QCOMPARE(store->count(u"InventoryAmounts"_s), 14);
    }

    void deleteAllSaysHowManyRowsHaveNotReachedTheServer_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("question");
        QTest::newRow("sales") << u"Sales"_s
                               << u"Delete all records in the Sales table?\n\n2 of them have not been sent to the "
                                  u"server yet."_s;
        QTest::newRow("items") << u"SaleItems"_s
                               << u"Delete all records in the Sale Items table?\n\n2 of them have not been sent to "
                                  u"the server yet."_s;
        QTest::newRow("customers") << u"Customers"_s << u"Delete all records in the Customers table?"_s;
    }

    void deleteAllSaysHowManyRowsHaveNotReachedTheServer()
    {
        QFETCH(QString, table);
        QFETCH(QString, question);
        // Three sales are added; the two added with true are the ones the question counts as not
        // sent, for Sales and SaleItems alike. Customers gets no such line.
        store->addSales(1, 2, true);
        store->addSales(3, 1, false);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(table));
        store->env().dialogs().answers.enqueue(Dialogs::Cancel);
        tables.trigger(u"DeleteAllRecords1"_s);
        QCOMPARE(shownTexts(), QStringList{question});
    }

    // The list's table into a CSV file and back: the rows as they were.
    void aTableGoesOutToCsvAndBackIn()
    {
        // The export gives the file a capital ".CSV" extension, and this is the name checked.
        const QString file = store->env().root() + u"Suppliers.CSV"_s;
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Suppliers"_s));
        // Typed without an extension, the name gets the CSV one.
        store->env().dialogs().files.enqueue(store->env().root() + u"Suppliers"_s);
        tables.trigger(u"ExporttoCSV1"_s);
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray csv = exported.readAll();
        const int suppliers = store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt();
        // Every line ends in CR LF, so counting the pairs gives the rows as long as no supplier
        // value holds a line break.
        QCOMPARE(csv.count("\r\n"), suppliers);
        // scalar runs the DELETE; its result is ignored.
        store->scalar(u"DELETE FROM Suppliers"_s);
        store->env().dialogs().files.enqueue(file);
        // Yes to the question imports for real; No only checks the file, as the next test shows.
        store->env().dialogs().answers.enqueue(Dialogs::Yes);
        tables.trigger(u"ImportCSVFile1"_s);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt(), suppliers);
        // The grid shows every imported row again.
        QCOMPARE(tables.gridTable()->rowCount(), suppliers);
    }

    void anImportThatFailsKeepsTheTableAndSaysWhy()
    {
        const QString file = store->env().root() + u"bad.csv"_s;
        QFile bad(file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The second line holds one value for the two fields of Suppliers.
        bad.write("\"X1\",\"One\"\r\n\"X2\"\r\n");
        bad.close();
        const int suppliers = store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt();
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Suppliers"_s));
        store->env().dialogs().files.enqueue(file);
        store->env().dialogs().answers.enqueue(Dialogs::Yes);
        tables.trigger(u"ImportCSVFile1"_s);
        QCOMPARE(shownTexts().last(), u"Line 2: 1 values for the 2 fields of Suppliers"_s);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt(), suppliers);
        // Checked only, the file is read whole and nothing is imported.
        store->env().dialogs().files.enqueue(file);
        store->env().dialogs().answers.enqueue(Dialogs::No);
        tables.trigger(u"ImportCSVFile1"_s);
        // Checking reports how many lines would import, here 1, then each failing line.
        QCOMPARE(shownTexts().last(),
                 u"1 records can be imported; these lines cannot:\nLine 2: 1 values for the 2 fields of Suppliers"_s);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt(), suppliers);
    }

    void importIsRefusedForAnSqlFileAndAMissingFile()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(SqlFileEntry);
        // Choosing the SQL file entry opens a file dialog, so the shown list is cleared to leave
        // only the import's message.
        store->env().dialogs().shown.clear();
        tables.trigger(u"ImportCSVFile1"_s);
        QCOMPARE(shownTexts(), QStringList{u"Cannot import into a Query"_s});
        tables.chooseEntry(entryOf(u"Suppliers"_s));
        const QString missing = store->env().root() + u"gone.csv"_s;
        store->env().dialogs().files.enqueue(missing);
        tables.trigger(u"ImportCSVFile1"_s);
        QCOMPARE(shownTexts().last(), missing + u" does not exist."_s);
    }

    void reindexBackupAndRestoreSayWhatTheyDid()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Products"_s));
        tables.trigger(u"Repair1"_s);
        // Re-indexing a table reports that nothing was needed; for an SQL file it is refused.
        QCOMPARE(shownTexts().last(), u"Table requires no re-indexing."_s);
        tables.chooseEntry(SqlFileEntry);
        tables.trigger(u"Repair1"_s);
        QCOMPARE(shownTexts().last(), u"Cannot re-index this dataset"_s);
        tables.chooseEntry(entryOf(u"Suppliers"_s));
        tables.trigger(u"Backup1"_s);
        QVERIFY2(shownTexts().last().startsWith(u"Data backup up to "_s), qPrintable(shownTexts().last()));
        // The archive path follows the 18 characters of "Data backup up to ", and the last
        // character of the message is dropped.
        const QString archive = shownTexts().last().mid(18).chopped(1);
        const int suppliers = store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt();
        store->scalar(u"DELETE FROM Suppliers"_s);
        store->env().dialogs().files.enqueue(archive);
        // Restoring asks first and Yes is queued for it; the restored Suppliers rows then show in
        // the grid.
        store->env().dialogs().answers.enqueue(Dialogs::Yes);
        tables.trigger(u"RestoreData1"_s);
        QCOMPARE(shownTexts().last(), u"Data restored."_s);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Suppliers"_s).toInt(), suppliers);
        QCOMPARE(tables.gridTable()->rowCount(), suppliers);
    }

    // The list reads a screen of rows at first and more as the grid scrolls to its end.
    void theGridReadsMoreRowsAsItScrolls()
    {
        // Ten rows more than two batches, so one scroll to the end reads exactly one more batch.
        store->addSales(1, TTableModel::FirstRows + TTableModel::MoreRows + 10, false);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Sales"_s));
        QCOMPARE(tables.gridTable()->rowCount(), TTableModel::FirstRows);
        QScrollBar *bar = tables.grid()->verticalScrollBar();
        // Scrolling to the maximum makes the view ask the model for more rows; QTRY_COMPARE waits
        // for the fetch.
        bar->setValue(bar->maximum());
        // FirstRows + MoreRows, not all rows: ten stay unread.
        QTRY_COMPARE(tables.gridTable()->rowCount(), TTableModel::FirstRows + TTableModel::MoreRows);
    }

    // The list reads a screen of rows at first; the commands that go over
    // the table work all the same, on the rows not read yet too.
    void commandsReachRowsTheListHasNotReadYet()
    {
        store->addSales(1, TTableModel::FirstRows + 2 * TTableModel::MoreRows, false);
        // The last invoice is 2403 plus the row count padded with zeros to six digits; with 300
        // rows it would read 2403000300.
        const QString last = u"2403%1"_s.arg(TTableModel::FirstRows + 2 * TTableModel::MoreRows, 6, 10, QChar(u'0'));
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Sales"_s));
        // Rows past the first batch are still unread when the commands run.
        QVERIFY(tables.gridTable()->canFetchMore());
        tables.trigger(u"Repair1"_s);
        QCOMPARE(shownTexts().last(), u"Table requires no re-indexing."_s);
        tables.trigger(u"Backup1"_s);
        QVERIFY2(shownTexts().last().startsWith(u"Data backup up to "_s), qPrintable(shownTexts().last()));

        // Find searches the column of the current cell, here Invoice.
        tables.grid()->setCurrentIndex(tables.gridTable()->index(0, tables.gridTable()->fieldIndex(u"Invoice"_s)));
        tables.trigger(u"Find1"_s);
        auto *find = tables.screen.findChild<TFindDialog *>(u"FindDialog1"_s);
        find->findChild<QLineEdit *>(u"edtFind"_s)->setText(last);
        emit find->find();
        QCOMPARE(tables.grid()->currentIndex().data().toString(), last);
        // The match lies past the rows of the first two batches, so the find had to reach rows the
        // list had not read when it began.
        QVERIFY(tables.grid()->currentIndex().row() >= TTableModel::FirstRows + TTableModel::MoreRows);
    }

    // An SQL file's rows not read yet keep no statement open that would
    // stop a backup.
    void aBackupWaitsForNoRowsOfAnSqlFile()
    {
        store->addSales(1, 300, false);
        offerSqlFile(u"sales.sql"_s, "SELECT * FROM Sales");
        TablesScreen tables(store->dm());
        tables.chooseEntry(SqlFileEntry);
        // Rows of the SQL file are still unread when the backup starts.
        QVERIFY(qobject_cast<QSqlQueryModel *>(tables.screen.listDataSet())->canFetchMore());
        tables.trigger(u"Backup1"_s);
        QVERIFY2(shownTexts().last().startsWith(u"Data backup up to "_s), qPrintable(shownTexts().last()));
        // After the backup the model holds every Sales row, so the pending rows were read in.
        QCOMPARE(tables.screen.listDataSet()->rowCount(), store->scalar(u"SELECT count(*) FROM Sales"_s).toInt());
    }

    // Find and replace walk the grid's selected column only, one occurrence
    // per record.
    void findAndReplaceWorkOnTheSelectedColumn()
    {
        // ZZ1 goes in as SupplierID, so a search on the Name column cannot find it.
        store->scalar(u"INSERT INTO Suppliers (SupplierID, Name) VALUES ('ZZ1', 'aaaa')"_s);
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Suppliers"_s));
        const int nameColumn = tables.gridTable()->record().indexOf(u"Name"_s);
        // The current cell chooses the column that find and replace work on.
        tables.grid()->setCurrentIndex(tables.gridTable()->index(0, nameColumn));
        tables.trigger(u"Find1"_s);
        auto *find = tables.screen.findChild<TFindDialog *>(u"FindDialog1"_s);
        QVERIFY(find->isVisible());
        find->findChild<QLineEdit *>(u"edtFind"_s)->setText(u"ZZ1"_s);
        emit find->find();
        QCOMPARE(shownTexts(), QStringList{u"No matches found"_s});
        tables.trigger(u"Replace1"_s);
        auto *replace = tables.screen.findChild<TReplaceDialog *>(u"ReplaceDialog1"_s);
        replace->findChild<QLineEdit *>(u"edtFind"_s)->setText(u"AA"_s);
        replace->findChild<QLineEdit *>(u"edtReplace"_s)->setText(u"b"_s);
        // Without match case AA matches aa, and only the first occurrence in the record is
        // replaced, so aaaa becomes baa.
        emit replace->replaceAll();
        QCOMPARE(store->scalar(u"SELECT Name FROM Suppliers WHERE SupplierID = 'ZZ1'"_s).toString(), u"baa"_s);

        // With match case on, BAA is not baa; with it off, the record is found.
        tables.trigger(u"Find1"_s);
        find->findChild<QLineEdit *>(u"edtFind"_s)->setText(u"BAA"_s);
        // With match case on, BAA does not match baa, and one no-match message is added.
        find->findChild<QCheckBox *>(u"chkMatchCase"_s)->setChecked(true);
        const qsizetype told = shownTexts().size();
        emit find->find();
        QCOMPARE(shownTexts().size(), told + 1);
        tables.trigger(u"Find1"_s);
        find->findChild<QCheckBox *>(u"chkMatchCase"_s)->setChecked(false);
        emit find->find();
        // With it off the record is found, no message is added and the current row is ZZ1's.
        QCOMPARE(shownTexts().size(), told + 1);
        QCOMPARE(tables.gridTable()->index(tables.grid()->currentIndex().row(), 0).data().toString(), u"ZZ1"_s);
    }

    void aCancelledSqlFileLeavesThePreviousRows()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Customers"_s));
        tables.chooseEntry(SqlFileEntry);
        // With no file queued, the open dialog is shown and returns nothing; it is the only dialog
        // of the test.
        QCOMPARE(store->env().dialogs().shown.size(), 1);
        QCOMPARE(store->env().dialogs().shown.first().type, FakeDialogs::Shown::Type::OpenFile);
        QCOMPARE(tables.child<TRadioGroup>(u"RadioGroup1"_s)->itemIndex(), SqlFileEntry);
        // The radio group stays on the SQL file entry while the grid keeps the Customers rows.
        QCOMPARE(tables.gridTable()->tableName(), u"Customers"_s);
        QCOMPARE(tables.gridTable()->rowCount(), 3);
    }

    void anSqlFileShowsItsRows()
    {
        // Three products sell for under 10, and the two selected columns become the model's
        // fields.
        offerSqlFile(u"cheap.sql"_s,
                     "SELECT ProductID, Description FROM Products WHERE SellingPrice < 10 ORDER BY ProductID");
        TablesScreen tables(store->dm());
        tables.chooseEntry(SqlFileEntry);
        const auto *rows = qobject_cast<QSqlQueryModel *>(tables.screen.listDataSet());
        QVERIFY(rows);
        QCOMPARE(rows->record().count(), 2);
        QCOMPARE(rows->rowCount(), 3);
        // For an SQL file the navigator works on the same query model as the list.
        QCOMPARE(tables.screen.navigatorDataSet(), tables.screen.listDataSet());
    }

    void aTitleSortsOnlyWhereItsTableHasAnIndex()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Customers"_s));
        QHeaderView *titles = tables.grid()->horizontalHeader();
        // City has no index, so clicking its title neither sorts nor shows an indicator, and the
        // names stay in stored order.
        tables.clickTitle(u"City"_s);
        QVERIFY(!titles->isSortIndicatorShown());
        QCOMPARE(tables.gridColumn(u"LastName"_s), (QStringList{u"Okafor"_s, u"Lindqvist"_s, u"Raman"_s}));
        tables.clickTitle(u"LastName"_s);
        QVERIFY(titles->isSortIndicatorShown());
        QCOMPARE(titles->sortIndicatorSection(), tables.gridTable()->fieldIndex(u"LastName"_s));
        QCOMPARE(titles->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(tables.gridColumn(u"LastName"_s), (QStringList{u"Lindqvist"_s, u"Okafor"_s, u"Raman"_s}));
        // A later click on the unindexed title keeps the LastName sort.
        tables.clickTitle(u"City"_s);
        QCOMPARE(titles->sortIndicatorSection(), tables.gridTable()->fieldIndex(u"LastName"_s));
        QCOMPARE(titles->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(tables.gridColumn(u"LastName"_s), (QStringList{u"Lindqvist"_s, u"Okafor"_s, u"Raman"_s}));
    }

    void aShiftClickTicksTheRangeToTheRowClickedLast()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Products"_s));
        tables.clickIndicator(2);
        // Shift ticks the range from the row clicked last, 2, through row 5.
        tables.clickIndicator(5, Qt::ShiftModifier);
        QCOMPARE(tables.tickedRows(), (QList<int>{2, 3, 4, 5}));
        // A second shift click extends the ticks through row 7 and keeps 2 to 5.
        tables.clickIndicator(7, Qt::ShiftModifier);
        QCOMPARE(tables.tickedRows(), (QList<int>{2, 3, 4, 5, 6, 7}));
    }

    void aShiftClickPastAnAnchorOutOfReachTicksToTheFirstRow()
    {
        TablesScreen tables(store->dm());
        tables.chooseEntry(entryOf(u"Customers"_s));
        tables.clickIndicator(0);
        tables.chooseEntry(entryOf(u"Products"_s));
        // Row 0 of Customers was the last row clicked; after the switch, a shift click on Products
        // ticks from row 0 through row 3.
        tables.clickIndicator(3, Qt::ShiftModifier);
        QCOMPARE(tables.tickedRows(), (QList<int>{0, 1, 2, 3}));
    }

    void closingPutsEveryTableBackInItsPrimaryOrder()
    {
        {
            TablesScreen tables(store->dm());
            tables.chooseEntry(entryOf(u"Customers"_s));
            tables.clickTitle(u"LastName"_s);
            tables.chooseEntry(entryOf(u"Products"_s));
            tables.clickTitle(u"UPCCode"_s);
            QCOMPARE(tables.gridTable()->sortField(), u"UPCCode"_s);
            // Close accepts the dialog, takes the model off the grid and clears the sort field of
            // every table entry.
            tables.trigger(u"Close1"_s);
            QCOMPARE(tables.screen.result(), int(QDialog::Accepted));
            QVERIFY(!tables.grid()->model());
            // first(SqlFileEntry) takes the entries before the SQL file entry, which are the table
            // entries.
            for (const ListEntry &entry : ListEntries().first(SqlFileEntry))
                QVERIFY2(tables.screen.dataSource(entry.table)->sortField().isEmpty(), qPrintable(entry.table));
        }
        // A new screen on the same store shows Customers unsorted, in stored order.
        TablesScreen again(store->dm());
        again.chooseEntry(entryOf(u"Customers"_s));
        QVERIFY(!again.grid()->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(again.gridColumn(u"LastName"_s), (QStringList{u"Okafor"_s, u"Lindqvist"_s, u"Raman"_s}));
    }

    void helpOpensTopicSeventyAndTheEngineManual()
    {
        TablesScreen tables(store->dm());
        tables.trigger(u"DataViews1"_s);
        tables.trigger(u"DBEngineManual1"_s);
        const auto &help = store->env().shell().help;
        QCOMPARE(help.size(), 2);
        // The Data Views item opens help topic 70; the manual item opens the engine manual file
        // under the program path, with the contents flag set.
        QCOMPARE(help[0].topic, 70);
        QCOMPARE(help[1].file, EngineManualHelpFile(TConfig::instance().ProgramPath));
        QVERIFY(help[1].contents);
        // HelpFile still gives the program's help file after both.
        QCOMPARE(HelpFile(), ProgramHelpFile(TConfig::instance().ProgramPath));
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestFrmTables)
#include "tst_ftables.moc"
