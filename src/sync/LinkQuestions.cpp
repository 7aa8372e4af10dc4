/*
 * Answers the link's questions through the program-wide Dialogs: a yes/no question appears as an
 * error box whose default button is Yes, and a text question as the input box.
 */
#include "sync/LinkQuestions.h"

#include "platform/Dialogs.h"

bool DialogsLinkQuestions::askYesNo(const QString &text)
{
    return Dialogs::instance().ask(text, Dialogs::Kind::Error, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                                   Dialogs::Yes)
           == Dialogs::Yes;
}

std::optional<QString> DialogsLinkQuestions::askText(const QString &caption, const QString &prompt,
                                                     const QString &initial)
{
    return Dialogs::instance().input(caption, prompt, initial);
}
