#pragma once

#include <QSize>

class QWidget;

// The size a window may take: what it asks for, bounded by the available
// area of the screen it shows on, less room for the window manager's frame
// and title bar. A window's layout still keeps it from going below its minimum.
QSize SizeWithinScreen(const QWidget &window, const QSize &wanted);

// Resizes a window to that size.
void ResizeWithinScreen(QWidget &window, const QSize &wanted);
