#pragma once

#include "report/PagesScreen.h"
#include "report/PreparedReport.h"
#include "report/RowSource.h"

#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QTimer;
class Report;
class TemplateEdit;

// Runs a template's `SQL` statement and gives its rows; a failing statement
// raises AppError with the database's text.
using StatementRunner = std::function<std::shared_ptr<const RowSource>(const QString &statement)>;

// The report designer: the template's source with line numbers beside a live
// preview of every page, the datasets' fields and the variables to insert at
// the cursor, the template's problems (syntax errors, names that print
// blank) by line, new, open, save and save as, preview, print and export.
class ReportDesigner final : public PagesScreen
{
    Q_OBJECT

public:
    explicit ReportDesigner(Report &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Opens the designer modally on the report's loaded template; with a
    // runner, a changed `SQL` variable is run again into the dataset.
    static void edit(Report &report, QWidget *parent = nullptr, const QString &dataset = {},
                     StatementRunner runner = {});

    // The template's statement was run already; the runner runs it again into
    // the dataset whenever the `SQL` variable changes.
    void setStatementRunner(const QString &dataset, StatementRunner runner);

    QString source() const;
    void setSource(const QString &source);
    QString fileName() const { return m_fileName; }
    // The syntax error of the source, empty while it parses.
    QString errorText() const { return m_errorText; }
    // Every problem listed under the source, as shown.
    QStringList problems() const;
    // Prepares the source now (the preview otherwise follows typing shortly).
    void refreshPreview();
    void insertField(const QString &name);

    // Close, Escape and the window's close button all end here: edits not
    // saved yet are saved, discarded or kept open, as the user answers.
    void done(int result) override;

private:
    void buildToolBar(class QToolBar *bar);
    void prepareSource();
    void runChangedStatement();
    void listProblems();
    void addProblem(int line, const QString &text);
    void problemChosen(QListWidgetItem *item);
    const PreparedReport &currentReport();
    bool editsMayGo();
    void fillFieldList();
    void fieldActivated(QListWidgetItem *item);
    void newClick();
    void openClick();
    void saveClick();
    void saveAsClick();
    void previewClick();
    void printClick();
    void exportClick();
    void startWith(const QString &source, const QString &fileName);
    void writeTo(const QString &path);
    void showTitle();

    Report &m_report;
    // The window's caption, in the chosen language, before the template's name.
    QString m_caption;
    QString m_fileName;
    TemplateEdit *m_source = nullptr;
    QListWidget *m_fields = nullptr;
    QListWidget *m_problems = nullptr;
    QTimer *m_typing = nullptr;
    std::unique_ptr<PreparedReport> m_prepared;
    QString m_errorText;
    int m_errorLine = 0;
    QString m_datasetOfStatement;
    StatementRunner m_runStatement;
    std::optional<QString> m_statement;
    QString m_statementError;
};
