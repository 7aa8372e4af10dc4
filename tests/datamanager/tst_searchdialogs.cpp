/*
 * Drives TFindDialog and TReplaceDialog through child widgets looked up by object name. The tests
 * click buttons and watch the dialogs' signals with QSignalSpy, then read the entered settings
 * back through the dialogs' accessors.
 */
#include "datamanager/SearchDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSearchDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Down and case ignored at the start; both dialogs stay open beside the screen.
    void theFindDialogStartsDownwardsWithoutCase()
    {
        TFindDialog dialog(nullptr);
        QVERIFY(!dialog.isModal());
        QCOMPARE(dialog.direction(), SearchDirection::Down);
        QVERIFY(!dialog.matchCase());
        dialog.findChild<QLineEdit *>(u"edtFind"_s)->setText(u"tube"_s);
        dialog.findChild<QRadioButton *>(u"rbUp"_s)->setChecked(true);
        dialog.findChild<QCheckBox *>(u"chkMatchCase"_s)->setChecked(true);
        // The spy must exist before the click to record the emission.
        QSignalSpy find(&dialog, &TFindDialog::find);
        dialog.findChild<QPushButton *>(u"btnFindNext"_s)->click();
        QCOMPARE(find.count(), 1);
        QCOMPARE(dialog.findText(), u"tube"_s);
        QCOMPARE(dialog.direction(), SearchDirection::Up);
        QVERIFY(dialog.matchCase());
    }

    // The signal column is the index of the one signal expected to fire: 0 find, 1 replace, 2
    // replaceAll.
    void theReplaceDialogReportsItsThreeCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("signal");
        QTest::newRow("Find Next") << u"btnFindNext"_s << 0;
        QTest::newRow("Replace") << u"btnReplace"_s << 1;
        QTest::newRow("Replace All") << u"btnReplaceAll"_s << 2;
    }

    void theReplaceDialogReportsItsThreeCommands()
    {
        QFETCH(QString, button);
        QFETCH(int, signal);
        TReplaceDialog dialog(nullptr);
        QVERIFY(!dialog.isModal());
        dialog.findChild<QLineEdit *>(u"edtFind"_s)->setText(u"aa"_s);
        dialog.findChild<QLineEdit *>(u"edtReplace"_s)->setText(u"b"_s);
        QSignalSpy find(&dialog, &TReplaceDialog::find);
        QSignalSpy replace(&dialog, &TReplaceDialog::replace);
        QSignalSpy replaceAll(&dialog, &TReplaceDialog::replaceAll);
        dialog.findChild<QPushButton *>(button)->click();
        // Each bool becomes 1 or 0, so exactly the clicked button's signal must have fired once
        // and the other two not at all.
        QCOMPARE((QList<int>{int(find.count()), int(replace.count()), int(replaceAll.count())}),
                 (QList<int>{signal == 0, signal == 1, signal == 2}));
        QCOMPARE(dialog.findText(), u"aa"_s);
        QCOMPARE(dialog.replaceText(), u"b"_s);
    }
};

QTEST_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
