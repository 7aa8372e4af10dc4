/*
 * Runs the data manager's screen: a List page whose grid shows one table or the rows of an SQL
 * file, chosen by a radio group, and one form page per table, whose controls a QDataWidgetMapper
 * binds to that table's TTableModel. dataSource makes one model per table, shared by the list and
 * that table's page. Changing the page or the list entry reads the data again. A navigator toolbar
 * moves, inserts, deletes, posts and cancels on whichever data set is current, the page's mapper
 * model or the grid's, and posts the row it leaves first; a refusal stops the move. Menu commands
 * hand CSV, re-index, backup, restore and search work to helpers, then read the shown data again.
 */
#include "datamanager/fTables.h"

#include "app/Help.h"
#include "config/Config.h"
#include "config/Launchers.h"
#include "datamanager/Backup.h"
#include "datamanager/CsvExport.h"
#include "datamanager/CsvImport.h"
#include "datamanager/DataViews.h"
#include "datamanager/Reindex.h"
#include "datamanager/SearchDialogs.h"
#include "datamanager/TableModel.h"
#include "i18n/Language.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ExceptionText.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"
#include "store/Dialect.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Static, so every instance of the screen shares it: the last clicked list row's first-field text
// and index, which shift-clicks measure their range from.
RangeAnchor TfrmTables::s_anchor;

namespace {
// The file dialogs' filters: the CSV files, the SQL files, text files and all files.
const QString CsvFilter = u"CSV Files (*.CSV *.csv);;Text Files (*.TXT *.txt);;All Files (*)"_s;
// The filter of the Open, Edit and New SQL file dialogs; the first filter listed is the one a
// dialog starts with.
const QString SqlFilter = u"SQL Files (*.SQL *.sql);;Text Files (*.TXT *.txt);;All Files (*)"_s;

// The screen's designed list of the texts a language file may replace: 112
// paths. Some name controls of an earlier layout (an Edit menu, printing, a
// time-clock page and the like); language files written for it still read,
// and those paths are passed over.
const QStringList designedTexts{
    u"frmTables.Caption"_s,
    u"frmTables.File1.Caption"_s,
    u"frmTables.ExporttoCSV1.Caption"_s,
    u"frmTables.ImportCSVFile1.Caption"_s,
    u"frmTables.NewSQLFile1.Caption"_s,
    u"frmTables.EditSQLFile1.Caption"_s,
    u"frmTables.ViewSQL1.Caption"_s,
    u"frmTables.PrintTable1.Caption"_s,
    u"frmTables.PrinterSetup1.Caption"_s,
    u"frmTables.Repair1.Caption"_s,
    u"frmTables.PackTable1.Caption"_s,
    u"frmTables.VerifyTable1.Caption"_s,
    u"frmTables.Close1.Caption"_s,
    u"frmTables.Edit1.Caption"_s,
    u"frmTables.Copy1.Caption"_s,
    u"frmTables.Paste1.Caption"_s,
    u"frmTables.Search1.Caption"_s,
    u"frmTables.Find1.Caption"_s,
    u"frmTables.Replace1.Caption"_s,
    u"frmTables.Records1.Caption"_s,
    u"frmTables.InsertRecord1.Caption"_s,
    u"frmTables.DeleteRecord1.Caption"_s,
    u"frmTables.DeleteAllRecords1.Caption"_s,
    u"frmTables.Backup1.Caption"_s,
    u"frmTables.RestoreData1.Caption"_s,
    u"frmTables.SyncronizewithServer1.Caption"_s,
    u"frmTables.Help1.Caption"_s,
    u"frmTables.Contents1.Caption"_s,
    u"frmTables.DataViews1.Caption"_s,
    u"frmTables.DBEngineManual1.Caption"_s,
    u"frmTables.tabList.Caption"_s,
    u"frmTables.RadioGroup1.Caption"_s,
    u"frmTables.RadioGroup1.Items"_s,
    u"frmTables.lblRecordCount.Caption"_s,
    u"frmTables.chkShowDeleted.Caption"_s,
    u"frmTables.tabCashCount.Caption"_s,
    u"frmTables.tabCustomers.Caption"_s,
    u"frmTables.lblCustomersCustID.Caption"_s,
    u"frmTables.lblCustomersFirstName.Caption"_s,
    u"frmTables.lblCustomersLastName.Caption"_s,
    u"frmTables.lblCustomersAddress1.Caption"_s,
    u"frmTables.lblCustomersAddress2.Caption"_s,
    u"frmTables.lblCustomersCity.Caption"_s,
    u"frmTables.lblCustomersState.Caption"_s,
    u"frmTables.lblCustomersPostal.Caption"_s,
    u"frmTables.lblCustomersHomePhone.Caption"_s,
    u"frmTables.lblCustomersWorkPhone.Caption"_s,
    u"frmTables.lblCustomersCellPhone.Caption"_s,
    u"frmTables.lblCustomersEMail.Caption"_s,
    u"frmTables.lblCustomersNotes.Caption"_s,
    u"frmTables.DBCustomersGender.Caption"_s,
    u"frmTables.tabEmployeeHours.Caption"_s,
    u"frmTables.lblEmployeeHoursEmployeeID.Caption"_s,
    u"frmTables.lblEmployeeHoursWorkDate.Caption"_s,
    u"frmTables.lblEmployeeHoursHours.Caption"_s,
    u"frmTables.tabEmployees.Caption"_s,
    u"frmTables.lblEmployeesEmployeeID.Caption"_s,
    u"frmTables.lblEmployeesName.Caption"_s,
    u"frmTables.tabTimeClock.Caption"_s,
    u"frmTables.lblTimeClockEmployeeID.Caption"_s,
    u"frmTables.lblTimeClockTimeIn.Caption"_s,
    u"frmTables.lblTimeClockTimeOut.Caption"_s,
    u"frmTables.tabEndOfDay.Caption"_s,
    u"frmTables.tabInventory.Caption"_s,
    u"frmTables.tabInventoryAmounts.Caption"_s,
    u"frmTables.tabInventoryTypes.Caption"_s,
    u"frmTables.lblInventoryTypesInventoryType.Caption"_s,
    u"frmTables.lblInventoryTypesDescription.Caption"_s,
    u"frmTables.tabPaymentTypes.Caption"_s,
    u"frmTables.lblPaymentTypesID.Caption"_s,
    u"frmTables.lblPaymentTypesPaymentType.Caption"_s,
    u"frmTables.tabProducts.Caption"_s,
    u"frmTables.lblProductsProductID.Caption"_s,
    u"frmTables.lblProductsDescription.Caption"_s,
    u"frmTables.lblProductsUPCCode.Caption"_s,
    u"frmTables.lblProductsPLU.Caption"_s,
    u"frmTables.lblProductsCategory.Caption"_s,
    u"frmTables.lblProductsDepartment.Caption"_s,
    u"frmTables.lblProductsGroup.Caption"_s,
    u"frmTables.lblProductsUnitOfMeasure.Caption"_s,
    u"frmTables.lblProductsUnitOfOrder.Caption"_s,
    u"frmTables.lblProductsUnitOfSelling.Caption"_s,
    u"frmTables.lblProductsPurchasePrice.Caption"_s,
    u"frmTables.lblProductsSellingPrice.Caption"_s,
    u"frmTables.lblProductsSupplierID.Caption"_s,
    u"frmTables.lblProductsMaximumInStock.Caption"_s,
    u"frmTables.lblProductsMinimumInStock.Caption"_s,
    u"frmTables.DBProductsEnvHandling.Caption"_s,
    u"frmTables.tabRefunds.Caption"_s,
    u"frmTables.tabSaleItems.Caption"_s,
    u"frmTables.tabSales.Caption"_s,
    u"frmTables.tabStores.Caption"_s,
    u"frmTables.lblStoresStoreID.Caption"_s,
    u"frmTables.lblStoresName.Caption"_s,
    u"frmTables.lblStoresStatus.Caption"_s,
    u"frmTables.tabSuppliers.Caption"_s,
    u"frmTables.lblSuppliersSupplierID.Caption"_s,
    u"frmTables.lblSuppliersName.Caption"_s,
    u"frmTables.tabSecurity.Caption"_s,
    u"frmTables.lblSecurityLoginID.Caption"_s,
    u"frmTables.lblSecurityUserName.Caption"_s,
    u"frmTables.lblSecurityAttempts.Caption"_s,
    u"frmTables.lblSecurityPassword.Caption"_s,
    u"frmTables.lblSecurityLevel.Caption"_s,
    u"frmTables.DBSecurityActive.Caption"_s,
    u"frmTables.tabUsers.Caption"_s,
    u"frmTables.lblUsersLoginID.Caption"_s,
    u"frmTables.lblUsersLastIn.Caption"_s,
    u"frmTables.lblUsersLastOut.Caption"_s,
    u"frmTables.tabQuery.Caption"_s,
    u"frmTables.Label1.Caption"_s,
    u"frmTables.Label2.Caption"_s,
};

constexpr int HelpTopic = 70;
// The size ResizeWithinScreen starts the screen at before fitting it to the screen it opens on.
constexpr QSize DefaultSize(900, 680);
// Pages with more controls than this lay them out in two columns.
constexpr int ControlsPerColumn = 10;
// Minimum width of each labelled box; boxes with their own caption size themselves.
constexpr int BoxWidth = 220;
// The widest a list column may be after fitting to its rows, in pixels.
constexpr int MaximumColumnWidth = 260;
// A memo is this many lines of its font tall, and fixed at that height.
constexpr int MemoLines = 6;

// The earliest date a picker takes stands for an empty date, shown blank.
const QDate NoDate(1752, 9, 14);

// Moves values between the bound controls and the table: an empty box is an
// empty field, a date is the stored ISO text, a Gender group with nothing
// chosen is -1.
class FieldDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each kind of control takes the field in its own way, because the generic user-property write
    // cannot express "no date" or "nothing chosen".
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto *picker = qobject_cast<QDateEdit *>(editor)) {
            // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a stored date
            // with a time still shows its date; empty or unreadable text gives NoDate, which the
            // picker shows blank.
            const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
            picker->setDate(date.isValid() ? date : NoDate);
        } else if (auto *group = qobject_cast<TRadioGroup *>(editor)) {
            // A null Gender field becomes -1, a group with no button chosen.
            group->setItemIndex(value.isNull() ? -1 : value.toInt());
        } else if (value.isNull()) {
            // An empty field of any type empties the control.
            const QMetaProperty shown = editor->metaObject()->userProperty();
            // A QVariant of the property's own type is that type's default: an empty string for a
            // line edit, false for a check box, and so on.
            shown.write(editor, QVariant(shown.metaType()));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    // A control left as it was changes nothing, so that passing over a
    // record does not mark it changed.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Without this check, the mapper's auto-submit would write every control back on each
        // focus change and mark untouched rows as edited.
        const QVariant value = editedValue(editor);
        if (!sameValue(index.data(Qt::EditRole), value))
            model->setData(index, value);
    }

