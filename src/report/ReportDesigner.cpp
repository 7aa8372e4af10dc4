/*
 * A modal editor for a report template, with the source text, a list of insertable names, the
 * prepared pages and a list of problems. Each edit restarts a single-shot timer, and when it fires
 * refreshPreview loads the text into the Report. It reruns a changed SQL statement into its
 * dataset, prepares the pages, shows them, and rebuilds the name and problem lists. Preview, print
 * and export refresh first and refuse to go on while the template has an error. Close, Escape, New
 * and Open all pass through editsMayGo, which asks about unsaved edits before anything is lost.
 */
#include "report/ReportDesigner.h"

#include "report/PageView.h"
#include "report/Report.h"
#include "report/TemplateEdit.h"

#include "app/Icons.h"
#include "i18n/Language.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Printing.h"
#include "widgets/ScreenFit.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Offered in the name list after fields, variables and dictionary entries; "Cell" only has a value
// while a value handler answers it.
const QStringList builtInValues{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Cell")};
// Used by both Open and Save as; Save as adds ".frf" when the chosen name has no suffix.
const QString templateFilter = QStringLiteral("Report templates (*.frf)");
// The help page about the template format (made from Reports/README.md).
constexpr int templateHelpTopic = 250;

// The designer's own texts; the page controls add theirs. The caption is the
// start of the title, which names the template after it.
const QStringList translatedTexts{
    QStringLiteral("frmDesigner.Caption"),
    QStringLiteral("frmDesigner.actNew.Caption"),
    QStringLiteral("frmDesigner.actNew.Hint"),
    QStringLiteral("frmDesigner.actOpen.Caption"),
    QStringLiteral("frmDesigner.actOpen.Hint"),
    QStringLiteral("frmDesigner.actSave.Caption"),
    QStringLiteral("frmDesigner.actSave.Hint"),
    QStringLiteral("frmDesigner.actSaveAs.Caption"),
    QStringLiteral("frmDesigner.actSaveAs.Hint"),
    QStringLiteral("frmDesigner.actPreview.Caption"),
    QStringLiteral("frmDesigner.actPreview.Hint"),
    QStringLiteral("frmDesigner.actPrint.Caption"),
    QStringLiteral("frmDesigner.actPrint.Hint"),
    QStringLiteral("frmDesigner.actExport.Caption"),
    QStringLiteral("frmDesigner.actExport.Hint"),
    QStringLiteral("frmDesigner.actHelp.Caption"),
    QStringLiteral("frmDesigner.actHelp.Hint"),
    QStringLiteral("frmDesigner.actClose.Caption"),
    QStringLiteral("frmDesigner.actClose.Hint"),
    QStringLiteral("frmDesigner.lstFields.Hint"),
    QStringLiteral("frmDesigner.lstProblems.Hint"),
};
}

