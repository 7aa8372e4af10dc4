#pragma once

class QShortcut;
class QWidget;

// The help key (F1) of a window, named "HelpKey"; its owner connects what it opens.
QShortcut *NewHelpKey(QWidget *window);

// Lets the help key (F1) open the window's numbered topic of the current help file.
void SetHelpTopic(QWidget *window, int topic);
