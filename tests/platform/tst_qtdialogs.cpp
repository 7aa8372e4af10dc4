/*
 * Checks QtDialogs against real QMessageBox windows. Before each dialog call a zero-delay timer is
 * queued; it fires inside the box's own exec() loop, inspects the active modal widget and clicks a
 * button, so ask() and confirm() return without anyone pressing a key. The tests check that a
 * question shows exactly the requested buttons and returns the one pressed, that a confirmation
 * offers Yes and No with Yes as the default, and that modalResult numbers the buttons from 0 to 7.
 */
#include "platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

// Registered so that both flag types can be columns of test data.
Q_DECLARE_METATYPE(Dialogs::Buttons)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

// The real message boxes, driven without waiting on them: the box is looked
// at and answered from the event loop its own exec() runs.
class TestQtDialogs : public QObject
{
    Q_OBJECT

    // Runs inspect on the message box the next modal loop shows.
    static void whenTheBoxShows(const std::function<void(QMessageBox &)> &inspect)
    {
        // Must be queued before the blocking dialog call. inspect is copied into the timer so it
        // outlives this call, and a failing QVERIFY returns only from this lambda.
        QTimer::singleShot(0, [inspect] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            inspect(*box);
        });
    }

private slots:
    void aQuestionShowsExactlyItsButtons_data()
    {
        QTest::addColumn<Dialogs::Buttons>("buttons");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QMessageBox::StandardButtons>("shown");
        QTest::addColumn<int>("answer");
        // pressed is the box button that gets clicked; answer is the Dialogs value ask() must
        // return for it. For example, pressing No in a Yes/No box returns Dialogs::No.
        QTest::newRow("yes, no") << (Dialogs::Buttons(Dialogs::Yes) | Dialogs::No) << int(QMessageBox::No)
                                 << (QMessageBox::StandardButtons(QMessageBox::Yes) | QMessageBox::No)
                                 << int(Dialogs::No);
        QTest::newRow("ok, cancel") << (Dialogs::Buttons(Dialogs::Ok) | Dialogs::Cancel) << int(QMessageBox::Ok)
                                    << (QMessageBox::StandardButtons(QMessageBox::Ok) | QMessageBox::Cancel)
                                    << int(Dialogs::Ok);
        QTest::newRow("abort, retry, ignore")
            << (Dialogs::Buttons(Dialogs::Abort) | Dialogs::Retry | Dialogs::Ignore) << int(QMessageBox::Retry)
            << (QMessageBox::StandardButtons(QMessageBox::Abort) | QMessageBox::Retry | QMessageBox::Ignore)
            << int(Dialogs::Retry);
        QTest::newRow("ok alone") << Dialogs::Buttons(Dialogs::Ok) << int(QMessageBox::Ok)
                                  << QMessageBox::StandardButtons(QMessageBox::Ok) << int(Dialogs::Ok);
    }

    void aQuestionShowsExactlyItsButtons()
    {
        QFETCH(Dialogs::Buttons, buttons);
        QFETCH(int, pressed);
        QFETCH(QMessageBox::StandardButtons, shown);
        // Written by the timer while ask() runs, so it is read only after ask() returns.
        QMessageBox::StandardButtons seen;
        whenTheBoxShows([&](QMessageBox &box) {
            seen = box.standardButtons();
            box.button(QMessageBox::StandardButton(pressed))->click();
        });
        QtDialogs dialogs;
        const Dialogs::Button answer = dialogs.ask(u"Go on?"_s, Dialogs::Kind::Question, buttons, Dialogs::NoButton);
        QCOMPARE(seen, shown);
        QTEST(int(answer), "answer");
    }

    void aConfirmationAsksYesOrNo()
    {
        QStringList labels;
        QAbstractButton *defaultButton = nullptr;
        QAbstractButton *yes = nullptr;
        whenTheBoxShows([&](QMessageBox &box) {
            for (QAbstractButton *button : box.buttons())
                labels.append(button->text().remove(u'&'));
            yes = box.button(QMessageBox::Yes);
            defaultButton = box.defaultButton();
            box.button(QMessageBox::Yes)->click();
        });
        QtDialogs dialogs;
        QVERIFY(dialogs.confirm(u"Connect to the Internet now?"_s));
        // Sorted, because QMessageBox orders its buttons according to the platform's style.
        labels.sort();
        QCOMPARE(labels, (QStringList{u"No"_s, u"Yes"_s}));
        QCOMPARE(defaultButton, yes);
    }

    void classicModalResultNumbers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("number");
        // The numbers run from 0 for no button to 7 for No, in the order of these rows.
        QTest::newRow("none") << int(Dialogs::NoButton) << 0;
        QTest::newRow("OK") << int(Dialogs::Ok) << 1;
        QTest::newRow("Cancel") << int(Dialogs::Cancel) << 2;
        QTest::newRow("Abort") << int(Dialogs::Abort) << 3;
        QTest::newRow("Retry") << int(Dialogs::Retry) << 4;
        QTest::newRow("Ignore") << int(Dialogs::Ignore) << 5;
        QTest::newRow("Yes") << int(Dialogs::Yes) << 6;
        QTest::newRow("No") << int(Dialogs::No) << 7;
    }

    void classicModalResultNumbers()
    {
        QFETCH(int, button);
        QTEST(Dialogs::modalResult(Dialogs::Button(button)), "number");
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