private:
    // Turns what a control shows into what is stored: NoDate and an empty string both become a
    // null value, so a cleared box stores an empty field rather than "".
    static QVariant editedValue(QWidget *editor)
    {
        if (auto *picker = qobject_cast<QDateEdit *>(editor))
            return picker->date() == NoDate ? QVariant() : QVariant(picker->date());
        const QVariant value = editor->property(editor->metaObject()->userProperty().name());
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
            return {};
        return value;
    }

    // A null on either side is equal only to an empty field against null, false or -1, so an
    // unticked box or an unchosen group over an empty field changes nothing. Otherwise the
    // comparison is by the edited value's type: a check box by truth, a date by its ISO day
    // against the stored text's first ten characters, anything else as text, so a stored 5 and a
    // typed "5" match.
    static bool sameValue(const QVariant &stored, const QVariant &edited)
    {
        if (stored.isNull() || edited.isNull())
            return stored.toString().isEmpty() && (edited.isNull() || edited == QVariant(false) || edited == QVariant(-1));
        switch (edited.typeId()) {
        case QMetaType::Bool:
            return stored.toBool() == edited.toBool();
        case QMetaType::QDate:
            return stored.toString().left(10) == edited.toDate().toString(Qt::ISODate);
        default:
            return stored.toString() == edited.toString();
        }
    }
};

// NoDate is the minimum date and setSpecialValueText shows a single space at the minimum, so an
// empty date reads as blank and clearing the picker back to its minimum stores an empty field.
QDateEdit *datePicker(QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    // The short date format of the user's locale, not the stored ISO form.
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    picker->setMinimumDate(NoDate);
    picker->setSpecialValueText(u" "_s);
    return picker;
}

// A drop-down of another table's rows, listing the shown fields side by
// side and storing the first (the key). Rows are read as the list scrolls.
QComboBox *lookupBox(const Lookup &lookup, const QSqlDatabase &db, QWidget *parent)
{
    // Editable, so a key can be typed as well as picked from the list.
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // A QSqlQueryModel fetches its rows in batches as the view scrolls, so a long lookup table is
    // not read at once.
    auto *rows = new QSqlQueryModel(box);
    // The object name is the lookup's table; the rows query is rerun from its text by
    // refreshLookups.
    rows->setObjectName(lookup.table);
    QStringList fields;
    for (const QString &field : lookup.shown)
        fields.append(Sql::quoted(field));
    QSqlQuery query(db);
    // Ordered by the first shown field; the combo box stores its model column 0, which is that
    // same field.
    query.exec(u"SELECT "_s + fields.join(u", "_s) + u" FROM "_s + Sql::quoted(lookup.table) + u" ORDER BY "_s
               + fields.first());
    rows->setQuery(std::move(query));
    box->setModel(rows);
    // A table view as the popup shows every selected field of a row side by side, where a list
    // view would show only the first.
    auto *list = new QTableView(box);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    box->setView(list);
    return box;
}

QWidget *controlFor(const FieldControl &control, TDM &dm, QWidget *parent)
{
    switch (control.kind) {
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        // Fixed rather than minimum height, so a memo does not grow to fill the form column.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * MemoLines);
        return memo;
    }
    case ControlKind::DatePicker:
        return datePicker(parent);
    case ControlKind::CheckBox:
        // The check box's own text is the control's label, so no separate label is made for it.
        return new QCheckBox(control.label, parent);
    case ControlKind::DropDown: {
        // An editable box with no items set here; what is typed is what is stored.
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        return box;
    }
    case ControlKind::Lookup:
        return lookupBox(control.lookup, dm.DB(), parent);
    case ControlKind::GenderGroup: {
        // The group's title is the label and its items come from GenderItems; the chosen item's
        // index is the stored value.
        auto *group = new TRadioGroup(control.label, parent);
        group->setItems(GenderItems());
        return group;
    }
    }
    return nullptr;
}

