/*
 * Builds the modal preview dialog around PagesScreen's page scroller, page view and status bar,
 * and runs its toolbar actions. The window holds its own PreparedReport copy. Opening a saved file
 * replaces that copy, and showReport hands it to the page view again. Search results live in
 * m_matches, with m_currentMatch as the index of the match stepped to, or -1 when none is current.
 * Every edit of the find box recomputes the matches. Find next and previous cycle through them,
 * turning pages and scrolling so the current one shows, while the status bar reports counts.
 */
#include "report/PreviewWindow.h"

#include "report/PageView.h"

#include "app/Icons.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Printing.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "widgets/ScreenFit.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The preview's own texts; the page controls add theirs.
const QStringList translatedTexts{
    QStringLiteral("frmPreview.Caption"),
    QStringLiteral("frmPreview.actOpen.Caption"),
    QStringLiteral("frmPreview.actOpen.Hint"),
    QStringLiteral("frmPreview.actSave.Caption"),
    QStringLiteral("frmPreview.actSave.Hint"),
    QStringLiteral("frmPreview.actPrint.Caption"),
    QStringLiteral("frmPreview.actPrint.Hint"),
    QStringLiteral("frmPreview.edtFind.placeholderText"),
    QStringLiteral("frmPreview.actFindPrevious.Caption"),
    QStringLiteral("frmPreview.actFindPrevious.Hint"),
    QStringLiteral("frmPreview.actFindNext.Caption"),
    QStringLiteral("frmPreview.actFindNext.Hint"),
    QStringLiteral("frmPreview.actHelp.Caption"),
    QStringLiteral("frmPreview.actHelp.Hint"),
    QStringLiteral("frmPreview.actClose.Caption"),
    QStringLiteral("frmPreview.actClose.Hint"),
};

// Given to setHelp in the constructor; the page is found relative to the program folder rather
// than the working directory.
void showPreviewHelp()
{
    Shell::instance().openFile(System::instance().programFolder() + QStringLiteral("help/preview.html"));
}
}

PreviewWindow::PreviewWindow(const PreparedReport &report, QWidget *parent)
    : PagesScreen("frmPreview", parent)
    , m_report(report)
{
    // Nothing is lost by closing a preview.
    setEscapeKey(EscapeKey::Cancels);
    setHelp(showPreviewHelp);
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    ResizeWithinScreen(*this, QSize(900, 1000));

    // Zero margins and spacing let the toolbar, pages and status bar meet edge to edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = named(new QToolBar(this), "tbPreview");
    layout->addWidget(bar);

    // Stretch 1 gives the page scroller all the height that the toolbar and status bar leave.
    layout->addWidget(makePageScroller(this), 1);
    layout->addWidget(makeStatusBar(this));

    // Translation comes after buildToolBar because the named actions and the find box it gives
    // texts to exist only from then on. Zoom is chosen before showReport so the first pages appear
    // at that zoom.
    buildToolBar(bar);
    TLanguage::translateScreen(this, translatedTexts + pageControlTexts());
    chooseZoomFor(m_report);
    showReport();
}

