/*
 * Maps a language name to a QLocale::Language by comparing it with Qt's English language names,
 * and puts Qt's "qtbase" translation for that language in place as an application-wide translator.
 * installedTranslator tracks the one installed, so each call removes the previous translator
 * before it loads the next.
 */
#include "i18n/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {
// The one translator of Qt's texts; the application owns it.
QPointer<QTranslator> installedTranslator;
}

std::optional<QLocale::Language> qtLanguageNamed(const QString &name)
{
    // A linear scan over every enum value after AnyLanguage, comparing the trimmed name without
    // regard to case.
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

void useQtTextsOf(const QString &language)
{
    // Deleting a QTranslator also removes it from the application. QPointer reads null once its
    // object is gone, so the delete does nothing on the first call.
    delete installedTranslator;
    const std::optional<QLocale::Language> qtLanguage = qtLanguageNamed(language);
    if (!qtLanguage || !QCoreApplication::instance())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Loading by locale also finds the files named after a country ("zh_CN").
    if (!translator->load(QLocale(*qtLanguage), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // After a failed load no Qt translation is installed, so Qt's texts stay in English.
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installedTranslator = translator;
}
