/*
 * Carries out StoredDocument. store opens every given table, then runs write and prepare inside
 * one transaction of the data module, and keeps the prepared printout only once that transaction
 * has returned. print hands the kept printout to the preview or the printer as often as it is
 * asked. The two text helpers build what the screens say when a printout did not come out.
 */
#include "selling/StoredDocument.h"

#include "platform/ExceptionText.h"
#include "platform/Printing.h"
#include "store/fDM.h"
#include "sync/SyncQueue.h"

void StoredDocument::store(TDM &dm, const QList<TTable *> &tables, const std::function<void()> &write,
                           const std::function<PreparedReport()> &prepare)
{
    for (TTable *table : tables)
        dm.OpenTable(*table);
    // Damage met by a statement is repaired after the rollback, and the
    // document is then written once more.
    m_printout = dm.withTransaction([&] {
        write();
        return prepare();
    });
    // Reached only when the transaction returned, so the queue hears only of rows that were
    // committed.
    SyncQueue::tellChanged();
}

PrintResult StoredDocument::print(ReportOutput output) const
{
    // Nothing stored yet on this screen counts as NotPrinted, not Failed, so the message carries
    // no error text.
    if (!m_printout)
        return {PrintResult::Outcome::NotPrinted, {}};
    try {
        if (output == ReportOutput::Preview) {
            Printing::instance().preview(*m_printout);
            return {};
        }
        if (!Printing::instance().print(*m_printout))
            return {PrintResult::Outcome::NotPrinted, {}};
        return {};
    } catch (...) {
        return {PrintResult::Outcome::Failed, currentExceptionText()};
    }
}

QString NotPrintedMessage(const QString &document, const PrintResult &result, const QString &stillStands)
{
    // A failure ends its part with the error text and a newline, so stillStands starts a line of
    // its own; otherwise everything stays in one line.
    const QString reason = result.outcome == PrintResult::Outcome::Failed
                               ? QStringLiteral("could not be printed: ") + result.failure + u'\n'
                               : QStringLiteral("was not printed. ");
    return document + u' ' + reason + stillStands;
}

QString NotPrintedStatus(const QString &printout)
{
    return QStringLiteral("The %1 was not printed: Reprint (Ctrl+R) prints it.").arg(printout);
}
