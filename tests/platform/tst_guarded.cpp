#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "platform/Notices.h"

#include "TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGuarded : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTextOfAnEscapingError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("application error") << 0 << QStringLiteral("Table 'Sales' does not exist");
        QTest::newRow("standard error") << 1 << QStringLiteral("bad thing");
        QTest::newRow("anything else") << 2 << QStringLiteral("An unknown error occurred.");
    }

    void showsTheTextOfAnEscapingError()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TestEnvironment env;
        const bool finished = guarded([kind] {
            if (kind == 0)
                throw AppError(QStringLiteral("Table 'Sales' does not exist"));
            if (kind == 1)
                throw std::runtime_error("bad thing");
            throw 42;
        });
        QVERIFY(!finished);
        QCOMPARE(env.dialogs().shownTexts(), QStringList{expected});
        QCOMPARE(env.dialogs().shown.first().title, QStringLiteral("Kestrelvane Point of Sale"));
    }

    void showsNothingWhenTheBodyFinishes()
    {
        TestEnvironment env;
        QVERIFY(guarded([] {}));
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    // A notice is shown once the body is done, also when the body then
    // fails, before the failure it came before.
    void showsTheNoticesTheBodyPosted_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("titles");
        const QString app = QStringLiteral("Kestrelvane Point of Sale");
        QTest::newRow("body finishes") << false << QStringList{u"first"_s, u"second"_s}
                                       << QStringList{u"Access Error"_s, u"Other"_s};
        QTest::newRow("body fails") << true << QStringList{u"first"_s, u"second"_s, u"broken"_s}
                                    << QStringList{u"Access Error"_s, u"Other"_s, app};
    }

    void showsTheNoticesTheBodyPosted()
    {
        QFETCH(bool, fails);
        TestEnvironment env;
        QStringList shownDuringBody;
        const bool finished = guarded([&] {
            postNotice({u"Access Error"_s, u"first"_s});
            postNotice({u"Other"_s, u"second"_s});
            shownDuringBody = env.dialogs().shownTexts();
            if (fails)
                throw AppError(u"broken"_s);
        });
        QCOMPARE(finished, !fails);
        QVERIFY(shownDuringBody.isEmpty());
        QTEST(env.dialogs().shownTexts(), "texts");
        QStringList titles;
        for (const FakeDialogs::Shown &shown : env.dialogs().shown)
            titles.append(shown.title);
        QTEST(titles, "titles");
        QVERIFY(takeNotices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGuarded)
#include "tst_guarded.moc"
