/*
 * Holds one parsed report template and its named datasets behind a program-wide shared instance,
 * and turns them into PreparedReport objects. loadFromFile or loadFromText parses the template.
 * prepare expands the body, header and footer, looking names up in the datasets and the template's
 * dictionary and collecting unknown names. showPreview and print hand the result to the Printing
 * service. The last prepared report is kept in m_prepared.
 */
#include "report/Report.h"

#include "report/TemplateExpansion.h"

#include "platform/AppError.h"
#include "platform/Printing.h"
#include "platform/ProgramWide.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

Report::Report() = default;
Report::~Report() = default;

namespace {
using SharedReport = ProgramWide<Report>;

// The shared report holds laid-out documents and database rows; they go with
// the application object, not after it at program exit.
void releaseSharedReport()
{
    // Registered with qAddPostRoutine, so it runs while the application object is destroyed.
    SharedReport::install(nullptr);
}
}

Report &Report::shared()
{
    // The shared report is created on first use. The release routine is registered only when an
    // application object exists; without one, nothing here releases it.
    if (!SharedReport::exists()) {
        auto report = std::make_unique<Report>();
        // These three names are created as DataSetAdapter, so a later userDataset call with one of
        // them raises logic_error.
        for (const char *name : {"frDBDataSet1", "frDBDataSet2", "frDBDataSet3"})
            report->dataset(QString::fromLatin1(name));
        SharedReport::install(std::move(report));
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseSharedReport);
    }
    return SharedReport::instance();
}

std::optional<QString> ReadTemplateFile(const QString &path)
{
    // A missing file gives nullopt, while a file that exists but cannot be opened raises AppError.
    // The contents are decoded as UTF-8.
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Unable to read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

bool Report::loadFromFile(const QString &path)
{
    // Running the previous template with this document's data would print
    // the wrong document, so only a missing file keeps it.
    const std::optional<QString> source = ReadTemplateFile(path);
    if (!source)
        return false;
    loadFromText(*source, path);
    return true;
}

void Report::loadFromText(const QString &source, const QString &fileName)
{
    m_template = ReportTemplate::parse(source, fileName);
}

const ReportTemplate &Report::reportTemplate() const
{
    // Callers must load a template first; a Report without one raises logic_error here, while
    // fileName and dictionaryVariable return empty values instead.
    if (!m_template)
        throw std::logic_error("report object holds no template");
    return *m_template;
}

QString Report::fileName() const
{
    return m_template ? m_template->fileName() : QString();
}

std::optional<QString> Report::dictionaryVariable(const QString &name) const
{
    if (!m_template)
        return std::nullopt;
    return m_template->variable(name);
}

namespace {
template <typename Kind>
Kind &datasetOfKind(std::map<QString, std::unique_ptr<ReportDataset>> &datasets, const QString &name)
{
    // operator[] inserts an empty slot for a new name, which is then filled with the requested
    // kind. An existing slot of another kind is left in place and raises logic_error. Names are
    // matched case-sensitively here, so "Sales" and "sales" can be two entries.
    auto &slot = datasets[name];
    if (!slot)
        slot = std::make_unique<Kind>(name);
    auto *typed = dynamic_cast<Kind *>(slot.get());
    if (!typed)
        throw std::logic_error("report dataset " + name.toStdString() + " is of another kind");
    return *typed;
}
}

DataSetAdapter &Report::dataset(const QString &name)
{
    return datasetOfKind<DataSetAdapter>(m_datasets, name);
}

UserDataset &Report::userDataset(const QString &name)
{
    return datasetOfKind<UserDataset>(m_datasets, name);
}

QList<const ReportDataset *> Report::datasets() const
{
    QList<const ReportDataset *> all;
    // Listed in map key order; the report keeps ownership of the pointers.
    for (const auto &[name, dataset] : m_datasets)
        all.append(dataset.get());
    return all;
}

PreparedReport Report::prepare()
{
    // Cleared first so the list holds only names unknown in this run.
    m_unknownNames.clear();
    if (!m_template) {
        // Without a template, the result is a report with no pages.
        m_prepared = std::make_unique<PreparedReport>(QString(), PageSetup{});
        return *m_prepared;
    }
    ExpansionSources sources;
    sources.dataset = [this](const QString &name) -> ReportDataset * {
        // The lookup ignores case and returns the first match in key order. When both "Sales" and
        // "sales" exist, "Sales" is returned because 'S' sorts before 's'.
        for (const auto &[own, dataset] : m_datasets) {
            if (own.compare(name, Qt::CaseInsensitive) == 0)
                return dataset.get();
        }
        return nullptr;
    };
    sources.dictionary = [this](const QString &name) { return dictionaryVariable(name); };
    sources.valueRequest = m_valueRequest;
    sources.unknownName = [this](int line, const QString &name) {
        const UnknownName unknown{line, name};
        // The same line and name pair is recorded once, however often it is expanded.
        if (!m_unknownNames.contains(unknown))
            m_unknownNames.append(unknown);
    };
    const QString body = expandTemplate(m_template->body(), sources);
    ReportParts parts;
    parts.headerHtml = expandTemplate(m_template->pageHeader(), sources, true);
    parts.footerHtml = expandTemplate(m_template->pageFooter(), sources, true);
    parts.resourceFolder = QFileInfo(m_template->fileName()).absolutePath();
    parts.title = m_documentName;
    m_prepared = std::make_unique<PreparedReport>(body, m_template->page(), parts);
    return *m_prepared;
}

void Report::showPreview()
{
    // Unlike print, the preview opens even when the report has no pages.
    Printing::instance().preview(prepare());
}

void Report::print()
{
    // A report that printed nothing has no sheet to send.
    const PreparedReport prepared = prepare();
    if (prepared.pageCount() > 0)
        Printing::instance().print(prepared);
}
