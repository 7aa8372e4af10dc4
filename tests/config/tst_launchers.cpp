/*
 * Checks the launch helpers against the fake shell and fake dialogs that TestEnvironment provides.
 * Each test builds its own environment and sets whether the shell call succeeds or which answers
 * the dialogs give. It then calls OpenInBrowser, LaunchFile, LaunchFileWithParams or
 * LaunchTextEditor and compares what reached the shell and which dialog texts were shown. The
 * fakes live in the environment, so every test creates a fresh TestEnvironment before calling a
 * helper.
 */
#include "config/Launchers.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLaunchers : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives whether the user is asked, the queued dialog answer, whether the shell call
    // succeeds, the expected return value, the expected dialog texts and how many URLs reached the
    // shell; the "asked, no" row expects false and no URL at all.
    void openInBrowser_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("shellSucceeds");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("opened");
        const QString question = u"Connect to the Internet now?"_s;
        const QString failure = u"Could not start your Internet browser"_s;
        QTest::newRow("without asking") << false << int(Dialogs::NoButton) << true << true << QStringList() << 1;
        QTest::newRow("asked, yes") << true << int(Dialogs::Yes) << true << true << QStringList{question} << 1;
        QTest::newRow("asked, no") << true << int(Dialogs::No) << true << false << QStringList{question} << 0;
        QTest::newRow("launch fails") << false << int(Dialogs::NoButton) << false << false << QStringList{failure} << 1;
    }

    void openInBrowser()
    {
        QFETCH(bool, ask);
        QFETCH(int, answer);
        QFETCH(bool, shellSucceeds);
        QFETCH(bool, expected);
        QFETCH(QStringList, shown);
        QFETCH(int, opened);
        TestEnvironment env;
        env.shell().succeed = shellSucceeds;
        // NoButton stands for "no answer queued", so rows that never ask leave the dialog queue
        // empty.
        if (answer != Dialogs::NoButton)
            env.dialogs().answers.enqueue(static_cast<Dialogs::Button>(answer));
        QCOMPARE(OpenInBrowser(u"mailto:support@example.com"_s, ask), expected);
        QCOMPARE(env.dialogs().shownTexts(), shown);
        QCOMPARE(env.shell().urls.size(), opened);
        // Only the failure row shows a dialog, so first() is its error box.
        if (!shellSucceeds)
            QCOMPARE(env.dialogs().shown.first().title, u"Launch Error"_s);
    }

    void launchersHandTheFileToTheShell()
    {
        TestEnvironment env;
        QVERIFY(LaunchFile(u"/tmp/report.pdf"_s));
        // The expected program line shows the quoted argument joined to the program with a blank
        // and its quotes removed: "editor -n Errors log.txt".
        QVERIFY(LaunchFileWithParams(u"editor"_s, u"-n \"Errors log.txt\""_s));
        QCOMPARE(env.shell().files, QStringList{u"/tmp/report.pdf"_s});
        QCOMPARE(env.shell().programs, QStringList{u"editor -n Errors log.txt"_s});
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    // SQL files are edited in the editor the user chose, or the desktop's.
    void theTextEditor_data()
    {
        // Rows follow the expected order of choice: VISUAL, then EDITOR, then the desktop's
        // program for a given file, then a mousepad found on PATH, and otherwise an error dialog;
        // a file name, when given, is appended after a blank, as in "kate -n /data/Sales.sql".
        QTest::addColumn<QString>("visual");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("shown");
        const QString sql = u"/data/Sales.sql"_s;
        QTest::newRow("VISUAL first") << u"kate -n"_s << u"vi"_s << sql << false << QStringList{u"kate -n "_s + sql}
                                      << QStringList() << QStringList();
        QTest::newRow("EDITOR next") << QString() << u"mousepad"_s << QString() << false << QStringList{u"mousepad"_s}
                                     << QStringList() << QStringList();
        QTest::newRow("the desktop's program for the file")
            << QString() << QString() << sql << false << QStringList() << QStringList{sql} << QStringList();
        QTest::newRow("an installed editor for a new file")
            << QString() << QString() << QString() << true << QStringList{u"<bin>/mousepad"_s} << QStringList()
            << QStringList();
        QTest::newRow("none at all") << QString() << QString() << QString() << false << QStringList()
                                     << QStringList() << QStringList{u"Could not launch a text editor"_s};
    }

    void theTextEditor()
    {
        QFETCH(QString, visual);
        QFETCH(QString, editor);
        QFETCH(QString, file);
        QFETCH(bool, installed);
        QFETCH(QStringList, programs);
        TestEnvironment env;
        const QString bin = env.root() + u"bin"_s;
        // bin is created in every row so PATH always names a real folder; only the installed row
        // puts an executable into it.
        QDir().mkpath(bin);
        if (installed) {
            QFile program(bin + u"/mousepad"_s);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.setPermissions(QFile::ExeOwner | QFile::ReadOwner);
        }
        // The guard puts the three variables back when the test returns, also after a failed
        // QCOMPARE, so later tests see the original environment.
        const auto restore = qScopeGuard([visualBefore = qgetenv("VISUAL"), editorBefore = qgetenv("EDITOR"),
                                          pathBefore = qgetenv("PATH")] {
            qputenv("VISUAL", visualBefore);
            qputenv("EDITOR", editorBefore);
            qputenv("PATH", pathBefore);
        });
        qputenv("VISUAL", visual.toUtf8());
        qputenv("EDITOR", editor.toUtf8());
        // PATH holds only bin, so an editor lookup can find nothing but the mousepad written
        // above.
        qputenv("PATH", bin.toUtf8());
        LaunchTextEditor(file);
        // Replacing the folder with "<bin>" keeps the expected text independent of where the
        // environment root lies.
        QCOMPARE(env.shell().programs.replaceInStrings(bin, u"<bin>"_s), programs);
        // QTEST reads the "files" column by name, so it needs no QFETCH.
        QTEST(env.shell().files, "files");
        QTEST(env.dialogs().shownTexts(), "shown");
    }

    void launchersReportAFailure()
    {
        TestEnvironment env;
        // With the shell failing, both helpers are expected to return false and each shows its own
        // "Launch Error" box naming what could not be launched.
        env.shell().succeed = false;
        QVERIFY(!LaunchFile(u"/tmp/report.pdf"_s));
        QVERIFY(!LaunchFileWithParams(u"editor"_s, u"x"_s));
        QCOMPARE(env.dialogs().shownTexts(),
                 (QStringList{u"Could not launch /tmp/report.pdf"_s, u"Could not launch editor"_s}));
        QCOMPARE(env.dialogs().shown.first().title, u"Launch Error"_s);
        QCOMPARE(env.dialogs().shown.last().title, u"Launch Error"_s);
    }
};

QTEST_GUILESS_MAIN(TestLaunchers)
#include "tst_launchers.moc"
