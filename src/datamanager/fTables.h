#pragma once

#include "datamanager/RecordSearch.h"

#include <functional>

#include "datamanager/RangeSelection.h"
#include "widgets/Screen.h"

#include <QHash>

class QAbstractItemModel;
class QAction;
class QDataWidgetMapper;
class QMenu;
class QMenuBar;
class QModelIndex;
class QSqlQueryModel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class TDM;
class TFindDialog;
class TReplaceDialog;
class TRadioGroup;
class TTableModel;
struct TablePage;

// The data manager: a list of data sets with a grid that shows and edits
// the chosen one, and a page per table with a control bound to each field,
// under a record navigator. The control panel makes one per use.
class TfrmTables : public Screen
{
    Q_OBJECT

public:
    explicit TfrmTables(TDM &dm, QWidget *parent = nullptr);

    // The data set the list grid shows, and the one the navigator serves.
    QAbstractItemModel *listDataSet() const { return m_listDataSet; }
    QAbstractItemModel *navigatorDataSet() const;
    // The table object's data source, made at its first use.
    TTableModel *dataSource(const QString &table);

public slots:
    void FormShow() override;
    void done(int result) override;
    void RadioGroup1Click();
    void PageControl1Change();
    void DBGrid1CellClick(const QModelIndex &index);
    void DBGrid1IndicatorClick(int row);
    void DBGrid1TitleClick(int column);
    void Close1Click();
    void InsertRecord1Click();
    void DeleteRecord1Click();
    void DeleteAllRecords1Click();
    void DataViews1Click();
    void ExporttoCSV1Click();
    void ImportCSVFile1Click();
    void NewSQLFile1Click();
    void EditSQLFile1Click();
    void ViewSQL1Click();
    void Repair1Click();
    void Backup1Click();
    void RestoreData1Click();
    void Find1Click();
    void Replace1Click();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void ReplaceDialog1ReplaceAll();
    void DBEngineManual1Click();
    void navigatorFirst();
    void navigatorPrior();
    void navigatorNext();
    void navigatorLast();
    void navigatorInsert();
    void navigatorDelete();
    void navigatorPost();
    void navigatorCancel();
    void navigatorRefresh();
    void showPostError(const QString &message);
    void DBGrid1Exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus(QMenuBar *bar);
    QAction *addItem(QMenu *menu, QAnyStringView name, const QString &caption, const QKeySequence &key = {});
    void buildNavigator();
    void buildListPage();
    void buildTablePage(const TablePage &page);
    void FormCreate();
    void FormClose();
    void showInGrid(QAbstractItemModel *dataSet);
    // The SQL file's rows in the grid; false when no file was chosen.
    bool OpenSQLFile();
    void openListDataSet();
    void fitColumnsToTheirRows();
    TTableModel *listTable() const;
    TTableModel *navigatorTable() const;
    QDataWidgetMapper *activeMapper() const;
    int navigatorRow() const;
    void moveNavigatorTo(int row);
    bool postNavigatorRow();
    void refreshLookups(QWidget *page);
    void showFirstRecord(QDataWidgetMapper *mapper);
    QString deleteAllQuestion(const QString &tableName) const;
    // The table the list shows, empty for an SQL file.
    QString listTableName() const;
    // The statement whose rows the navigator's data set shows, in its order.
    QString navigatorStatement() const;
    void reopenAfterRestore();
    void goToFirstRecordOfTheColumn();
    // Runs one search step on the list's selected column from the current
    // record and goes to the record it ends on.
    void searchStep(const std::function<SearchOutcome(const SearchColumn &, int)> &step);

    TDM &m_dm;
    QTabWidget *PageControl1;
    QWidget *tabList;
    TRadioGroup *RadioGroup1;
    QTableView *DBGrid1;
    QToolBar *DBNavigator1;
    QStatusBar *StatusBar1;
    QSqlQueryModel *m_qry1;
    QAbstractItemModel *m_listDataSet = nullptr;
    QHash<QString, TTableModel *> m_dataSources;
    QHash<QWidget *, QDataWidgetMapper *> m_mappers;
    QString m_sqlFolder;
    RecordSearch m_search;
    TFindDialog *FindDialog1;
    TReplaceDialog *ReplaceDialog1;
    // Shared by every opening of the screen, as the last click is.
    static RangeAnchor s_anchor;
};
