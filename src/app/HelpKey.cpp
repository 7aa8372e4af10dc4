/*
 * Makes help-key shortcuts for windows and, in SetHelpTopic, ties one to a fixed topic number run
 * inside guarded.
 */
#include "app/HelpKey.h"

#include "app/Help.h"
#include "platform/Guarded.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

QShortcut *NewHelpKey(QWidget *window)
{
    auto *helpKey = new QShortcut(QKeySequence::HelpContents, window);
    helpKey->setObjectName(QStringLiteral("HelpKey"));
    // WindowShortcut limits the key to its own window, so each window opens its own topic.
    helpKey->setContext(Qt::WindowShortcut);
    return helpKey;
}

void SetHelpTopic(QWidget *window, int topic)
{
    QObject::connect(NewHelpKey(window), &QShortcut::activated, window, [topic] {
        guarded([topic] { ShowHelpTopic(topic); });
    });
}