void PreviewWindow::buildToolBar(QToolBar *bar)
{
    // Page controls come first on the bar; the file, find, help and close groups follow, split by
    // separators.
    addPageControls(bar, PageKeys::Turn);
    bar->addSeparator();

    connectGuarded(addToolButton(bar, "actOpen", QStringLiteral("Open a saved report"), QStyle::SP_DialogOpenButton,
                                 QKeySequence::Open),
                   &QAction::triggered, this, &PreviewWindow::openClick);
    connectGuarded(addToolButton(bar, "actSave", QStringLiteral("Save or export"), QStyle::SP_DialogSaveButton,
                                 QKeySequence::Save),
                   &QAction::triggered, this, &PreviewWindow::saveClick);
    connectGuarded(addToolButton(bar, "actPrint", QStringLiteral("Print"),
                                 ThemeIcon(QStringLiteral("document-print"), QStringLiteral("print")),
                                 QKeySequence::Print),
                   &QAction::triggered, this, &PreviewWindow::printClick);
    bar->addSeparator();

    m_find = named(new QLineEdit(bar), "edtFind");
    m_find->setPlaceholderText(QStringLiteral("Find"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(180);
    bar->addWidget(m_find);
    // Every edit reruns the whole search, so highlights and the count follow typing at once.
    // Return in the box acts like Find next.
    connectGuarded(m_find, &QLineEdit::textChanged, this, &PreviewWindow::findTextChanged);
    connectGuarded(m_find, &QLineEdit::returnPressed, this, &PreviewWindow::findNext);
    // The standard Find shortcut sits on an action added to the window, and it only moves focus
    // into the find box.
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    addAction(focusFind);
    connect(focusFind, &QAction::triggered, m_find, qOverload<>(&QWidget::setFocus));
    connectGuarded(addToolButton(bar, "actFindPrevious", QStringLiteral("Find previous"), QStyle::SP_ArrowUp,
                                 QKeySequence::FindPrevious),
                   &QAction::triggered, this, &PreviewWindow::findPrevious);
    connectGuarded(addToolButton(bar, "actFindNext", QStringLiteral("Find next"), QStyle::SP_ArrowDown,
                                 QKeySequence::FindNext),
                   &QAction::triggered, this, &PreviewWindow::findNext);
    bar->addSeparator();

    // F1 opens the help too, as on every screen.
    connectGuarded(addToolButton(bar, "actHelp", QStringLiteral("Help"), QStyle::SP_DialogHelpButton),
                   &QAction::triggered, this, &PreviewWindow::showHelp);
    // Escape closes the preview too; the hint names it.
    connectGuarded(addToolButton(bar, "actClose", hintNamingKey(QStringLiteral("Close"), QKeySequence::Cancel),
                                 ThemeIcon(QStringLiteral("window-close"), QStringLiteral("close"))),
                   &QAction::triggered, this, &QDialog::accept);
}

void PreviewWindow::showReport()
{
    // The find box keeps its text across reports, so findTextChanged reruns that search on the
    // report now shown and refreshes the highlights and status.
    showPages(&m_report, false);
    m_matches.clear();
    m_currentMatch = -1;
    findTextChanged();
}

void PreviewWindow::openClick()
{
    const auto path = Dialogs::instance().openFile(QStringLiteral("Open a saved report"), QDir::homePath(),
                                                   QStringLiteral("Saved report (*.kvp)"));
    // An empty result (the dialog was cancelled) keeps the current report.
    if (!path)
        return;
    // When open raises AppError, the assignment never happens, so the report already shown stays.
    m_report = PreparedReport::open(*path);
    showReport();
}

void PreviewWindow::saveClick()
{
    exportReport(m_report);
}

void PreviewWindow::printClick()
{
    Printing::instance().print(m_report);
}

void PreviewWindow::findTextChanged()
{
    // Resetting the current match to -1 makes the next step start at the first match, or at the
    // last one when stepping back.
    m_matches = m_report.find(m_find->text());
    m_currentMatch = -1;
    pageView()->setHighlights(m_matches, m_currentMatch);
    // An empty box clears the status. A search with no hits names the text searched, and otherwise
    // the number of matches is shown.
    if (m_find->text().isEmpty())
        statusLabel()->clear();
    else if (m_matches.isEmpty())
        statusLabel()->setText(QStringLiteral("\"%1\" not found").arg(m_find->text()));
    else
        statusLabel()->setText(QStringLiteral("%1 found").arg(m_matches.size()));
}

void PreviewWindow::findNext() { stepMatch(1); }
void PreviewWindow::findPrevious() { stepMatch(-1); }

void PreviewWindow::stepMatch(int step)
{
    if (m_matches.isEmpty())
        return;
    const int count = static_cast<int>(m_matches.size());
    // Adding count before % keeps the sum non-negative, because C++ % of a negative number stays
    // negative. With 5 matches: current 4, step 1 gives (4+1+5)%5 = 0, wrapping to the first;
    // current 0, step -1 gives (0-1+5)%5 = 4, wrapping to the last.
    m_currentMatch = m_currentMatch < 0 ? (step > 0 ? 0 : count - 1) : (m_currentMatch + step + count) % count;
    const FoundText &match = m_matches[m_currentMatch];
    // The page is turned only when the match lies on another one, so stepping within a page keeps
    // the view where it is.
    if (match.page != currentPage())
        goToPage(match.page);
    PageView *view = pageView();
    view->setHighlights(m_matches, m_currentMatch);
    PageScroller *scroll = pageScroller();
    // The match's vertical centre in millimetres becomes view pixels through the view's scale plus
    // a fixed 12. At scale 4 and a centre 50 mm down, that gives 12 + 200 = 212. A margin of a
    // third of the viewport height keeps the match away from the top and bottom edges.
    scroll->ensureVisible(qRound(view->width() / 2.0), qRound(12 + match.rectMm.center().y() * view->scale()), 0,
                          scroll->viewport()->height() / 3);
    // Shown counted from 1, so the first of 3 reads "1 of 3".
    statusLabel()->setText(QStringLiteral("%1 of %2").arg(m_currentMatch + 1).arg(count));
}