// Check boxes and the Gender group carry their own caption.
bool hasOwnCaption(ControlKind kind)
{
    return kind == ControlKind::CheckBox || kind == ControlKind::GenderGroup;
}

QString boxName(const TablePage &page, const FieldControl &control)
{
    // The box's object name, as the language paths know it; table Customers and field Gender give
    // DBCustomersGender.
    return u"DB"_s + page.table + control.field;
}

QString labelName(const TablePage &page, const FieldControl &control)
{
    // The label's object name; table Customers and field City give lblCustomersCity, a path the
    // designed list holds.
    return u"lbl"_s + page.table + control.field;
}

// The designed list leaves the labels of the pages of day-to-day records
// (cash count, end of day, stock, refunds, sales and their items) and the
// Gender items out; they follow it, so that every page reads in the chosen
// language.
QStringList translatedTexts()
{
    // Starts from the designed list and appends only paths it lacks, so the designed order is kept
    // and no path appears twice.
    QStringList paths = designedTexts;
    const auto addMissing = [&paths](const QString &path) {
        if (!paths.contains(path))
            paths << path;
    };
    for (const TablePage &page : TablePages()) {
        for (const FieldControl &control : page.controls) {
            // Controls with their own caption are translated under the box's name, the rest under
            // their label's name.
            const QString caption = hasOwnCaption(control.kind) ? boxName(page, control) : labelName(page, control);
            addMissing(u"frmTables.%1.Caption"_s.arg(caption));
            if (control.kind == ControlKind::GenderGroup)
                addMissing(u"frmTables.%1.Items"_s.arg(boxName(page, control)));
        }
    }
    return paths;
}

} // namespace

// Every named widget is built before FormCreate, so the translation finds all of them.
// currentChanged is connected only after the pages exist, because the first addTab on an empty
// QTabWidget emits currentChanged, and PageControl1Change would otherwise run mid-construction.
TfrmTables::TfrmTables(TDM &dm, QWidget *parent)
    : Screen("frmTables", parent)
    , m_dm(dm)
    , m_qry1(named(new QSqlQueryModel(this), "qry1"))
{
    setHelpTopic(HelpTopic);
    setWindowTitle(u"Data Views"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(menuBar);
    buildMenus(menuBar);
    FindDialog1 = new TFindDialog(this);
    ReplaceDialog1 = new TReplaceDialog(this);
    // The search dialogs are children of the screen and are only shown and raised later, so one
    // pair serves every search.
    connectGuarded(FindDialog1, &TFindDialog::find, this, &TfrmTables::FindDialog1Find);
    connectGuarded(ReplaceDialog1, &TReplaceDialog::find, this, &TfrmTables::ReplaceDialog1Find);
    connectGuarded(ReplaceDialog1, &TReplaceDialog::replace, this, &TfrmTables::ReplaceDialog1Replace);
    connectGuarded(ReplaceDialog1, &TReplaceDialog::replaceAll, this, &TfrmTables::ReplaceDialog1ReplaceAll);
    buildNavigator();
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    layout->addWidget(PageControl1, 1);
    buildListPage();
    for (const TablePage &page : TablePages())
        buildTablePage(page);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    // FormCreate needs the menus, navigator, pages and status bar to exist, since it translates
    // them by their object names.
    FormCreate();
    connectGuarded(PageControl1, &QTabWidget::currentChanged, this, &TfrmTables::PageControl1Change);
    // Resizing comes last, once every page has been laid out.
    ResizeWithinScreen(*this, DefaultSize);
}

// The texts of the chosen language first, then the folder the file
// dialogs start in.
void TfrmTables::FormCreate()
{
    TLanguage::translateScreen(this, translatedTexts());
    m_sqlFolder = TConfig::instance().DataPath;
}

// The object name is what the language paths use, for example frmTables.Close1.Caption.
QAction *TfrmTables::addItem(QMenu *menu, QAnyStringView name, const QString &caption, const QKeySequence &key)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    return item;
}