// The file name starts as the report's loaded template, so Save writes back to that same file.
ReportDesigner::ReportDesigner(Report &report, QWidget *parent)
    : PagesScreen("frmDesigner", parent)
    , m_report(report)
    , m_fileName(report.fileName())
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Escape closes like Close does, and unsaved edits are asked about first.
    setEscapeKey(EscapeKey::Cancels);
    setHelpTopic(templateHelpTopic);
    ResizeWithinScreen(*this, QSize(1300, 850));
    setWindowTitle(QStringLiteral("Report designer"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = named(new QToolBar(this), "tbDesigner");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    auto *splitter = new QSplitter(this);
    m_fields = named(new QListWidget(splitter), "lstFields");
    m_fields->setToolTip(QStringLiteral("Double-click to insert at the cursor"));
    connectGuarded(m_fields, &QListWidget::itemActivated, this, &ReportDesigner::fieldActivated);
    m_source = named(new TemplateEdit(splitter), "edtSource");
    splitter->addWidget(makePageScroller(splitter));
    // The name list gets one share of any spare width and the source and pages four each: 900
    // spare pixels go 100, 400 and 400.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, 4);
    layout->addWidget(splitter, 1);

    m_problems = named(new QListWidget(this), "lstProblems");
    m_problems->setToolTip(QStringLiteral("Click a problem to go to its line"));
    m_problems->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The list is capped at about six lines of text and stays hidden until listProblems finds
    // something.
    m_problems->setMaximumHeight(6 * m_problems->fontMetrics().height());
    m_problems->hide();
    connectGuarded(m_problems, &QListWidget::itemClicked, this, &ReportDesigner::problemChosen);
    connectGuarded(m_problems, &QListWidget::itemActivated, this, &ReportDesigner::problemChosen);
    layout->addWidget(m_problems);
    layout->addWidget(makeStatusBar(this));
    buildToolBar(bar);
    // Comes after buildToolBar, which creates the actions these texts name.
    TLanguage::translateScreen(this, translatedTexts + pageControlTexts());
    // Taken after translation and before showTitle, so each title is the translated caption plus
    // one file name, never a name added onto an earlier one.
    m_caption = windowTitle();

    // Every textChanged restarts the 400 ms single-shot timer, so a preview is prepared only once
    // typing pauses that long.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(400);
    connectGuarded(m_typing, &QTimer::timeout, this, &ReportDesigner::refreshPreview);
    connect(m_source, &QPlainTextEdit::textChanged, m_typing, qOverload<>(&QTimer::start));

    if (report.hasTemplate())
        m_source->setPlainText(report.reportTemplate().source());
    // If the first template fails to load, m_prepared stays null, which is why the zoom is chosen
    // only when it exists.
    refreshPreview();
    if (m_prepared)
        chooseZoomFor(*m_prepared);
    showTitle();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildToolBar(QToolBar *bar)
{
    connectGuarded(addToolButton(bar, "actNew", QStringLiteral("New"), QStyle::SP_FileIcon, QKeySequence::New),
                   &QAction::triggered, this, &ReportDesigner::newClick);
    connectGuarded(
        addToolButton(bar, "actOpen", QStringLiteral("Open..."), QStyle::SP_DialogOpenButton, QKeySequence::Open),
        &QAction::triggered, this, &ReportDesigner::openClick);
    connectGuarded(
        addToolButton(bar, "actSave", QStringLiteral("Save"), QStyle::SP_DialogSaveButton, QKeySequence::Save),
        &QAction::triggered, this, &ReportDesigner::saveClick);
    connectGuarded(addToolButton(bar, "actSaveAs", QStringLiteral("Save as...")), &QAction::triggered, this,
                   &ReportDesigner::saveAsClick);
    bar->addSeparator();
    connectGuarded(addToolButton(bar, "actPreview", QStringLiteral("Preview"), QStyle::SP_FileDialogContentsView),
                   &QAction::triggered, this, &ReportDesigner::previewClick);
    connectGuarded(addToolButton(bar, "actPrint", QStringLiteral("Print"), QStyle::SP_FileIcon, QKeySequence::Print),
                   &QAction::triggered, this, &ReportDesigner::printClick);
    connectGuarded(addToolButton(bar, "actExport", QStringLiteral("Export...")), &QAction::triggered, this,
                   &ReportDesigner::exportClick);
    bar->addSeparator();
    // The page keys move the cursor in the source; the buttons turn the pages.
    addPageControls(bar, PageKeys::Leave);
    bar->addSeparator();
    // F1 opens the help too, as on every screen.
    connectGuarded(addToolButton(bar, "actHelp", QStringLiteral("Help"), QStyle::SP_DialogHelpButton),
                   &QAction::triggered, this, &ReportDesigner::showHelp);
    // Close goes through accept, which ends in done(), so unsaved edits are asked about here too.
    connectGuarded(addToolButton(bar, "actClose", QStringLiteral("Close"),
                                 ThemeIcon(QStringLiteral("window-close"), QStringLiteral("close"))),
                   &QAction::triggered, this, &QDialog::accept);
}

void ReportDesigner::edit(Report &report, QWidget *parent, const QString &dataset, StatementRunner runner)
{
    // The constructor has already prepared once without a runner; setStatementRunner then records
    // the current SQL as already run, so nothing reruns until the SQL changes.
    ReportDesigner designer(report, parent);
    if (runner)
        designer.setStatementRunner(dataset, std::move(runner));
    designer.exec();
}

void ReportDesigner::setStatementRunner(const QString &dataset, StatementRunner runner)
{
    m_datasetOfStatement = dataset;
    m_runStatement = std::move(runner);
    // Seeded with the template's current statement so the first refresh does not run again what
    // the caller already ran.
    m_statement = m_report.dictionaryVariable(QStringLiteral("SQL"));
    m_statementError.clear();
}

QString ReportDesigner::source() const
{
    return m_source->toPlainText();
}

void ReportDesigner::setSource(const QString &source)
{
    m_source->setPlainText(source);
}

QStringList ReportDesigner::problems() const
{
    QStringList texts;
    for (int row = 0; row < m_problems->count(); ++row)
        texts.append(m_problems->item(row)->text());
    return texts;
}

void ReportDesigner::fillFieldList()
{
    QStringList names;
    for (const ReportDataset *dataset : m_report.datasets()) {
        for (const QString &field : dataset->fieldNames())
            names.append(dataset->name() + u'.' + field);
    }
    names += ReportVariables::names();
    if (m_report.hasTemplate())
        names += m_report.reportTemplate().dictionary().keys();
    names += builtInValues;
    // A name found in two sources, such as a variable that is also a dictionary entry, is listed
    // once at its first place.
    names.removeDuplicates();
    QStringList shown;
    for (int row = 0; row < m_fields->count(); ++row)
        shown.append(m_fields->item(row)->text());
    // Rebuilt only when it changed, so that typing keeps the list's place.
    if (shown == names)
        return;
    m_fields->clear();
    m_fields->addItems(names);
}

void ReportDesigner::fieldActivated(QListWidgetItem *item)
{
    insertField(item->text());
}

void ReportDesigner::insertField(const QString &name)
{
    // Wraps the name in brackets, so "Items.Price" is inserted as "[Items.Price]".
    m_source->insertPlainText(u'[' + name + u']');
    m_source->setFocus();
}

void ReportDesigner::refreshPreview()
{
    // A template that does not parse keeps the last good preview on screen.
    try {
        prepareSource();
        m_errorText.clear();
        m_errorLine = 0;
    } catch (const TemplateError &error) {
        m_errorText = error.message();
        m_errorLine = error.line();
    } catch (const AppError &error) {
        m_errorText = error.message();
        m_errorLine = 0;
    }
    // Both lists are rebuilt even after an error, so the error itself shows up among the problems.
    fillFieldList();
    listProblems();
}

void ReportDesigner::prepareSource()
{
    // Stopping the timer keeps a pending timeout from preparing the same text again after a direct
    // refresh.
    m_typing->stop();
    m_report.loadFromText(source(), m_fileName.isEmpty() ? QStringLiteral("(new template)") : m_fileName);
    // Runs after loading, because it reads SQL from the new dictionary, and before prepare, so the
    // new rows are the ones printed.
    runChangedStatement();
    // Replaced only when prepare succeeds; if loading throws first, the previous pages stay in
    // m_prepared and on screen.
    m_prepared = std::make_unique<PreparedReport>(m_report.prepare());
    showPages(m_prepared.get(), true);
}

void ReportDesigner::runChangedStatement()
{
    if (!m_runStatement)
        return;
    const std::optional<QString> statement = m_report.dictionaryVariable(QStringLiteral("SQL"));
    // A template that drops its SQL variable counts as a change too, and runs an empty statement.
    if (statement == m_statement)
        return;
    // Recorded before running, so a failing statement is not retried on each keystroke until its
    // text changes again.
    m_statement = statement;
    // A statement that fails keeps the rows of the last one that ran, so that
    // the fields stay listed while it is being typed.
    try {
        m_report.dataset(m_datasetOfStatement).setSource(m_runStatement(statement.value_or(QString())));
        m_statementError.clear();
    } catch (const AppError &error) {
        m_statementError = error.message();
    }
}

void ReportDesigner::listProblems()
{
    m_problems->clear();
    if (!m_errorText.isEmpty())
        addProblem(m_errorLine, m_errorText);
    if (!m_statementError.isEmpty())
        addProblem(0, QStringLiteral("SQL: %1").arg(m_statementError));
    // Unknown names come from the last successful prepare, which is stale while the source has an
    // error, so they are listed only when it parsed.
    if (m_errorText.isEmpty()) {
        for (const UnknownName &unknown : m_report.unknownNames())
            addProblem(unknown.line, QStringLiteral("line %1: [%2] is no dataset, field or variable and prints blank")
                                         .arg(unknown.line)
                                         .arg(unknown.name));
    }
    m_problems->setVisible(m_problems->count() > 0);
}

void ReportDesigner::addProblem(int line, const QString &text)
{
    auto *item = new QListWidgetItem(text, m_problems);
    // The line is kept in the item's UserRole; problems without a line store 0.
    item->setData(Qt::UserRole, line);
}

void ReportDesigner::problemChosen(QListWidgetItem *item)
{
    const int line = item->data(Qt::UserRole).toInt();
    if (line > 0)
        m_source->goToLine(line);
}

const PreparedReport &ReportDesigner::currentReport()
{
    // Refreshing here makes the output match the text even when the typing timer is still pending.
    refreshPreview();
    // Any load error, syntax or file, stops the output with its message; after a clean refresh
    // m_prepared is set.
    if (!m_errorText.isEmpty())
        throw AppError(m_errorText);
    return *m_prepared;
}

void ReportDesigner::previewClick()
{
    Printing::instance().preview(currentReport());
}

void ReportDesigner::printClick()
{
    // A report that printed nothing has no sheet to send.
    const PreparedReport &report = currentReport();
    if (report.pageCount() > 0)
        Printing::instance().print(report);
}

void ReportDesigner::exportClick()
{
    exportReport(currentReport());
}

void ReportDesigner::done(int result)
{
    if (editsMayGo())
        QDialog::done(result);
}

bool ReportDesigner::editsMayGo()
{
    // An unmodified source closes or moves on without a question.
    if (!m_source->document()->isModified())
        return true;
    const QString name = m_fileName.isEmpty() ? QStringLiteral("the new template") : QFileInfo(m_fileName).fileName();
    switch (Dialogs::instance().askUnsaved(QStringLiteral("Save the changes to %1 before closing?").arg(name))) {
    case Dialogs::UnsavedChoice::Save:
        saveClick();
        // A save that failed or was cancelled keeps the designer open.
        return !m_source->document()->isModified();
    case Dialogs::UnsavedChoice::Discard:
        return true;
    case Dialogs::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void ReportDesigner::newClick()
{
    if (editsMayGo())
        startWith(QString(), QString());
}

void ReportDesigner::openClick()
{
    if (!editsMayGo())
        return;
    const auto path = Dialogs::instance().openFile(QStringLiteral("Open a template"),
                                                   QFileInfo(m_fileName).absolutePath(), templateFilter);
    if (!path)
        return;
    const std::optional<QString> text = ReadTemplateFile(*path);
    // A missing file gives nullopt here; a file that exists but cannot be read has already raised
    // AppError inside ReadTemplateFile.
    if (!text)
        throw AppError(QStringLiteral("%1 not found").arg(*path));
    startWith(*text, *path);
}

void ReportDesigner::startWith(const QString &source, const QString &fileName)
{
    m_fileName = fileName;
    m_source->setPlainText(source);
    // The flag is cleared after the text is set, so the loaded or empty text counts as saved.
    m_source->document()->setModified(false);
    refreshPreview();
    showTitle();
}

void ReportDesigner::saveClick()
{
    // A template never saved has no name yet, so Save asks for one.
    if (m_fileName.isEmpty())
        saveAsClick();
    else
        writeTo(m_fileName);
}

void ReportDesigner::saveAsClick()
{
    const auto path = Dialogs::instance().saveFile(QStringLiteral("Save the template as"),
                                                   QFileInfo(m_fileName).absolutePath(), templateFilter);
    if (!path)
        return;
    // "receipt" is saved as "receipt.frf", while "receipt.txt" keeps its own suffix.
    writeTo(QFileInfo(*path).suffix().isEmpty() ? *path + QStringLiteral(".frf") : *path);
}

void ReportDesigner::writeTo(const QString &path)
{
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file as it was;
    // the text is stored as UTF-8.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source().toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
    // Name and modified flag change only after the commit succeeds; when it fails, editsMayGo
    // still sees unsaved edits and keeps the designer open.
    m_fileName = path;
    m_source->document()->setModified(false);
    // The refresh loads the text under its new path, so the report's file name follows the save.
    refreshPreview();
    showTitle();
}

void ReportDesigner::showTitle()
{
    // With the caption "Report designer" and the file receipt.frf, the title is "Report designer -
    // receipt.frf".
    setWindowTitle(m_caption + QStringLiteral(" - ")
                   + (m_fileName.isEmpty() ? QStringLiteral("(new template)") : QFileInfo(m_fileName).fileName()));
}
