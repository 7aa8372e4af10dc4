/*
 * Implements the Dialogs seam with modal Qt boxes parented to the active window. The Button flags
 * are translated to and from QMessageBox standard buttons through the single buttonMap table,
 * which both toQt overloads and fromQt use. File and folder dialogs turn an empty path into
 * nullopt. The unsaved-changes box uses Qt's Save, Discard and Cancel buttons directly instead of
 * going through the table.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <array>
#include <utility>

namespace {

QWidget *activeWindow() { return QApplication::activeWindow(); }

// One entry per button; each lookup matches by value, so the order of entries does not matter.
constexpr std::array<std::pair<Dialogs::Button, QMessageBox::StandardButton>, 7> buttonMap{{
    {Dialogs::Ok, QMessageBox::Ok},
    {Dialogs::Cancel, QMessageBox::Cancel},
    {Dialogs::Abort, QMessageBox::Abort},
    {Dialogs::Retry, QMessageBox::Retry},
    {Dialogs::Ignore, QMessageBox::Ignore},
    {Dialogs::Yes, QMessageBox::Yes},
    {Dialogs::No, QMessageBox::No},
}};

QMessageBox::StandardButton toQt(Dialogs::Button button)
{
    for (const auto &[ours, qt] : buttonMap)
        if (ours == button)
            return qt;
    // NoButton is not in the table, so it maps to QMessageBox::NoButton and the box gets no chosen
    // default.
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons toQt(Dialogs::Buttons buttons)
{
    QMessageBox::StandardButtons result;
    for (const auto &[ours, qt] : buttonMap)
        if (buttons.testFlag(ours))
            result |= qt;
    return result;
}

// Takes an int because QMessageBox::exec returns one; any value not found in the table is reported
// as Cancel.
Dialogs::Button fromQt(int button)
{
    for (const auto &[ours, qt] : buttonMap)
        if (qt == button)
            return ours;
    return Dialogs::Cancel;
}

QMessageBox::Icon iconOf(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information: return QMessageBox::Information;
    case Dialogs::Kind::Warning: return QMessageBox::Warning;
    case Dialogs::Kind::Error: return QMessageBox::Critical;
    case Dialogs::Kind::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::NoIcon;
}

std::optional<QString> chosen(const QString &path)
{
    // The Qt file dialogs return an empty string when cancelled, so an empty path is read as a
    // cancel.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

void QtDialogs::message(const QString &text)
{
    // The application title is the caption, and no icon is shown.
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

Dialogs::Button QtDialogs::ask(const QString &text, Kind kind, Buttons buttons, Button defaultButton)
{
    QMessageBox box(iconOf(kind), applicationTitle(), text, toQt(buttons), activeWindow());
    box.setDefaultButton(toQt(defaultButton));
    // exec returns the Qt standard button that was pressed, which is turned back into a Dialogs
    // button through the table.
    return fromQt(box.exec());
}

void QtDialogs::error(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, activeWindow());
    box.exec();
}

std::optional<QString> QtDialogs::input(const QString &caption, const QString &prompt,
                                        const QString &initial)
{
    // Cancelling is read from the accepted flag, not from the text, so an empty entry that was
    // accepted returns an empty string rather than nullopt.
    bool accepted = false;
    const QString text = QInputDialog::getText(activeWindow(), caption, prompt, QLineEdit::Normal,
                                               initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::openFile(const QString &caption, const QString &folder,
                                           const QString &filter)
{
    return chosen(QFileDialog::getOpenFileName(activeWindow(), caption, folder, filter));
}

std::optional<QString> QtDialogs::saveFile(const QString &caption, const QString &folder,
                                           const QString &filter)
{
    return chosen(QFileDialog::getSaveFileName(activeWindow(), caption, folder, filter));
}

std::optional<QString> QtDialogs::folder(const QString &caption, const QString &start)
{
    return chosen(QFileDialog::getExistingDirectory(activeWindow(), caption, start));
}

Dialogs::UnsavedChoice QtDialogs::askUnsaved(const QString &text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, activeWindow());
    box.setDefaultButton(QMessageBox::Save);
    // Any result other than Save or Discard, including closing the box, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save: return UnsavedChoice::Save;
    case QMessageBox::Discard: return UnsavedChoice::Discard;
    default: return UnsavedChoice::Cancel;
    }
}