// Commands that other parts of the data manager bring are in their places,
// switched off until they come.
void TfrmTables::buildMenus(QMenuBar *bar)
{
    // Each command's object name matches its path in the designed list, so a language file can
    // replace the caption.
    QMenu *file = named(bar->addMenu(u"&File"_s), "File1");
    QAction *exportCsv = addItem(file, "ExporttoCSV1", u"&Export to CSV"_s);
    QAction *importCsv = addItem(file, "ImportCSVFile1", u"I&mport CSV File"_s);
    file->addSeparator();
    QAction *newSql = addItem(file, "NewSQLFile1", u"&New SQL File"_s);
    QAction *editSql = addItem(file, "EditSQLFile1", u"E&dit SQL File"_s);
    QAction *openSql = addItem(file, "ViewSQL1", u"&Open SQL File"_s);
    file->addSeparator();
    QAction *reindex = addItem(file, "Repair1", u"&Re-index Table"_s);
    file->addSeparator();
    // Commands collected here are switched off after the menus are built; only Syncronize with
    // Server is added to it.
    QList<QAction *> later;
    QAction *close = addItem(file, "Close1", u"&Close"_s);

    QMenu *search = named(bar->addMenu(u"&Search"_s), "Search1");
    QAction *find = addItem(search, "Find1", u"&Find"_s);
    QAction *replace = addItem(search, "Replace1", u"&Replace"_s);

    QMenu *records = named(bar->addMenu(u"&Records"_s), "Records1");
    QAction *insert = addItem(records, "InsertRecord1", u"&Insert Record"_s, QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction *deleteSelected =
        addItem(records, "DeleteRecord1", u"&Delete Selected Records"_s, QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction *deleteAll = addItem(records, "DeleteAllRecords1", u"Delete &All Records"_s);
    records->addSeparator();
    QAction *backup = addItem(records, "Backup1", u"&Backup Data"_s);
    QAction *restore = addItem(records, "RestoreData1", u"&Restore Data"_s);
    records->addSeparator();
    later.append(addItem(records, "SyncronizewithServer1", u"&Syncronize with Server"_s,
                         QKeySequence(Qt::ALT | Qt::Key_S)));
    bar->addSeparator();

    QMenu *help = named(bar->addMenu(u"&Help"_s), "Help1");
    QAction *dataViews = addItem(help, "DataViews1", u"&Data Views"_s);
    QAction *engineManual = addItem(help, "DBEngineManual1", u"DB &Engine Manual"_s);

    // Switched off but still named and shown, so the language files still reach them.
    for (QAction *item : std::as_const(later))
        item->setEnabled(false);
    connectGuarded(exportCsv, &QAction::triggered, this, &TfrmTables::ExporttoCSV1Click);
    connectGuarded(importCsv, &QAction::triggered, this, &TfrmTables::ImportCSVFile1Click);
    connectGuarded(newSql, &QAction::triggered, this, &TfrmTables::NewSQLFile1Click);
    connectGuarded(editSql, &QAction::triggered, this, &TfrmTables::EditSQLFile1Click);
    connectGuarded(openSql, &QAction::triggered, this, &TfrmTables::ViewSQL1Click);
    connectGuarded(reindex, &QAction::triggered, this, &TfrmTables::Repair1Click);
    connectGuarded(backup, &QAction::triggered, this, &TfrmTables::Backup1Click);
    connectGuarded(restore, &QAction::triggered, this, &TfrmTables::RestoreData1Click);
    connectGuarded(find, &QAction::triggered, this, &TfrmTables::Find1Click);
    connectGuarded(replace, &QAction::triggered, this, &TfrmTables::Replace1Click);
    connectGuarded(close, &QAction::triggered, this, &TfrmTables::Close1Click);
    connectGuarded(insert, &QAction::triggered, this, &TfrmTables::InsertRecord1Click);
    connectGuarded(deleteSelected, &QAction::triggered, this, &TfrmTables::DeleteRecord1Click);
    connectGuarded(deleteAll, &QAction::triggered, this, &TfrmTables::DeleteAllRecords1Click);
    connectGuarded(dataViews, &QAction::triggered, this, &TfrmTables::DataViews1Click);
    connectGuarded(engineManual, &QAction::triggered, this, &TfrmTables::DBEngineManual1Click);
}

void TfrmTables::buildNavigator()
{
    // The navigator sits above the page control in the screen's layout, so it serves the list grid
    // and each table page alike.
    DBNavigator1 = named(new QToolBar(this), "DBNavigator1");
    DBNavigator1->setIconSize(QSize(16, 16));
    layout()->addWidget(DBNavigator1);
    struct Button {
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
        void (TfrmTables::*handler)();
    };
    // The order here is the order of the buttons on the toolbar.
    const Button buttons[] = {
        {"nbFirst", "First record", QStyle::SP_MediaSkipBackward, &TfrmTables::navigatorFirst},
        {"nbPrior", "Prior record", QStyle::SP_MediaSeekBackward, &TfrmTables::navigatorPrior},
        {"nbNext", "Next record", QStyle::SP_MediaSeekForward, &TfrmTables::navigatorNext},
        {"nbLast", "Last record", QStyle::SP_MediaSkipForward, &TfrmTables::navigatorLast},
        {"nbInsert", "Insert record", QStyle::SP_FileDialogNewFolder, &TfrmTables::navigatorInsert},
        {"nbDelete", "Delete record", QStyle::SP_TrashIcon, &TfrmTables::navigatorDelete},
        {"nbPost", "Post edit", QStyle::SP_DialogApplyButton, &TfrmTables::navigatorPost},
        {"nbCancel", "Cancel edit", QStyle::SP_DialogCancelButton, &TfrmTables::navigatorCancel},
        {"nbRefresh", "Refresh data", QStyle::SP_BrowserReload, &TfrmTables::navigatorRefresh},
    };
    // Each button's hint is its caption, and the name lets the button be found by object name.
    for (const Button &button : buttons) {
        QAction *action = addToolButton(DBNavigator1, button.name, QString::fromLatin1(button.hint), button.icon);
        connectGuarded(action, &QAction::triggered, this, button.handler);
    }
}

void TfrmTables::buildListPage()
{
    // The List page is tab 0; PageControl1Change relies on this when it subtracts one to find a
    // table page.
    tabList = named(new QWidget(PageControl1), "tabList");
    PageControl1->addTab(tabList, u"List"_s);
    auto *row = new QHBoxLayout(tabList);
    RadioGroup1 = named(new TRadioGroup(u"Select Data to View"_s, tabList), "RadioGroup1");
    QStringList captions;
    // The radio items follow ListEntries in order, so an item index is also an index into
    // ListEntries, with SqlFileEntry being the SQL file item.
    for (const ListEntry &entry : ListEntries())
        captions.append(entry.caption);
    RadioGroup1->setItems(captions);
    RadioGroup1->setItemIndex(0);
    row->addWidget(RadioGroup1, 0, Qt::AlignTop);
    DBGrid1 = named(new QTableView(tabList), "DBGrid1");
    // Single selection; rows to delete are marked by ticking through the row indicator instead of
    // by selecting them.
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setMinimumWidth(22);
    DBGrid1->verticalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setMinimumHeight(24);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // The same FieldDelegate as the form pages, so empty and date cells are written back the same
    // way in the grid.
    DBGrid1->setItemDelegate(new FieldDelegate(DBGrid1));
    row->addWidget(DBGrid1, 1);
    // Watched for focus leaving the grid, which drops an empty new row.
    DBGrid1->installEventFilter(this);
    // The grid's own key for deleting its current record, which asks first.
    auto *deleteKey = named(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1), "DBGrid1DeleteKey");
    // With WidgetWithChildrenShortcut the key also works while a cell editor inside the grid has
    // focus.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connectGuarded(deleteKey, &QShortcut::activated, this, &TfrmTables::navigatorDelete);
    connectGuarded(RadioGroup1, &TRadioGroup::clicked, this, &TfrmTables::RadioGroup1Click);
    connectGuarded(DBGrid1, &QTableView::clicked, this, &TfrmTables::DBGrid1CellClick);
    // Row indicator clicks tick rows; title clicks sort.
    connectGuarded(DBGrid1->verticalHeader(), &QHeaderView::sectionClicked, this, &TfrmTables::DBGrid1IndicatorClick);
    connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmTables::DBGrid1TitleClick);
}

// Controls in columns of labels and boxes, ten to a column, each box as
// wide as a long value needs.
void TfrmTables::buildTablePage(const TablePage &page)
{
    // The scroll area is the page widget itself; its object name is tab plus the table name,
    // matching the tab paths in the designed list.
    auto *scroll = named(new QScrollArea(PageControl1), u"tab"_s + page.table);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    PageControl1->addTab(scroll, page.caption);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *columns = new QHBoxLayout(content);
    auto *mapper = named(new QDataWidgetMapper(scroll), u"mapper"_s + page.table);
    mapper->setItemDelegate(new FieldDelegate(mapper));
    // With AutoSubmit the mapper writes a control back when it loses focus or commits, and
    // setModelData then skips a control left unchanged.
    mapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    // The same model the list grid uses for this table, so edits on the page and in the grid meet
    // in one place.
    TTableModel *model = dataSource(page.table);
    mapper->setModel(model);
    // Keyed by the page widget, which activeMapper looks up through currentWidget; the List page
    // has no entry, so it yields null.
    m_mappers.insert(scroll, mapper);
    QFormLayout *form = nullptr;
    for (int i = 0; i < page.controls.size(); ++i) {
        // A new form column starts every ten controls; 23 controls make columns of 10, 10 and 3.
        if (i % ControlsPerColumn == 0) {
            form = new QFormLayout;
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            columns->addLayout(form);
        }
        const FieldControl &control = page.controls[i];
        QWidget *box = named(controlFor(control, m_dm, content), boxName(page, control));
        if (!hasOwnCaption(control.kind))
            box->setMinimumWidth(BoxWidth);
        if (hasOwnCaption(control.kind)) {
            form->addRow(box);
        } else {
            auto *label = named(new QLabel(control.label, content), labelName(page, control));
            label->setBuddy(box);
            form->addRow(label, box);
        }
        // Mapped to the model's column for the field, so the control shows that field of the
        // mapper's current row.
        mapper->addMapping(box, model->fieldIndex(control.field));
        // Shown as dots, since the model shows only whether such a field is set.
        if (auto *line = qobject_cast<QLineEdit *>(box); line && model->showsOnlyWhetherSet(control.field))
            line->setEchoMode(QLineEdit::Password);
        if (auto *group = qobject_cast<TRadioGroup *>(box)) {
            QAbstractItemDelegate *delegate = mapper->itemDelegate();
            // A radio group never loses focus on a click the way a box does, so its click commits
            // at once and the AutoSubmit mapper writes the choice straight away.
            connect(group, &TRadioGroup::clicked, delegate, [delegate, group] { emit delegate->commitData(group); });
        }
    }
    // The stretch keeps the columns packed to the left instead of spread across a wide page.
    columns->addStretch();
}

