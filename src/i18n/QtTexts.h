#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Qt's own texts (the buttons of message boxes, the file dialogs) follow the
// language chosen for the screens when Qt ships a translation for it.

// The Qt language whose English name is that text ("French"), if any.
std::optional<QLocale::Language> qtLanguageNamed(const QString &name);

// Puts Qt's translation for the language in place of the one used so far;
// a language Qt has no translation for, "English" among them, leaves Qt's
// texts in English.
void useQtTextsOf(const QString &language);
