/*
 * Runs the act on the active modal dialog from a callback of the event loop, then rejects the
 * dialog if the act left it visible. The unnamed overload looks once at the next turn of the loop;
 * the named one polls every 5 ms until a modal dialog of that name is active or the minute is up.
 */
#include "Modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

void whenModalShown(const std::function<void(QDialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        const QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal dialog is shown");
        act(*dialog);
        // QPointer turns null if the act deleted the dialog, so the check never touches a freed
        // widget.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

void whenModalShown(const QString &name, const std::function<void(QDialog &)> &act)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(5);
    QDeadlineTimer deadline(std::chrono::minutes(1));
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act, deadline] {
        const QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A modal dialog of another name, such as one opened first, is passed over until it
        // closes.
        if (!dialog || dialog->objectName() != name) {
            if (deadline.hasExpired()) {
                poll->deleteLater();
                QFAIL(qPrintable(name + QStringLiteral(" was not shown")));
            }
            return;
        }
        // Stopped before the act, so that a nested event loop inside the act cannot fire the poll
        // again for the same dialog.
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}