// A new row left empty is dropped once the focus has left the grid (and
// not for one of its cell editors).
bool TfrmTables::eventFilter(QObject *watched, QEvent *event)
{
    // Deferred by a zero timer, because at FocusOut the new focus widget is not settled yet; by
    // the time the timer fires, focusWidget shows where the focus went.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] { guarded([this] { DBGrid1Exit(); }); });
    return Screen::eventFilter(watched, event);
}

void TfrmTables::DBGrid1Exit()
{
    // Focus that moved into one of the grid's cell editors is still inside the grid, so the row is
    // kept.
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == DBGrid1 || DBGrid1->isAncestorOf(focused)))
        return;
    if (TTableModel *model = listTable())
        model->dropEmptyNewRow();
}

// Each table's model is made once and then reused, so the list and the table page share rows,
// edits and ticks.
TTableModel *TfrmTables::dataSource(const QString &table)
{
    if (TTableModel *model = m_dataSources.value(table))
        return model;
    TTable *tableObject = m_dm.table(table);
    // A name the database module does not know is an AppError rather than a null model.
    if (!tableObject)
        throw AppError(u"Table '"_s + table + u"' does not exist"_s);
    // The model is a child of the screen and named ds plus the table name.
    auto *model = named(new TTableModel(m_dm, *tableObject, this), u"ds"_s + table);
    // Every model's refused post shows in one message box.
    connectGuarded(model, &TTableModel::postFailed, this, &TfrmTables::showPostError);
    m_dataSources.insert(table, model);
    return model;
}

// Shows the first list entry, Cash Count, as creation of the screen does.
void TfrmTables::FormShow()
{
    // Opens the table object of the first list entry before PageControl1Change reads its rows.
    m_dm.OpenTable(*m_dm.table(ListEntries().first().table));
    PageControl1Change();
}

void TfrmTables::done(int result)
{
    // FormClose runs inside guarded, and Screen::done follows it, so the screen closes after its
    // tables are posted.
    guarded([this] { FormClose(); });
    Screen::done(result);
}

// What was typed is posted (a refusal is told), every table goes back to
// its primary order and the SQL file's rows are let go; the screen closes
// all the same.
void TfrmTables::FormClose()
{
    // The current page's controls go into the model first, so the model submits below include what
    // was typed last.
    if (QDataWidgetMapper *mapper = activeMapper())
        mapper->submit();
    // The grid lets go of its model before the models change order, so it does not redraw rows
    // that are about to be read again.
    DBGrid1->setModel(nullptr);
    m_listDataSet = nullptr;
    for (TTableModel *model : std::as_const(m_dataSources)) {
        // A refused post is told by postFailed and does not stop the loop.
        if (model->isDirty())
            model->submit();
        model->clearSortOrder();
    }
    // Clearing the SQL file's query model lets go of its result rows.
    m_qry1->clear();
}

void TfrmTables::showInGrid(QAbstractItemModel *dataSet)
{
    m_listDataSet = dataSet;
    // setModel is called only when the model changes, so re-showing the same data set does not
    // reset the grid.
    if (DBGrid1->model() != dataSet)
        DBGrid1->setModel(dataSet);
    // The sort marker shows only for a table sorted by a field; the primary order and SQL results
    // show none.
    DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
    if (TTableModel *table = listTable(); table && !table->sortField().isEmpty()) {
        DBGrid1->horizontalHeader()->setSortIndicator(table->fieldIndex(table->sortField()), Qt::AscendingOrder);
        DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    }
}

void TfrmTables::RadioGroup1Click()
{
    // -1 when no item is chosen, and then nothing changes.
    const int entry = RadioGroup1->itemIndex();
    if (entry < 0)
        return;
    // A table entry shows its shared model; the SQL entry asks for a file, and a cancelled dialog
    // leaves the grid on what it showed.
    if (entry != SqlFileEntry)
        showInGrid(dataSource(ListEntries().at(entry).table));
    else
        OpenSQLFile();
    // The data is read again and the columns fitted after either branch, including a cancelled SQL
    // dialog.
    openListDataSet();
    fitColumnsToTheirRows();
}

// Columns as wide as the rows read so far need, a long text cut short.
void TfrmTables::fitColumnsToTheirRows()
{
    // resizeColumnsToContents measures only the rows read so far, and each column is then capped,
    // so a 400-pixel column ends at 260.
    DBGrid1->resizeColumnsToContents();
    for (int column = 0; column < DBGrid1->horizontalHeader()->count(); ++column)
        DBGrid1->setColumnWidth(column, std::min(DBGrid1->columnWidth(column), MaximumColumnWidth));
}

// The list data set read again from its first rows, current on its first row.
void TfrmTables::openListDataSet()
{
    // Only a table model is read again; SQL results stay as their query left them.
    if (TTableModel *table = listTable())
        table->openData();
    // The first row is made current, so the navigator and the searches start there.
    if (m_listDataSet && m_listDataSet->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_listDataSet->index(0, 0));
}

// An SQL file chosen in the open dialog, run, its rows shown in the grid;
// the grid keeps what it showed when none is chosen.
bool TfrmTables::OpenSQLFile()
{
    const std::optional<QString> file =
        Dialogs::instance().openFile(u"Open SQL File"_s, m_sqlFolder, SqlFilter);
    // A cancelled dialog or a name that does not exist returns false with nothing changed.
    if (!file || !QFileInfo::exists(*file))
        return false;
    // The folder is remembered for the next SQL dialog, including Edit SQL File.
    m_sqlFolder = QFileInfo(*file).absolutePath();
    QFile text(*file);
    if (!text.open(QIODevice::ReadOnly))
        return false;
    QSqlQuery query(m_dm.DB());
    // The file is read as UTF-8 and passed through TranslateDialect before it runs; a failed run
    // is raised as an engine error carrying the query's error.
    if (!query.exec(TranslateDialect(QString::fromUtf8(text.readAll()))))
        throw engineErrorFrom(query.lastError(), QString());
    // m_qry1 takes over the query and its rows, and the grid shows them.
    m_qry1->setQuery(std::move(query));
    showInGrid(m_qry1);
    return true;
}

void TfrmTables::PageControl1Change()
{
    QWidget *page = PageControl1->currentWidget();
    if (page == tabList) {
        RadioGroup1Click();
        return;
    }
    // Tab 0 is the List page and the table pages follow TablePages in order, so tab i is table
    // page i - 1.
    const TablePage &description = TablePages().at(PageControl1->currentIndex() - 1);
    // The tables the lookup boxes read from are opened first, since refreshLookups runs their
    // queries next.
    for (const QString &table : description.lookupTables())
        m_dm.OpenTable(*m_dm.table(table));
    refreshLookups(page);
    // The page's table is read again from its first rows before its mapper is put on the first
    // record.
    dataSource(description.table)->openData();
    showFirstRecord(m_mappers.value(page));
}

