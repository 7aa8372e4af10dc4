/*
 * Builds the page-viewing controls that the report screens share and keeps them in step with a
 * PageView. The zoom box sets the view's zoom; the four page actions and the page box move it
 * through goToPage. showPages swaps the report and refreshes the page range and count label.
 * makePageScroller must come before any page method, since they all go through m_view, and
 * addPageControls before showPages, which writes to the page box. Page numbers are 0-based inside
 * the view and 1-based in the page box.
 */
#include "report/PagesScreen.h"

#include "report/PageView.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace {
// The ending of the chosen name decides the format in PreparedReport::exportTo.
const QString exportFilter = QStringLiteral(
    "Saved report (*.kvp);;PDF document (*.pdf);;HTML page (*.html);;Plain text (*.txt);;"
    "CSV, fields separated by \";\" (*.csv);;OpenDocument text (*.odt)");

struct ZoomChoice {
    const char *caption;
    PageView::Zoom zoom;
    int percent;
};
// The zoom a report opens at: a receipt roll at its real size, a sheet as
// wide as the window.
constexpr int pageWidthChoice = 0;
// Indexes into zoomChoices: 4 is "100%" and 0 is "Page width"; they must follow the table if it is
// reordered.
constexpr int realSizeChoice = 4;
const ZoomChoice zoomChoices[] = {
    {"Page width", PageView::Zoom::FitWidth, 100}, {"Whole page", PageView::Zoom::WholePage, 100},
    {"50%", PageView::Zoom::Percent, 50},          {"75%", PageView::Zoom::Percent, 75},
    {"100%", PageView::Zoom::Percent, 100},        {"150%", PageView::Zoom::Percent, 150},
    {"200%", PageView::Zoom::Percent, 200},
};

// The page controls' texts a language file may replace, after the screen's name.
const char *const pageControlPaths[] = {
    "cboZoom.Items",
    "cboZoom.Hint",
    "actFirst.Caption",
    "actFirst.Hint",
    "actPrior.Caption",
    "actPrior.Hint",
    "spnPage.Hint",
    "PageCountText",
    "actNext.Caption",
    "actNext.Hint",
    "actLast.Caption",
    "actLast.Hint",
};

// An empty key sequence gives the action no shortcut.
QKeySequence keyIf(bool wanted, const QKeySequence &key)
{
    return wanted ? key : QKeySequence();
}
}

PagesScreen::PagesScreen(QAnyStringView name, QWidget *parent)
    : Screen(name, parent)
{
}

PageScroller *PagesScreen::makePageScroller(QWidget *parent)
{
    m_scroll = named(new PageScroller(parent), "sbPages");
    // The view is the one the scroller owns; the page methods reach it through m_view.
    m_view = m_scroll->view();
    return m_scroll;
}

QStatusBar *PagesScreen::makeStatusBar(QWidget *parent)
{
    auto *status = new QStatusBar(parent);
    m_status = named(new QLabel(status), "lblStatus");
    // A stretch of 1 gives the label the rest of the status bar's width.
    status->addWidget(m_status, 1);
    return status;
}

