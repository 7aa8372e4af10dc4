#pragma once

#include <QString>
#include <QWidget>

// Drives a screen as a user would, finding its parts by their component
// names (objectName): reads and types text, clicks buttons, triggers
// actions, and sends keys to whatever has the focus.
class ScreenDriver
{
public:
    explicit ScreenDriver(QWidget &screen)
        : m_screen(screen)
    {
    }

    // The named part; a missing one ends the test run with its name.
    template <typename Part = QWidget>
    Part *child(const QString &name) const
    {
        auto *part = m_screen.findChild<Part *>(name);
        if (!part)
            missing(name);
        return part;
    }

    // What a box, list, label or button shows.
    QString text(const QString &name) const;
    // Puts the text into a box or an editable list at once, as a paste does.
    void setText(const QString &name, const QString &text) const;
    // Types into a box key by key, as a user does, after giving it the focus.
    void typeInto(const QString &name, const QString &text) const;
    void click(const QString &name) const;
    void trigger(const QString &action) const;

    // Keys to the widget that has the focus.
    static void typeKeys(const QString &text);
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget *focused();

private:
    [[noreturn]] void missing(const QString &name) const;

    QWidget &m_screen;
};
