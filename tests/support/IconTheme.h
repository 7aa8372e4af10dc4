#pragma once

#include <QString>
#include <QStringList>

// A desktop icon theme of the test's own, holding a picture under each of
// the given standard names and nothing else; it is the current theme for
// the helper's lifetime.
class TestIconTheme
{
public:
    TestIconTheme(const QString &folder, const QStringList &names);
    ~TestIconTheme();
    TestIconTheme(const TestIconTheme &) = delete;
    TestIconTheme &operator=(const TestIconTheme &) = delete;

private:
    QStringList m_previousSearchPaths;
    QString m_previousName;
};
