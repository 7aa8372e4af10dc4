/*
 * Runs a body, then takes and shows the notices it posted. On an exception the failure text is
 * captured first, then the notices are shown, then the failure in a plain message box.
 */
#include "platform/Guarded.h"

#include "platform/Dialogs.h"
#include "platform/Notices.h"

#include <QString>

namespace {
void showNotices()
{
    for (const Notice &notice : takeNotices())
        Dialogs::instance().error(notice.title, notice.text);
}
}

bool guarded(const std::function<void()> &body)
{
    try {
        body();
        showNotices();
        return true;
    } catch (...) {
        // What the work posted before it failed came first.
        const QString failure = currentExceptionText();
        showNotices();
        Dialogs::instance().message(failure);
        return false;
    }
}