// An empty table leaves every control of its page empty.
void TfrmTables::showFirstRecord(QDataWidgetMapper *mapper)
{
    // With rows, the mapper fills the controls from the first row.
    if (mapper->model()->rowCount() > 0) {
        mapper->toFirst();
        return;
    }
    // With no rows, each mapped control gets an invalid index, whose data is null, so the delegate
    // empties it: boxes blank, dates NoDate, groups with nothing chosen.
    for (int section = 0; section < mapper->model()->columnCount(); ++section) {
        if (QWidget *control = mapper->mappedWidgetAt(section))
            mapper->itemDelegate()->setEditorData(control, {});
    }
}

// The lookup lists read their tables again, which the list may have changed.
void TfrmTables::refreshLookups(QWidget *page)
{
    // Every combo box of the page whose model is a query model is a lookup box; the drop-downs
    // without one are skipped.
    for (auto *box : page->findChildren<QComboBox *>()) {
        if (auto *rows = qobject_cast<QSqlQueryModel *>(box->model())) {
            QSqlQuery query(m_dm.DB());
            // The query is run again from its text on a fresh QSqlQuery, so rows changed through
            // the list show up in the drop-down.
            query.exec(rows->query().lastQuery());
            rows->setQuery(std::move(query));
        }
    }
}

TTableModel *TfrmTables::listTable() const
{
    // Null when the grid shows SQL results or nothing at all.
    return qobject_cast<TTableModel *>(m_listDataSet);
}

QDataWidgetMapper *TfrmTables::activeMapper() const
{
    return m_mappers.value(PageControl1->currentWidget());
}

QAbstractItemModel *TfrmTables::navigatorDataSet() const
{
    QDataWidgetMapper *mapper = activeMapper();
    // On a table page the navigator works on the page's model; on the List page it works on the
    // grid's data set.
    return mapper ? mapper->model() : m_listDataSet;
}

TTableModel *TfrmTables::navigatorTable() const
{
    return qobject_cast<TTableModel *>(navigatorDataSet());
}

int TfrmTables::navigatorRow() const
{
    // -1 when the mapper or grid has no current row.
    if (QDataWidgetMapper *mapper = activeMapper())
        return mapper->currentIndex();
    return DBGrid1->currentIndex().row();
}

void TfrmTables::moveNavigatorTo(int row)
{
    QAbstractItemModel *model = navigatorDataSet();
    if (!model)
        return;
    // Rows past those read so far are fetched batch by batch until the row is read or the table
    // has no more rows; navigatorLast asks for the largest int, so every batch is read.
    while (row >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
    // The row is then clamped into range: with 40 rows, asking for 45 lands on 39, and asking for
    // -1 lands on 0.
    row = std::clamp(row, 0, std::max(0, model->rowCount() - 1));
    if (QDataWidgetMapper *mapper = activeMapper())
        mapper->setCurrentIndex(row);
    else
        DBGrid1->setCurrentIndex(model->index(row, std::max(0, DBGrid1->currentIndex().column())));
}

// Leaving a record posts what was typed into it; false when the table refused it.
bool TfrmTables::postNavigatorRow()
{
    // QDataWidgetMapper::submit writes the controls into the model and then returns the model's
    // own submit, so a refused post stops the move.
    if (QDataWidgetMapper *mapper = activeMapper(); mapper && mapper->currentIndex() >= 0)
        return mapper->submit();
    if (QAbstractItemModel *model = navigatorDataSet())
        return model->submit();
    return true;
}

void TfrmTables::navigatorFirst()
{
    if (postNavigatorRow())
        moveNavigatorTo(0);
}

void TfrmTables::navigatorPrior()
{
    if (postNavigatorRow())
        moveNavigatorTo(navigatorRow() - 1);
}

void TfrmTables::navigatorNext()
{
    if (postNavigatorRow())
        moveNavigatorTo(navigatorRow() + 1);
}

void TfrmTables::navigatorLast()
{
    // The largest int is clamped by moveNavigatorTo to the last row, after every batch is read.
    if (postNavigatorRow())
        moveNavigatorTo(std::numeric_limits<int>::max());
}

void TfrmTables::navigatorInsert()
{
    TTableModel *model = navigatorTable();
    if (!model || !postNavigatorRow())
        return;
    // An empty table or no current row inserts at row 0.
    const int row = std::max(0, navigatorRow());
    // The new row is not stored yet; it is posted when the row is left, or dropped if left empty.
    if (model->insertRow(row))
        moveNavigatorTo(row);
}

void TfrmTables::navigatorDelete()
{
    TTableModel *model = navigatorTable();
    const int row = navigatorRow();
    // Only a row that exists in a table model can be deleted; SQL results have no navigatorTable
    // and are left alone.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    if (Dialogs::instance().ask(u"Delete record?"_s, Dialogs::Kind::Question, Dialogs::Ok | Dialogs::Cancel,
                                Dialogs::Ok)
        != Dialogs::Ok)
        return;
    // removeRow deletes the row from the table at once, or only drops it when it is a new row.
    if (!model->removeRow(row))
        return;
    // Rows are read again from the start so the shown rows match the table, then the navigator
    // goes back to the same row number, clamped, which makes the following row, or the new last
    // row, current.
    model->openData();
    if (QDataWidgetMapper *mapper = activeMapper(); mapper && model->rowCount() == 0)
        showFirstRecord(mapper);
    moveNavigatorTo(row);
}

void TfrmTables::navigatorPost()
{
    postNavigatorRow();
}

void TfrmTables::navigatorCancel()
{
    if (QDataWidgetMapper *mapper = activeMapper()) {
        // The model forgets the row's edits first, then the mapper's revert refills the controls
        // from the row as it now is.
        navigatorTable()->revertRow(mapper->currentIndex());
        mapper->revert();
    } else if (TTableModel *model = navigatorTable()) {
        // In the grid only the row's edits are forgotten; a new row goes away.
        model->revertRow(navigatorRow());
    }
}

void TfrmTables::navigatorRefresh()
{
    TTableModel *model = navigatorTable();
    // The current row is posted first, so a re-read does not drop what was typed.
    if (!model || !postNavigatorRow())
        return;
    // The row number is kept across the re-read and clamped afterwards.
    const int row = navigatorRow();
    model->openData();
    moveNavigatorTo(row);
}

void TfrmTables::showPostError(const QString &message)
{
    Dialogs::instance().message(message);
}

void TfrmTables::Close1Click()
{
    accept();
}

// A new, empty record at the current row of the list data set, its first
// cell open for typing; it is stored when the row is left.
void TfrmTables::InsertRecord1Click()
{
    TTableModel *model = listTable();
    // Works only on a list table, and only once the rows already typed into are posted.
    if (!model || !model->submit())
        return;
    // Inserted above the current row, or at row 0 when there is none.
    const int row = std::max(0, DBGrid1->currentIndex().row());
    if (!model->insertRow(row))
        return;
    DBGrid1->setCurrentIndex(model->index(row, 0));
    // Editing opens on the first cell; the row is posted when the cursor leaves it, or dropped by
    // dropEmptyNewRow if nothing was typed.
    DBGrid1->edit(model->index(row, 0));
}

