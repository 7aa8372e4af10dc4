#pragma once

#include "report/PagesScreen.h"
#include "report/PreparedReport.h"

#include <QList>

class QLineEdit;

// The modal preview of a prepared report: page view with zoom, page
// navigation, open a saved report, save or export, print, find, help, close.
class PreviewWindow final : public PagesScreen
{
    Q_OBJECT

public:
    explicit PreviewWindow(const PreparedReport &report, QWidget *parent = nullptr);

    const PreparedReport &report() const { return m_report; }
    int matchCount() const { return static_cast<int>(m_matches.size()); }
    int currentMatch() const { return m_currentMatch; }

    void findNext();
    void findPrevious();

private:
    void buildToolBar(class QToolBar *bar);
    void showReport();
    void openClick();
    void saveClick();
    void printClick();
    void findTextChanged();
    void stepMatch(int step);

    PreparedReport m_report;
    QLineEdit *m_find = nullptr;
    QList<FoundText> m_matches;
    int m_currentMatch = -1;
};
