/*
 * Qt Test cases for three input widgets. TCompletingComboBox is tested completing from fixed
 * entries and from a TCompletionModel callback that is queried as the user types. TColumnComboBox
 * is tested handing back each column of the chosen row, and TRadioGroup allowing one choice or
 * none. The typing tests need the box shown and its window active before keys are sent.
 */
#include "store/CompletionModel.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/RadioGroup.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

class TestComboBoxes : public QObject
{
    Q_OBJECT

private slots:
    void completesTypingFromItemsAndAcceptsAnyText()
    {
        TCompletingComboBox box;
        box.setEntries({QStringLiteral("Senior"), QStringLiteral("Staff")});
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        QTest::keyClicks(box.lineEdit(), QStringLiteral("se"));
        // The typed "se" keeps its case and the rest of Senior is completed after it, giving
        // "senior".
        QCOMPARE(box.currentText(), QStringLiteral("senior"));
        box.setEditText(QStringLiteral("Friend"));
        QCOMPARE(box.currentText(), QStringLiteral("Friend"));
        // Free text is accepted without being added as an item.
        QCOMPARE(box.count(), 2);
    }

    // Over a large table the box asks for the values at each text typed,
    // completes from them, and drops down those it holds.
    void completesFromAModelThatReadsAsTheUserTypes()
    {
        const QStringList table{QStringLiteral("CABLE"), QStringLiteral("CHAIN10"), QStringLiteral("CHAIN11"),
                                QStringLiteral("LUBE")};
        QStringList asked;
        // Stands in for a large table: it records each prefix asked for and returns at most limit
        // case-insensitive prefix matches.
        TCompletionModel model([&](const QString &text, int limit) {
            asked.append(text);
            QStringList found;
            for (const QString &value : table) {
                if (value.startsWith(text, Qt::CaseInsensitive) && found.size() < limit)
                    found.append(value);
            }
            return found;
        });
        TCompletingComboBox box;
        box.setCompletionModel(&model);
        // The box holds no items until the model is read.
        QCOMPARE(box.count(), 0);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        QTest::keyClicks(box.lineEdit(), QStringLiteral("chain1"));
        QVERIFY(asked.contains(QStringLiteral("chain1")));
        // toUpper because the typed part keeps the user's lower case; CHAIN10 is the first match
        // for "chain1".
        QCOMPARE(box.currentText().toUpper(), QStringLiteral("CHAIN10"));
        box.showPopup();
        // On drop-down the items are those the model returned for "chain1": CHAIN10 and CHAIN11.
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemText(1), QStringLiteral("CHAIN11"));
        box.hidePopup();
    }

    void refillingKeepsTheShownText()
    {
        TCompletingComboBox box;
        // The edit text is set before the items, and refilling must not overwrite it.
        box.setEditText(QStringLiteral("0%"));
        box.setEntries({QStringLiteral("10%"), QStringLiteral("20%")});
        QCOMPARE(box.currentText(), QStringLiteral("0%"));
        QCOMPARE(box.itemText(1), QStringLiteral("20%"));
    }

    void columnComboGivesEveryColumnOfTheChosenRow()
    {
        TColumnComboBox box(4);
        box.addRow({QStringLiteral("1"), QStringLiteral("Old")});
        // fillRows replaces the row added before it, so two rows remain.
        box.fillRows({{QStringLiteral("7"), QStringLiteral("Ashdown"), QString(), QStringLiteral("Mira")},
                      {QStringLiteral("9"), QStringLiteral("Brill"), QString(), QStringLiteral("Olek")}});
        QCOMPARE(box.rowCountOfItems(), 2);
        box.setCurrentIndex(1);
        QCOMPARE(box.selectedColumnText(0), QStringLiteral("9"));
        QCOMPARE(box.selectedColumnText(3), QStringLiteral("Olek"));
        // The shown text is column 0 of the chosen row.
        QCOMPARE(box.currentText(), QStringLiteral("9"));
        box.setCurrentIndex(-1);
        // With no row chosen every column gives an empty string.
        QCOMPARE(box.selectedColumnText(1), QString());
    }

    void radioGroupChoosesOneOrNone()
    {
        TRadioGroup group(QStringLiteral("Payment method"));
        group.setItems({QStringLiteral("Cash"), QStringLiteral("Visa")});
        QCOMPARE(group.itemIndex(), -1);
        QSignalSpy clicks(&group, &TRadioGroup::clicked);
        // Clicking the second button emits clicked once and selects index 1.
        group.findChildren<QRadioButton *>().at(1)->click();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(group.itemIndex(), 1);
        QCOMPARE(group.chosenText(), QStringLiteral("Visa"));
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
        QCOMPARE(group.chosenText(), QString());
        group.setItems({QStringLiteral("Cash & Carry")});
        QCOMPARE(group.items(), QStringList{QStringLiteral("Cash & Carry")});
        // An ampersand in a name is shown, not taken as a shortcut mark.
        QCOMPARE(group.findChildren<QRadioButton *>().at(0)->text(), QStringLiteral("Cash && Carry"));
        group.findChildren<QRadioButton *>().at(0)->click();
        QCOMPARE(group.chosenText(), QStringLiteral("Cash & Carry"));
    }
};

QTEST_MAIN(TestComboBoxes)
#include "tst_comboboxes.moc"