void TfrmTables::DeleteRecord1Click()
{
    TTableModel *model = listTable();
    // Rows are chosen for deletion by ticking them through the row indicator; with none ticked, or
    // with SQL results, nothing happens beyond the message.
    if (!model || model->tickedCount() == 0) {
        Dialogs::instance().message(u"No records are selected. Select records by checking to box to the left of "
                                    u"the desired records."_s);
        return;
    }
    if (Dialogs::instance().ask(u"Delete selected records?"_s, Dialogs::Kind::Question,
                                Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
        != Dialogs::Ok)
        return;
    // The ticked rows go in one transaction, then the list is read again from its first row.
    model->deleteTickedRows();
    openListDataSet();
}

// Rows that wait for the server would be lost to it; the question says how many.
QString TfrmTables::deleteAllQuestion(const QString &tableName) const
{
    QString question = u"Delete all records in the"_s + u' ' + tableName + u' ' + u"table?"_s;
    // unsentRows is 0 for a table not sent to the server, so only a sent table can add the line; 3
    // unsent rows add "3 of them have not been sent to the server yet."
    if (const int unsent = navigatorTable()->unsentRows(); unsent > 0) {
        question += u"\n\n"_s
                    + (unsent == 1 ? u"1 of them has not been sent to the server yet."_s
                                   : u"%1 of them have not been sent to the server yet."_s.arg(unsent));
    }
    return question;
}

void TfrmTables::DeleteAllRecords1Click()
{
    TTableModel *model = navigatorTable();
    if (!model)
        return;
    // On the List page the table is named by the chosen radio item's caption; on a table page, by
    // the tab's caption.
    const QString tableName = PageControl1->currentWidget() == tabList ? RadioGroup1->chosenText()
                                                                       : PageControl1->tabText(PageControl1->currentIndex());
    if (Dialogs::instance().ask(deleteAllQuestion(tableName), Dialogs::Kind::Question,
                                Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
        != Dialogs::Ok)
        return;
    const WaitCursor waiting;
    // What was typed and not posted is forgotten first, so no edit is posted after the rows are
    // gone.
    model->revertAll();
    model->deleteAllRows();
    // On a table page the controls are emptied, since no row is left to show.
    if (QDataWidgetMapper *mapper = activeMapper())
        showFirstRecord(mapper);
}

// Only when an index of the table starts with the column's field; else the
// order and the markers stay as they were.
void TfrmTables::DBGrid1TitleClick(int column)
{
    QHeaderView *titles = DBGrid1->horizontalHeader();
    TTableModel *model = listTable();
    // Rows typed into are posted first; when the post is refused, the order stays as it was.
    if (model && model->submit())
        model->sortByField(model->record().fieldName(column));
    // The marker is always set from the model's own sort field, so a title whose field no index
    // starts with leaves the old marker in place.
    titles->setSortIndicatorShown(false);
    if (model && !model->sortField().isEmpty()) {
        titles->setSortIndicator(model->fieldIndex(model->sortField()), Qt::AscendingOrder);
        titles->setSortIndicatorShown(true);
    }
}

namespace {
bool shiftIsDown()
{
    // Read from the modifier state at the time of the click, not from an event.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}
}

// The row indicator ticks and unticks its row, then counts as a click on the row.
void TfrmTables::DBGrid1IndicatorClick(int row)
{
    TTableModel *model = listTable();
    if (!model)
        return;
    // A plain indicator click toggles the row; with Shift down the range is ticked by the cell
    // click instead, so the row is not toggled off.
    if (!shiftIsDown())
        model->setRowTicked(row, !model->rowTicked(row));
    DBGrid1CellClick(model->index(row, 0));
}

// Shift-click ticks the clicked row and every row from it to the one clicked last.
void TfrmTables::DBGrid1CellClick(const QModelIndex &index)
{
    TTableModel *model = listTable();
    if (!model || !index.isValid())
        return;
    // Only table rows can be ticked, so clicks on SQL results do nothing here.
    int row = index.row();
    if (shiftIsDown()) {
        model->setRowTicked(row, true);
        const RangeRows rows{
            [model](int r) {
                // Checks whether a row exists, fetching more batches first when the row lies
                // beyond those read, so a range can reach rows not yet shown.
                while (r >= model->rowCount() && model->canFetchMore())
                    model->fetchMore();
                return r >= 0 && r < model->rowCount();
            },
            [model](int r) { return model->firstFieldText(r); },
            [model](int r) { model->setRowTicked(r, true); },
        };
        // WalkToAnchor ticks rows through the three callbacks and gives back the row the anchor is
        // then set at.
        row = WalkToAnchor(row, s_anchor, rows);
    }
    // The anchor is set after every click on a list table, shift or not, so the next shift-click
    // ranges from here.
    s_anchor = {model->firstFieldText(row), row};
}

void TfrmTables::DataViews1Click()
{
    showHelp();
}

// The engine's manual is pages about the store's database file and its SQL.
void TfrmTables::DBEngineManual1Click()
{
    const QString programPath = TConfig::instance().ProgramPath;
    // The help file is switched to the engine's manual only for this call.
    SetHelpFile(EngineManualHelpFile(programPath));
    struct BackToProgramHelp {
        QString programPath;
        // The destructor puts the program's help file back when the scope ends, even if showing
        // the contents throws.
        ~BackToProgramHelp() { SetHelpFile(ProgramHelpFile(programPath)); }
    } restore{programPath};
    Shell::instance().showHelpContents(HelpFile());
}

QString TfrmTables::listTableName() const
{
    const int entry = RadioGroup1->itemIndex();
    // Empty for the SQL file entry or when nothing is chosen; import uses it to refuse a query.
    return entry < 0 || entry == SqlFileEntry ? QString() : ListEntries().at(entry).table;
}

QString TfrmTables::navigatorStatement() const
{
    TTableModel *table = navigatorTable();
    // For SQL results the export reruns the query the file ran.
    if (!table)
        return m_qry1->query().lastQuery();
    // The sort field comes first, then the key fields, so rows with equal sort values keep a fixed
    // order; a sort by Name on a table keyed by ID gives ORDER BY Name, ID, each quoted.
    QStringList order;
    if (!table->sortField().isEmpty())
        order.append(Sql::quoted(table->sortField()));
    for (const QString &key : table->table().keyFields())
        order.append(Sql::quoted(key));
    return u"SELECT * FROM "_s + Sql::quoted(table->table().name())
           + (order.isEmpty() ? QString() : u" ORDER BY "_s + order.join(u", "_s));
}

// The navigator's rows, in their order, into a CSV file named after the entry.
void TfrmTables::ExporttoCSV1Click()
{
    // The proposed name is the chosen list entry's caption with .CSV, in the data folder.
    const QString proposed = TConfig::instance().DataPath + RadioGroup1->chosenText() + u".CSV"_s;
    std::optional<QString> file = Dialogs::instance().saveFile(u"Export to CSV"_s, proposed, CsvFilter);
    if (!file)
        return;
    // A name typed without an extension gets the CSV one.
    if (QFileInfo(*file).suffix().isEmpty())
        *file += u".CSV"_s;
    // The wait cursor is held while the rows are written.
    const WaitCursor waiting;
    TTableModel *table = navigatorTable();
    // The table name is empty for SQL results.
    ExportCsv(m_dm.DB(), navigatorStatement(), table ? table->table().name() : QString(), *file);
}

// A CSV file into the list's table, all of it or nothing; an error is shown
// with the line and the field it is about.
void TfrmTables::ImportCSVFile1Click()
{
    // The SQL file entry gives an empty name, and a query cannot be imported into.
    const QString table = listTableName();
    if (table.isEmpty()) {
        Dialogs::instance().message(u"Cannot import into a Query"_s);
        return;
    }
    const std::optional<QString> file =
        Dialogs::instance().openFile(u"Import CSV File"_s, TConfig::instance().DataPath, CsvFilter);
    if (!file)
        return;
    if (!QFileInfo::exists(*file)) {
        Dialogs::instance().message(*file + u" does not exist."_s);
        return;
    }
    // No reads the whole file and lists the lines that would fail, importing nothing.
    const Dialogs::Button answer = Dialogs::instance().ask(
        u"Import %1 into %2?\n\nChoose No to check the file only: every line that cannot be imported is "
        "listed and nothing is imported."_s.arg(QFileInfo(*file).fileName(), table),
        Dialogs::Kind::Question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No | Dialogs::Cancel, Dialogs::Yes);
    // Yes imports, No only checks, Cancel does nothing.
    if (answer == Dialogs::Cancel)
        return;
    try {
        const WaitCursor waiting;
        if (answer == Dialogs::No) {
            // Check-only reports every bad line and returns inside the try, so the list is not
            // read again since nothing changed.
            Dialogs::instance().message(CheckReport(ImportCsv(m_dm.DB(), table, *file, CsvImportMode::CheckOnly)));
            return;
        }
        // Imports all of the file or nothing.
        ImportCsv(m_dm.DB(), table, *file);
    } catch (const std::exception &) {
        // A failed import is shown by its message, then the list is read again all the same.
        Dialogs::instance().message(currentExceptionText());
    }
    openListDataSet();
}

void TfrmTables::NewSQLFile1Click()
{
    // Opens the text editor with no file, to start a new SQL file.
    LaunchTextEditor();
}

void TfrmTables::EditSQLFile1Click()
{
    const std::optional<QString> file = Dialogs::instance().openFile(u"Edit SQL File"_s, m_sqlFolder, SqlFilter);
    // The editor opens only a file that exists; a cancelled dialog does nothing.
    if (file && QFileInfo::exists(*file))
        LaunchTextEditor(*file);
}

// Choosing the entry runs the file dialog, as the entry does when clicked.
void TfrmTables::ViewSQL1Click()
{
    // Already on the SQL entry, setting it again would change nothing, so the file dialog is run
    // directly.
    if (RadioGroup1->itemIndex() == SqlFileEntry) {
        OpenSQLFile();
        return;
    }
    // Otherwise choosing the entry goes through RadioGroup1Click, which runs the dialog and opens
    // the result in the grid.
    RadioGroup1->setItemIndex(SqlFileEntry);
    RadioGroup1Click();
}

void TfrmTables::Repair1Click()
{
    const int entry = RadioGroup1->itemIndex();
    // The SQL file entry, or no choice, is passed as "SQL File" for reindexTable to answer.
    const QString table = entry < 0 || entry == SqlFileEntry ? u"SQL File"_s : ListEntries().at(entry).table;
    // The wait cursor lives only inside the lambda, so it is back to normal before the message box
    // shows.
    const QString outcome = [&] {
        const WaitCursor waiting;
        return reindexTable(m_dm, table);
    }();
    Dialogs::instance().message(outcome);
    // The list is read again from its first row after the re-index.
    openListDataSet();
}

void TfrmTables::Backup1Click()
{
    // The wait cursor is dropped before the outcome is shown, as for the re-index.
    const QString outcome = [&] {
        const WaitCursor waiting;
        return backupData(m_dm, TConfig::instance());
    }();
    Dialogs::instance().message(outcome);
}

void TfrmTables::RestoreData1Click()
{
    const QString dataPath = TConfig::instance().DataPath;
    const std::optional<QString> archive = Dialogs::instance().openFile(
        u"Restore Data"_s, backupFolder(dataPath), u"ZIP Files (*.zip *.ZIP);;All Files (*)"_s);
    // Nothing is restored without an archive and a yes to the question about the data folder.
    if (!archive || !Dialogs::instance().confirm(restoreQuestion(dataPath)))
        return;
    const QString outcome = [&] {
        const WaitCursor waiting;
        return restoreData(m_dm, TConfig::instance(), *archive);
    }();
    // The tables are reopened before any message, so the screen shows the restored data.
    reopenAfterRestore();
    // An empty outcome shows no message.
    if (!outcome.isEmpty())
        Dialogs::instance().message(outcome);
}

// A restore closes every table object; the screen reads its tables again.
void TfrmTables::reopenAfterRestore()
{
    // Each table that has a model is opened again and read from its first rows; the list's data
    // set is read last.
    for (TTableModel *model : std::as_const(m_dataSources)) {
        m_dm.OpenTable(model->table());
        model->openData();
    }
    openListDataSet();
}

// The search dialogs stay open beside the screen; each command starts the
// run afresh on the list's first record.
void TfrmTables::Find1Click()
{
    // m_search starts over, and the cursor goes to the first row of its column before the dialog
    // shows.
    m_search.restart();
    goToFirstRecordOfTheColumn();
    FindDialog1->show();
    FindDialog1->raise();
}

void TfrmTables::Replace1Click()
{
    m_search.restart();
    goToFirstRecordOfTheColumn();
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
}

// The search goes through the records of the column the cursor is in.
void TfrmTables::goToFirstRecordOfTheColumn()
{
    // The current column is kept, or column 0 when there is none.
    if (m_listDataSet && m_listDataSet->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_listDataSet->index(0, std::max(0, DBGrid1->currentIndex().column())));
}

void TfrmTables::searchStep(const std::function<SearchOutcome(const SearchColumn &, int)> &step)
{
    if (!m_listDataSet)
        return;
    // The search runs in the grid's current column from its current row, each taken as 0 when
    // there is no current cell.
    const int column = std::max(0, DBGrid1->currentIndex().column());
    const int row = std::max(0, DBGrid1->currentIndex().row());
    SearchOutcome outcome;
    try {
        outcome = step(SearchColumn{*m_listDataSet, column}, row);
    } catch (const RecordNotEditable &locked) {
        DBGrid1->setCurrentIndex(m_listDataSet->index(locked.row(), column));
        Dialogs::instance().error(u"Error"_s, locked.message());
        return;
    }
    // With no match the message shows, and the cursor still moves to the row the outcome gives.
    if (outcome.noMatches)
        Dialogs::instance().message(u"No matches found"_s);
    DBGrid1->setCurrentIndex(m_listDataSet->index(outcome.row, column));
}

void TfrmTables::FindDialog1Find()
{
    searchStep([this](const SearchColumn &where, int row) {
        return m_search.findNext(where, row, FindDialog1->findText(), FindDialog1->direction(),
                                 FindDialog1->matchCase());
    });
}

void TfrmTables::ReplaceDialog1Find()
{
    searchStep([this](const SearchColumn &where, int row) {
        // Find from the replace dialog always searches down and ignores case.
        return m_search.findNext(where, row, ReplaceDialog1->findText(), SearchDirection::Down, false);
    });
}

void TfrmTables::ReplaceDialog1Replace()
{
    searchStep([this](const SearchColumn &where, int row) {
        // The last argument tells replace whether to change only the current match or every match
        // in the column.
        return m_search.replace(where, row, ReplaceDialog1->findText(), ReplaceDialog1->replaceText(), false);
    });
}

void TfrmTables::ReplaceDialog1ReplaceAll()
{
    searchStep([this](const SearchColumn &where, int row) {
        return m_search.replace(where, row, ReplaceDialog1->findText(), ReplaceDialog1->replaceText(), true);
    });
}
