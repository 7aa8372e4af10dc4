#pragma once

#include "report/PreparedReport.h"
#include "widgets/Screen.h"

#include <optional>

class PageScroller;
class PageView;
class QComboBox;
class QLabel;
class QSpinBox;
class QStatusBar;

// A screen that shows the pages of a prepared report, with zoom, page
// navigation and export. The preview window and the report designer are
// both one, so they offer the same controls and write the same files.
class PagesScreen : public Screen
{
    Q_OBJECT
    // The text beside the page number, "%1" standing for the number of pages.
    Q_PROPERTY(QString PageCountText MEMBER m_pageCountText)

public:
    int currentPage() const;
    int pageCount() const;
    void goToPage(int page);

protected:
    PagesScreen(QAnyStringView name, QWidget *parent);

    // Whether Page Up, Page Down, Ctrl+Home and Ctrl+End turn the pages; not
    // where they move a text cursor.
    enum class PageKeys { Turn, Leave };

    PageView *pageView() const { return m_view; }
    PageScroller *pageScroller() const { return m_scroll; }
    QLabel *statusLabel() const { return m_status; }
    // The page area and the status line, made with the parent the screen's
    // layout wants them under.
    PageScroller *makePageScroller(QWidget *parent);
    QStatusBar *makeStatusBar(QWidget *parent);
    void addPageControls(class QToolBar *bar, PageKeys keys);
    // The paths of the page controls' texts in the screen's translation list.
    QStringList pageControlTexts() const;

    // Shows the pages of a report the screen keeps alive; the page on show
    // stays when it still exists and the zoom stays as chosen.
    void showPages(const PreparedReport *report, bool keepPage);
    // A receipt roll is narrow: shown at its real size rather than stretched.
    void chooseZoomFor(const PreparedReport &report);
    // Asks where to and saves the report as a .kvp file or exports it by the
    // name's ending; says so in the status line.
    void exportReport(const PreparedReport &report);

private:
    void showPageNumber();
    void zoomChosen(int index);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void pageTyped(int page);

    const PreparedReport *m_shown = nullptr;
    PageView *m_view = nullptr;
    PageScroller *m_scroll = nullptr;
    QComboBox *m_zoom = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageCount = nullptr;
    QLabel *m_status = nullptr;
    QString m_pageCountText = QStringLiteral(" of %1 ");
};
