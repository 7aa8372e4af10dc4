#include "config/Launchers.h"

#include "TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLaunchers : public QObject
{
    Q_OBJECT

private slots:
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
        if (answer != Dialogs::NoButton)
            env.dialogs().answers.enqueue(static_cast<Dialogs::Button>(answer));
        QCOMPARE(OpenInBrowser(u"mailto:support@example.com"_s, ask), expected);
        QCOMPARE(env.dialogs().shownTexts(), shown);
        QCOMPARE(env.shell().urls.size(), opened);
        if (!shellSucceeds)
            QCOMPARE(env.dialogs().shown.first().title, u"Launch Error"_s);
    }

    void launchersHandTheFileToTheShell()
    {
        TestEnvironment env;
        QVERIFY(LaunchFile(u"/tmp/report.pdf"_s));
        QVERIFY(LaunchFileWithParams(u"editor"_s, u"-n \"Errors log.txt\""_s));
        QCOMPARE(env.shell().files, QStringList{u"/tmp/report.pdf"_s});
        QCOMPARE(env.shell().programs, QStringList{u"editor -n Errors log.txt"_s});
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void launchersReportAFailure()
    {
        TestEnvironment env;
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
