#pragma once

#include <QLocale>

// Makes a locale the default one for the scope's lifetime and puts the
// default it found back when it ends, also when a check fails on the way.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale)
        : m_previous(QLocale())
    {
        use(locale);
    }
    explicit LocaleScope(const QString &name)
        : LocaleScope(QLocale(name))
    {
    }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

    // Switches to another locale within the scope.
    void use(const QLocale &locale) { QLocale::setDefault(locale); }
    void use(const QString &name) { use(QLocale(name)); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};
