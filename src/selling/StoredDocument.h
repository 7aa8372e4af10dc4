#pragma once

#include "report/PreparedReport.h"
#include "report/ReportRunning.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TDM;
class TTable;

// What became of a printout sent to the preview or the printer.
struct PrintResult {
    enum class Outcome {
        Done,       // shown in the preview, or sent to the printer
        NotPrinted, // the print dialog was cancelled (or there was no printer)
        Failed,     // an error stopped it; failure holds its text
    };
    Outcome outcome = Outcome::Done;
    QString failure;
};

// The way every document that is stored and printed goes (a sale, a work
// order, a pick-up, a refund). The tables it writes are opened first, so a
// damaged one is checked and repaired while no transaction holds it. Inside
// one transaction the rows are written, the stock changed and the printout
// prepared from the rows just written, so an error in any of them (a
// template's included) rolls everything back. Then the commit; only after it
// is the printout shown or printed, so that no window is open while the
// store file's write lock is held and other tills wait. What happens at the
// printer cannot undo the storing: the printout is kept, and printing it
// again stores nothing.
//
//   StoredDocument receipt;                     // one per screen
//   receipt.store(dm, {&dm.tblSalesItems, &dm.tblSales},
//                 [&] { /* write the rows */ },
//                 [&] { return PrepareReport(run); });
//   const PrintResult result = receipt.print(output);   // and later: Reprint
class StoredDocument
{
public:
    // Opens the tables (the first names what an error at the start of the
    // transaction is about), runs write and prepare in one transaction and
    // commits, then tells the queue of rows for the server (SyncQueue). An
    // error rolls back and travels on; the printout of the document stored
    // before is then kept.
    void store(TDM &dm, const QList<TTable *> &tables, const std::function<void()> &write,
               const std::function<PreparedReport()> &prepare);

    // Shows or prints the printout of the document stored last; stores
    // nothing. An error of the preview or the printer is caught and told in
    // the result.
    PrintResult print(ReportOutput output) const;
    bool hasPrintout() const { return m_printout.has_value(); }

private:
    std::optional<PreparedReport> m_printout;
};

// What the cashier is told when the printout of a stored document did not
// come out: the document ("The receipt of sale 2403000001"), why, and what
// still stands ("The sale is stored; Reprint (Ctrl+R) prints its receipt.").
QString NotPrintedMessage(const QString &document, const PrintResult &result, const QString &stillStands);
// The status line after it: "The receipt was not printed: Reprint (Ctrl+R) prints it."
QString NotPrintedStatus(const QString &printout);
