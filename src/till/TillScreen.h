#pragma once

#include "widgets/Screen.h"

class QAction;
class QLineEdit;
class QToolBar;
class QVBoxLayout;

// What the till's screens share: a tool bar whose buttons carry the names
// and hints of the documented screens (Save, preview and print of the
// screen's report), and its end, Return to control panel and Help.
class TillScreen : public Screen
{
    Q_OBJECT

public:
    // A box that only shows a result: shaded, no stop on the keyboard's way.
    static QLineEdit *shownBox(QAnyStringView name, const QString &text, QWidget *parent);

protected:
    TillScreen(QAnyStringView name, int helpTopic, QWidget *parent);

    // The screen's parts, top to bottom.
    QVBoxLayout *column() const;
    // The tool bar, first in the screen's layout.
    QToolBar *addToolBar();
    QAction *addSaveButton(QToolBar *bar);
    QAction *addPreviewButton(QToolBar *bar);
    QAction *addPrintButton(QToolBar *bar);
    // A separator, "Return to control panel" (Alt+H) closing the screen as
    // OK, a separator and "Help" (F1) opening the screen's help topic.
    void endToolBar(QToolBar *bar);
};
