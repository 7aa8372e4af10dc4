#include "Modal.h"

#include <QApplication>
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
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}
