/*
 * Keeps posted notices in a function-local static list; takeNotices swaps it for an empty list and
 * hands back the old contents.
 */
#include "platform/Notices.h"

#include <utility>

namespace {
QList<Notice> &pending()
{
    static QList<Notice> notices;
    return notices;
}
}

void postNotice(Notice notice)
{
    pending().append(std::move(notice));
}

QList<Notice> takeNotices()
{
    return std::exchange(pending(), {});
}
