#include "widgets/ScreenFit.h"

#include <QScreen>
#include <QWidget>

namespace {
// The frame and title bar a window manager adds around a window.
constexpr QSize FrameAllowance(16, 40);
}

QSize SizeWithinScreen(const QWidget &window, const QSize &wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() - FrameAllowance;
    return wanted.boundedTo(room);
}

void ResizeWithinScreen(QWidget &window, const QSize &wanted)
{
    window.resize(SizeWithinScreen(window, wanted));
}