void PagesScreen::addPageControls(QToolBar *bar, PageKeys keys)
{
    const bool turn = keys == PageKeys::Turn;
    m_zoom = named(new QComboBox(bar), "cboZoom");
    for (const ZoomChoice &choice : zoomChoices)
        m_zoom->addItem(QString::fromLatin1(choice.caption));
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    bar->addWidget(m_zoom);
    connectGuarded(m_zoom, &QComboBox::currentIndexChanged, this, &PagesScreen::zoomChosen);
    bar->addSeparator();

    connectGuarded(addToolButton(bar, "actFirst", QStringLiteral("First page"), QStyle::SP_MediaSkipBackward,
                                 keyIf(turn, QKeySequence(Qt::CTRL | Qt::Key_Home))),
                   &QAction::triggered, this, &PagesScreen::firstPage);
    connectGuarded(addToolButton(bar, "actPrior", QStringLiteral("Previous page"), QStyle::SP_ArrowLeft,
                                 keyIf(turn, QKeySequence(Qt::Key_PageUp))),
                   &QAction::triggered, this, &PagesScreen::priorPage);
    m_page = named(new QSpinBox(bar), "spnPage");
    m_page->setToolTip(QStringLiteral("Page"));
    bar->addWidget(m_page);
    m_pageCount = named(new QLabel(bar), "lblPages");
    bar->addWidget(m_pageCount);
    // showPages and showPageNumber block this box's signals while setting it, so their updates do
    // not come back as pageTyped.
    connectGuarded(m_page, &QSpinBox::valueChanged, this, &PagesScreen::pageTyped);
    connectGuarded(addToolButton(bar, "actNext", QStringLiteral("Next page"), QStyle::SP_ArrowRight,
                                 keyIf(turn, QKeySequence(Qt::Key_PageDown))),
                   &QAction::triggered, this, &PagesScreen::nextPage);
    connectGuarded(addToolButton(bar, "actLast", QStringLiteral("Last page"), QStyle::SP_MediaSkipForward,
                                 keyIf(turn, QKeySequence(Qt::CTRL | Qt::Key_End))),
                   &QAction::triggered, this, &PagesScreen::lastPage);
    // The page buttons show their pictures alone, their hints naming them, so
    // that a tool bar showing captions keeps room for the screen's commands.
    for (const char *name : {"actFirst", "actPrior", "actNext", "actLast"}) {
        // Finds each page action by its object name on the bar; where no tool button shows it,
        // nothing changes.
        QAction *action = bar->findChild<QAction *>(QLatin1StringView(name));
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void PagesScreen::showPages(const PreparedReport *report, bool keepPage)
{
    // Read before setReport replaces the report, so the old page index is carried over; keepPage
    // false starts at page 0.
    const int page = keepPage ? m_view->page() : 0;
    m_shown = report;
    m_view->setReport(report);
    m_view->setPage(page);
    const int pages = pageCount();
    m_page->blockSignals(true);
    // With no pages the range is 0 to 0, so the box shows 0; otherwise it runs from 1 to the page
    // count.
    m_page->setRange(pages > 0 ? 1 : 0, pages);
    m_page->blockSignals(false);
    m_pageCount->setText(m_pageCountText.arg(pages));
    showPageNumber();
}

void PagesScreen::chooseZoomFor(const PreparedReport &report)
{
    // Changing the index emits currentIndexChanged, which reaches zoomChosen and applies the zoom.
    m_zoom->setCurrentIndex(report.page().rollPaper() ? realSizeChoice : pageWidthChoice);
}

QStringList PagesScreen::pageControlTexts() const
{
    QStringList paths;
    for (const char *path : pageControlPaths)
        paths.append(objectName() + u'.' + QLatin1StringView(path));
    return paths;
}

int PagesScreen::currentPage() const
{
    return m_view->page();
}

int PagesScreen::pageCount() const
{
    // With no report shown the count is 0.
    return m_shown ? m_shown->pageCount() : 0;
}

void PagesScreen::goToPage(int page)
{
    m_view->setPage(page);
    // Scrolls to the top of the new page before the page box is updated.
    m_scroll->verticalScrollBar()->setValue(0);
    showPageNumber();
}

void PagesScreen::showPageNumber()
{
    m_page->blockSignals(true);
    // Shows the 0-based view page as 1-based, or 0 when there are no pages.
    m_page->setValue(pageCount() > 0 ? m_view->page() + 1 : 0);
    m_page->blockSignals(false);
}

void PagesScreen::zoomChosen(int index)
{
    // The index is -1 when the combo box has no current item.
    if (index < 0 || index >= static_cast<int>(std::size(zoomChoices)))
        return;
    m_view->setZoom(zoomChoices[index].zoom, zoomChoices[index].percent);
}

void PagesScreen::firstPage() { goToPage(0); }
void PagesScreen::priorPage() { goToPage(m_view->page() - 1); }
void PagesScreen::nextPage() { goToPage(m_view->page() + 1); }
void PagesScreen::lastPage() { goToPage(pageCount() - 1); }
// The page box counts from 1, the view from 0.
void PagesScreen::pageTyped(int page) { goToPage(page - 1); }

void PagesScreen::exportReport(const PreparedReport &report)
{
    const auto path =
        Dialogs::instance().saveFile(QStringLiteral("Save or export the report"), QDir::homePath(), exportFilter);
    if (!path)
        return;
    // A name without an ending is saved as .kvp: "Sales" becomes "Sales.kvp". An unknown ending,
    // as in "report.v2", is left as it is and exportTo writes the saved format. If exportTo
    // throws, the status line is not changed.
    const QString file = QFileInfo(*path).suffix().isEmpty() ? *path + QStringLiteral(".kvp") : *path;
    report.exportTo(file);
    m_status->setText(QStringLiteral("Saved %1").arg(file));
}
