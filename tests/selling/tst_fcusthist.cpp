/*
 * Tests the customer history screen against a shop whose two customers share one telephone number
 * and last name, each with one work order, the second taken a day after the first. HistoryShop
 * writes the orders through StoreWorkOrder. HistoryScreen shows the screen for a given customer
 * number and waits until it is active. gridRows flattens the grid so whole rows can be compared.
 * The tests cover opening, lookup by last name or telephone, the navigator buttons, help, and
 * opening from the work-order screen.
 */
#include "selling/WorkOrderStore.h"
#include "selling/fCustHist.h"
#include "selling/fWorkOrderEntry.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Two customers who share a telephone number, each with a work order.
class HistoryShop : public StoreFixture
{
public:
    HistoryShop()
    {
        addProduct(u"P1"_s, u"Tape"_s, u"070123456789"_s, 3.10);
        addProduct(u"P2"_s, u"Glue"_s, u"4006381333931"_s, 4.99);
        exec(u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone) VALUES "
             "(1, 'Ada', 'Brook', '555-0101'), (2, 'Ben', 'Brook', '555-0101')"_s);
        takeOrder(u"2403000001"_s, u"1"_s, u"P1"_s);
        // Moving the shop clock forward between the two orders gives them different dates,
        // 2024-03-15 and 2024-03-16 in the expected rows, so the tests can tell them apart and
        // check their order.
        env().clock().current = env().clock().current.addDays(1);
        takeOrder(u"2403000002"_s, u"2"_s, u"P2"_s);
    }

    void takeOrder(const QString &invoice, const QString &custID, const QString &product)
    {
        WorkOrderOnScreen order;
        order.phone = u"555-0101"_s;
        order.chosenCustID = custID;
        order.invoice = invoice;
        order.lines = {{product, {}, u"1"_s, {}}};
        order.subTotal = u"0"_s;
        order.tax = u"0"_s;
        StoredDocument printout;
        StoreWorkOrder(dm(), order, printout);
    }
};

// The grid's rows, each as its cells joined by blanks.
QStringList gridRows(const QWidget &screen)
{
    const QAbstractItemModel *model = screen.findChild<QTableView *>(u"DBGrid1"_s)->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        // An empty cell leaves two blanks in a row, as in "Glue  4.99".
        rows.append(cells.join(u' '));
    }
    return rows;
}

class HistoryScreen : public ScreenDriver
{
public:
    explicit HistoryScreen(int custID)
        : ScreenDriver(history)
    {
        // CustID is set before show(), and the rows for that customer are there as soon as the
        // screen opens. With -1 the screen opens with no rows.
        history.CustID = custID;
        history.show();
        history.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&history));
    }

    QStringList rows() const { return gridRows(history); }

    int currentRow() const { return child<QTableView>(u"DBGrid1"_s)->currentIndex().row(); }

    TfrmCustHist history;
};
}

class TestFrmCustHist : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheCustomerGiven()
    {
        HistoryShop shop;
        HistoryScreen screen(2);
        QCOMPARE(screen.history.windowTitle(), u"Customer History"_s);
        QCOMPARE(screen.rows(), QStringList{u"2024-03-16 10:30:00 Glue  4.99"_s});
    }

    void opensEmptyWithoutACustomer()
    {
        HistoryShop shop;
        HistoryScreen screen(-1);
        QCOMPARE(screen.rows(), QStringList());
    }

    void looksUpByLastNameAndTelephone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // Both customers match either search, so each finds both orders. An unknown number finds
        // none.
        QTest::newRow("last name") << u"edtLastName"_s << u"Brook"_s << 2;
        QTest::newRow("telephone") << u"edtPhone"_s << u"555-0101"_s << 2;
        QTest::newRow("unknown telephone") << u"edtPhone"_s << u"555-9999"_s << 0;
    }

    void looksUpByLastNameAndTelephone()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        HistoryShop shop;
        HistoryScreen screen(-1);
        screen.child(box)->setFocus();
        QTest::keyClicks(screen.child(box), text);
        QTest::keyClick(screen.child(box), Qt::Key_Return);
        QTEST(int(screen.rows().size()), "rows");
        // The newest order comes first: the one taken a day later heads the list.
        if (!screen.rows().isEmpty())
            QVERIFY(screen.rows().first().startsWith(u"2024-03-16"_s));
    }

    void theNavigatorMovesAndRefreshes()
    {
        HistoryShop shop;
        HistoryScreen screen(-1);
        screen.setText(u"edtLastName"_s, u"Brook"_s);
        // The lookup runs through the exit handler called directly, not through a key press.
        screen.history.edtLastNameExit();
        QCOMPARE(screen.currentRow(), 0);
        screen.click(u"btnLast"_s);
        QCOMPARE(screen.currentRow(), 1);
        // Next on the last of the two rows leaves row 1 current.
        screen.click(u"btnNext"_s);
        QCOMPARE(screen.currentRow(), 1);
        screen.click(u"btnPrior"_s);
        QCOMPARE(screen.currentRow(), 0);
        // The third order is taken after the grid was filled, and Refresh must bring it in to make
        // three rows.
        shop.env().clock().current = shop.env().clock().current.addDays(1);
        shop.takeOrder(u"2403000003"_s, u"1"_s, u"P2"_s);
        screen.click(u"btnRefresh"_s);
        QCOMPARE(screen.rows().size(), 3);
    }

    void helpOpensTopic155()
    {
        HistoryShop shop;
        HistoryScreen screen(-1);
        screen.pressKey(Qt::Key_F1);
        QCOMPARE(shop.env().shell().help.size(), 1);
        QCOMPARE(shop.env().shell().help.first().topic, 155);
    }

    // The work-order screen opens it for the customer chosen there.
    void theWorkOrderScreenOpensItForTheChosenCustomer()
    {
        HistoryShop shop;
        TfrmWorkOrder order;
        order.show();
        order.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&order));
        ScreenDriver driver(order);
        QTest::keyClicks(driver.child(u"edtPhone"_s), u"555-0101"_s);
        order.edtPhoneExit();
        auto *customers = driver.child<QComboBox>(u"cboCustomer"_s);
        customers->hidePopup();
        customers->setCurrentIndex(0);
        // The phone lookup fills the customer list. Choosing index 0 and calling the click handler
        // picks the first customer, whose only order is the tape on the earlier date.
        order.cboCustomerClick(0);
        QStringList shown;
        // The handler is registered before the trigger so it runs while the history screen is
        // modal. reject() lets the work-order screen's call return.
        whenModalShown([&](QDialog &dialog) {
            auto *history = qobject_cast<TfrmCustHist *>(&dialog);
            QVERIFY(history);
            shown = gridRows(*history);
            dialog.reject();
        });
        driver.trigger(u"btnCustHist"_s);
        QCOMPARE(shown, QStringList{u"2024-03-15 10:30:00 Tape  3.10"_s});
    }
};

QTEST_MAIN(TestFrmCustHist)
#include "tst_fcusthist.moc"
