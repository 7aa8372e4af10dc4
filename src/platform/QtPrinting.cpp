/*
 * Prints and previews prepared reports with Qt. print sizes the printer's page to the report's
 * exact size with no margins and lets askPrintChoice read the range, copy count and collation from
 * the print dialog. It then resets the copy count to one and paints the pages itself, in the order
 * printedPageOrder gives. Copies and collation are therefore laid out here rather than by the
 * printer driver. A failure to start painting raises AppError.
 */
#include "platform/QtPrinting.h"

#include "platform/AppError.h"
#include "report/PreparedReport.h"
#include "report/PreviewWindow.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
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
    // Both stay 0 unless the user picks a page range in the dialog.
    int firstPage = 0;
    int lastPage = 0;
    int copies = 1;
    bool collate = true;
};

bool askPrintChoice(QPrinter &printer, int pages, PrintChoice &choice)
{
    // These starting values are what the dialog shows first.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The pages offered are numbered from 1 to the report's page count.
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
    // Back to one copy so the driver does not multiply the copies that printedPageOrder already
    // lays out.
    printer.setCopyCount(1);
    return true;
}
}

bool QtPrinting::print(const PreparedReport &report)
{
    // Checked before any dialog opens, so no dialog appears for an empty report or on a machine
    // without printers.
    if (report.pageCount() == 0 || QPrinterInfo::availablePrinters().isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // ExactMatch keeps the report's own size rather than snapping to the nearest standard paper. A
    // full page with zero margins puts the painter's origin at the corner of the sheet.
    printer.setPageLayout(QPageLayout(QPageSize(report.pageSizeMm(), QPageSize::Millimeter, QString(),
                                                QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(report.title().isEmpty() ? QStringLiteral("Kestrelvane Point of Sale report") : report.title());
    PrintChoice choice;
    if (!askPrintChoice(printer, report.pageCount(), choice))
        return false;
    const QList<int> pages =
        printedPageOrder(report.pageCount(), choice.firstPage, choice.lastPage, choice.copies, choice.collate);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Unable to print to %1").arg(printer.printerName()));
    // The whole sheet in device pixels at the printer's resolution; each page is painted into a
    // rectangle of that size at 0,0.
    const QRectF sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int i = 0; i < pages.size(); ++i) {
        // newPage is called only between pages; calling it before the first page would print a
        // blank sheet.
        if (i > 0)
            printer.newPage();
        report.paintPage(painter, pages[i], QRectF(QPointF(0, 0), sheet.size()));
    }
    painter.end();
    return true;
}
