/*
 * Each override appends a Shown entry to shown, then answers from its own queue, falling back to a
 * default when the queue is empty. openFile, saveFile and folder share the files queue, so a test
 * queues paths in the order those dialogs open.
 */
#include "FakeDialogs.h"

namespace {
std::optional<QString> take(QQueue<std::optional<QString>> &queue)
{
    // An empty queue answers std::nullopt, as a cancelled dialog would.
    return queue.isEmpty() ? std::nullopt : queue.dequeue();
}
}

void FakeDialogs::message(const QString &text)
{
    shown.append({Shown::Type::Message, applicationTitle(), text});
}

Dialogs::Button FakeDialogs::ask(const QString &text, Kind, Buttons, Button defaultButton)
{
    shown.append({Shown::Type::Ask, applicationTitle(), text});
    // The kind and buttons are ignored; only the queued answer or the caller's default button is
    // returned.
    return answers.isEmpty() ? defaultButton : answers.dequeue();
}

void FakeDialogs::error(const QString &title, const QString &text)
{
    shown.append({Shown::Type::Error, title, text});
}

std::optional<QString> FakeDialogs::input(const QString &caption, const QString &prompt,
                                          const QString &)
{
    shown.append({Shown::Type::Input, caption, prompt});
    return take(texts);
}

std::optional<QString> FakeDialogs::openFile(const QString &caption, const QString &, const QString &)
{
    shown.append({Shown::Type::OpenFile, caption, {}});
    return take(files);
}

std::optional<QString> FakeDialogs::saveFile(const QString &caption, const QString &, const QString &)
{
    shown.append({Shown::Type::SaveFile, caption, {}});
    return take(files);
}

std::optional<QString> FakeDialogs::folder(const QString &caption, const QString &)
{
    shown.append({Shown::Type::Folder, caption, {}});
    return take(files);
}

Dialogs::UnsavedChoice FakeDialogs::askUnsaved(const QString &text)
{
    // Recorded as an Ask, so shown does not tell askUnsaved apart from ask.
    shown.append({Shown::Type::Ask, applicationTitle(), text});
    return unsavedAnswers.isEmpty() ? UnsavedChoice::Cancel : unsavedAnswers.dequeue();
}

QStringList FakeDialogs::shownTexts() const
{
    QStringList result;
    for (const Shown &entry : shown)
        result.append(entry.text);
    return result;
}
