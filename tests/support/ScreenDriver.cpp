/*
 * Finds each part by component name through child, which stops the run on a missing one, then
 * reads or drives it through the widget's own calls or QTest key events. The static key methods go
 * to the focus widget instead.
 */
#include "ScreenDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

QString ScreenDriver::text(const QString &name) const
{
    QWidget *part = child(name);
    // The casts are tried in this order; a part that matches none of them stops the run, because
    // qFatal does not return.
    if (auto *box = qobject_cast<QLineEdit *>(part))
        return box->text();
    if (auto *list = qobject_cast<QComboBox *>(part))
        return list->currentText();
    if (auto *label = qobject_cast<QLabel *>(part))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(part))
        return button->text();
    qFatal("%s shows no text", qPrintable(name));
}

void ScreenDriver::setText(const QString &name, const QString &text) const
{
    QWidget *part = child(name);
    if (auto *list = qobject_cast<QComboBox *>(part))
        list->setEditText(text);
    else if (auto *box = qobject_cast<QLineEdit *>(part))
        box->setText(text);
    else
        qFatal("%s takes no text", qPrintable(name));
}

void ScreenDriver::typeInto(const QString &name, const QString &text) const
{
    QWidget *part = child(name);
    // Giving the part the focus also sends later typeKeys and pressKey calls to it.
    part->setFocus();
    QTest::keyClicks(part, text);
}

void ScreenDriver::click(const QString &name) const
{
    child<QAbstractButton>(name)->click();
}

void ScreenDriver::trigger(const QString &action) const
{
    child<QAction>(action)->trigger();
}

void ScreenDriver::typeKeys(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void ScreenDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focused(), key, modifiers);
}

QWidget *ScreenDriver::focused()
{
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        qFatal("no widget has the focus");
    return widget;
}

void ScreenDriver::missing(const QString &name) const
{
    qFatal("%s has no part named %s", qPrintable(m_screen.objectName()), qPrintable(name));
}
