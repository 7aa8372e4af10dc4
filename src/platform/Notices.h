#pragma once

#include <QList>
#include <QString>

// What core code has to tell the user while its work goes on, such as a log
// file it could not write. The core shows no message: it posts a notice, and
// the handler that ran the command shows the notices once its body is done,
// so no box opens in the middle of the command's transaction.
struct Notice {
    QString title;
    QString text;

    friend bool operator==(const Notice &, const Notice &) = default;
};

void postNotice(Notice notice);
// The notices posted since the last call, oldest first; none are left behind.
QList<Notice> takeNotices();
