/*
 * Tests the file-system and user helpers against a TestEnvironment whose root folder and fake
 * system values, the user name and the data home, each test controls. Results are checked as
 * returned texts, file contents on disk, notices collected through takeNotices and dialogs the
 * environment recorded. HOME is changed only under a scope guard that puts it back.
 */
#include "config/SystemHelpers.h"
#include "platform/Notices.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY inside this void helper returns only from the helper; the failure is still recorded for
// the running test.
void makeFile(const QString &fileName)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
}

class TestSystemHelpers : public QObject
{
    Q_OBJECT

private slots:
    void windowsUserName_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("expected");
        // The rows fix the rules: blanks are trimmed, a login of blanks only gives "Blank", and an
        // empty login or one of 30 or more characters gives "Error", while 29 characters pass
        // unchanged.
        QTest::newRow("plain") << u"cashier"_s << u"cashier"_s;
        QTest::newRow("blanks around") << u"  ann  "_s << u"ann"_s;
        QTest::newRow("blanks only") << u"   "_s << u"Blank"_s;
        QTest::newRow("29 characters") << QString(29, u'x') << QString(29, u'x');
        QTest::newRow("30 characters") << QString(30, u'x') << u"Error"_s;
        QTest::newRow("not known") << QString() << u"Error"_s;
    }

    void windowsUserName()
    {
        QFETCH(QString, login);
        QFETCH(QString, expected);
        TestEnvironment env;
        env.system().user = login;
        QCOMPARE(WindowsUserName(), expected);
    }

    void appendLineAddsLinesWithCarriageReturns()
    {
        TestEnvironment env;
        const QString fileName = env.root() + u"Errors.log"_s;
        QVERIFY(AppendLine(fileName, u"first"_s));
        QVERIFY(AppendLine(fileName, u"zweite Zeile: ä"_s));
        // Each appended line ends with CR LF, and non-ASCII text is written in UTF-8.
        QCOMPARE(contents(fileName), "first\r\nzweite Zeile: \xC3\xA4\r\n");
        QVERIFY(takeNotices().isEmpty());
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void appendLineReportsAFileItCannotWrite()
    {
        TestEnvironment env;
        makeFile(env.root() + u"plain"_s);
        // The parent is a file, so even root cannot create it.
        const QString fileName = env.root() + u"plain/Errors.log"_s;
        QVERIFY(!AppendLine(fileName, u"line"_s));
        // A write failure is reported as a notice rather than a dialog, and AppendLine returns
        // false.
        QCOMPARE(takeNotices(), (QList<Notice>{{u"Access Error"_s, u"Could not access "_s + fileName}}));
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void specialFolderIsTheDataHome()
    {
        TestEnvironment env;
        // The data home comes back with a trailing slash, and an empty data home gives an empty
        // text rather than "/".
        QCOMPARE(SpecialFolder(FolderKind::ApplicationData), env.root() + u"share/"_s);
        env.system().dataHome = env.root() + u"other"_s;
        QCOMPARE(SpecialFolder(FolderKind::ApplicationData), env.root() + u"other/"_s);
        env.system().dataHome.clear();
        QCOMPARE(SpecialFolder(FolderKind::ApplicationData), QString());
    }

    void windowsFolderIsTheHomeFolder()
    {
        TestEnvironment env;
        const auto restoreHome = qScopeGuard([previous = qgetenv("HOME")] { qputenv("HOME", previous); });
        qputenv("HOME", (env.root() + u"home"_s).toUtf8());
        // Before the folder exists the path comes back as set; once it exists a trailing slash is
        // added.
        QCOMPARE(WindowsFolder(), env.root() + u"home"_s);
        QDir().mkpath(env.root() + u"home"_s);
        QCOMPARE(WindowsFolder(), env.root() + u"home/"_s);
    }

    void tempFileNames()
    {
        TestEnvironment env;
        QCOMPARE(TempFolder(), env.root() + u"tmp/"_s);
        const QString first = TempFileName(0);
        const QString second = TempFileName(0);
        QVERIFY(first.startsWith(env.root() + u"tmp/_TC"_s));
        QVERIFY(QFile::exists(first));
        QVERIFY(QFile::exists(second));
        QVERIFY(first != second);
        // TempFileName(0) creates a file with a fresh name on each call, while a nonzero number
        // names the file directly in uppercase hex: 0x1a2b gives "_TC1A2B.tmp".
        QCOMPARE(TempFileName(0x1a2b), env.root() + u"tmp/_TC1A2B.tmp"_s);
    }

    void listFileNamesGivesTitles()
    {
        TestEnvironment env;
        const QString folder = env.root() + u"lists/"_s;
        // Sub.TXT is a folder made with mkpath, so the listing is expected to include folders, to
        // match the mask regardless of case and to include hidden files.
        QDir().mkpath(folder + u"Sub.TXT"_s);
        for (const QString &name : {u"Discounts.txt"_s, u"Coupons.txt"_s, u"Other.dat"_s, u".hidden.txt"_s})
            makeFile(folder + name);
        // Titles come joined by CR LF in no fixed order, hence the sort before comparing.
        QStringList titles = ListFileNames(folder, u"*.txt"_s).split(u"\r\n"_s);
        titles.sort();
        QCOMPARE(titles, (QStringList{u".hidden"_s, u"Coupons"_s, u"Discounts"_s, u"Sub"_s}));
        QCOMPARE(ListFileNames(folder, u"*.none"_s), QString());
        // The mask may include a subfolder, and the title drops both that folder and the
        // extension.
        QCOMPARE(ListFileNames(env.root(), u"lists/Other.*"_s), u"Other"_s);
    }

    void fileTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash path") << u"Reports\\rSale.frf"_s << u"rSale"_s;
        QTest::newRow("slash path") << u"/opt/kvtl/Reports/rSale.frf"_s << u"rSale"_s;
        QTest::newRow("no extension") << u"/opt/kvtl.d/README"_s << u"README"_s;
        QTest::newRow("two extensions") << u"backup.tar.gz"_s << u"backup.tar"_s;
        // The title is expected to end where the extension text first appears, so "a.b.b" gives
        // "a" while "backup.tar.gz" keeps "backup.tar".
        QTest::newRow("extension text earlier") << u"a.b.b"_s << u"a"_s;
    }

    void fileTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(FileTitle(path), expected);
    }

    void normalizeFolder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Blanks are trimmed and a slash is added when missing; an empty text becomes "/".
        QTest::newRow("blanks, no separator") << u"  /srv/kvtl  "_s << u"/srv/kvtl/"_s;
        QTest::newRow("has separator") << u"/srv/kvtl/"_s << u"/srv/kvtl/"_s;
        QTest::newRow("empty") << QString() << u"/"_s;
    }

    void normalizeFolder()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeFolder(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestSystemHelpers)
#include "tst_systemhelpers.moc"
