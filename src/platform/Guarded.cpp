#include "platform/Guarded.h"

#include "platform/Dialogs.h"
#include "platform/Notices.h"

#include <QString>

#include <exception>

QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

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
