#include "report/QtPrinting.h"

#include "platform/AppError.h"
#include "report/PreparedReport.h"
#include "report/PreviewWindow.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QString QtPrinting::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

void QtPrinting::preview(const PreparedReport &report)
{
    PreviewWindow window(report, QApplication::activeWindow());
    window.exec();
}

namespace {
// The print dialog's choices, read back before the printer is reset to one
// copy: the copies are laid out here, in the order the user asked for.
struct PrintChoice {
    int firstPage = 0;
    int lastPage = 0;
    int copies = 1;
    bool collate = true;
};

bool askPrintChoice(QPrinter &printer, int pages, PrintChoice &choice)
{
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, pages);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange) {
        choice.firstPage = printer.fromPage();
        choice.lastPage = printer.toPage();
    }
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    printer.setCopyCount(1);
    return true;
}

QString printJobName(const PreparedReport &report)
{
    return report.parts().title.isEmpty() ? QStringLiteral("Kestrelvane Point of Sale report") : report.parts().title;
}

// The template's paper by its standard name, so that the print dialog offers
// the printer's own A4 or Letter; a receipt roll as long as its content.
QPageLayout pageLayoutOf(const PreparedReport &report)
{
    const PageSetup &page = report.page();
    const auto orientation = page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    switch (page.paper) {
    case PageSetup::Paper::A4:
        return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
    case PageSetup::Paper::Letter:
        return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0));
    case PageSetup::Paper::Receipt80:
        break;
    }
    return QPageLayout(QPageSize(report.pageSizeMm(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Where a failed job was going: the file of a print to file, else the printer.
QString destination(const QPrinter &printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}
}

bool QtPrinting::print(const PreparedReport &report)
{
    if (report.pageCount() == 0 || QPrinterInfo::availablePrinters().isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // The template's own paper is offered first; whatever sheet is chosen,
    // each page prints at its own size, centred.
    printer.setPageLayout(pageLayoutOf(report));
    printer.setDocName(printJobName(report));
    PrintChoice choice;
    if (!askPrintChoice(printer, report.pageCount(), choice))
        return false;
    const QList<int> pages =
        printedPageOrder(report.pageCount(), choice.firstPage, choice.lastPage, choice.copies, choice.collate);
    if (!report.paintSheets(printer, pages, [&printer] { return printer.newPage(); }))
        throw AppError(QStringLiteral("Unable to print to %1").arg(destination(printer)));
    return true;
}
