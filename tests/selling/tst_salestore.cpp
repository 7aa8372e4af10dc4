/*
 * Tests storing a sale into the demo shop's store file through StoreSale and StoredDocument, then
 * reads the Sales, SaleItems and InventoryAmounts rows back with scalar queries. init builds a
 * fresh data folder and config before every test, and openTill opens a TDM on that folder, so two
 * calls act as two tills sharing one file. The cases cover damaged indexes and records, a
 * truncated file, two tills taking the same invoice number, a receipt template failing inside the
 * store, the file being released before the receipt goes out, printer answers, and product codes
 * in another letter case. Shown dialogs and printed documents go to the environment's doubles,
 * which each test reads back through env.
 */
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "report/ReportTemplate.h"
#include "selling/SaleError.h"
#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/Lookups.h"
#include "store/Transaction.h"
#include "store/fDM.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

namespace {
// A sale of the demo shop's chain lube, paid by card.
SaleRecord lubeSale(const QString &invoice, bool depleteStock = false)
{
    // One line of 2 at 9.50 gives the 19.00 subtotal, and 1.33 is 7% of it; discount and coupon
    // are zero, so nothing else changes the totals.
    SaleOnScreen screen;
    screen.invoice = invoice;
    screen.lines = {{u"LUBE"_s, u"Chain lube 120 ml"_s, u"2"_s, u"9.50"_s}};
    screen.subTotal = u"19.00"_s;
    screen.tax = u"1.33"_s;
    screen.discount = u"0%"_s;
    screen.coupon = u"0"_s;
    screen.paymentTypeName = u"Visa"_s;
    screen.storeID = u"S1"_s;
    screen.depleteStock = depleteStock;
    // ReadSale turns the screen's strings into the record StoreSale takes. With depleteStock set,
    // the 2 pieces come off InventoryAmounts, so the tests see the demo stock go from 12 to 10.
    return ReadSale(screen);
}

int countIn(TDM &dm, const QString &statement, const QVariantList &values = {})
{
    // Gives the first column of the first row as an int, so a count or a sum can be compared
    // directly.
    return Sql::scalar(dm.DB(), statement, values).toInt();
}

QString invoicesOf(TDM &dm, const QString &table)
{
    // Lists the table's distinct invoices sorted and joined by single spaces, so "2403000001
    // 2403000002" means exactly those two, in that order. The table name is put into the statement
    // text because it cannot be bound as a value.
    return Sql::scalar(dm.DB(), u"SELECT group_concat(Invoice, ' ') FROM (SELECT DISTINCT Invoice FROM "_s + table
                                    + u" ORDER BY Invoice)"_s)
        .toString();
}

void writeFile(const QString &path, const QByteArray &content)
{
    // section drops the last path part, so "a/Reports/rSale.frf" gives "a/Reports". The folder
    // must exist before the open below can succeed.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    // QVERIFY returns only from this helper on failure, and the calling test goes on running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

// The demo shop's data folder, with the store file and the platform doubles.
class TestSaleStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TConfig> config;

    // The file name is joined straight onto dataFolder() with no separator added here.
    QString file() const { return env->dataFolder() + u"kvtl.db"_s; }

    // ShowInDialogs routes the till's messages to the dialog double, which the shownTexts checks
    // depend on.
    std::unique_ptr<TDM> openTill() { return std::make_unique<TDM>(*config, nullptr, &ShowInDialogs); }

private slots:
    void init()
    {
        // A new environment and data folder per test keeps invoice numbering and stock the same at
        // the start of every case.
        env = std::make_unique<TestEnvironment>();
        CreateDataFolder(env->dataFolder(), true);
        config = std::make_unique<TConfig>();
    }

    void cleanup()
    {
        // Released in reverse order of creation, so the config does not outlive the environment it
        // was built in.
        config.reset();
        env.reset();
    }

    // The stores open their tables before the transaction, where the repair
    // of a damaged index can still run.
    void aDamagedIndexIsRepairedBeforeTheSale_data()
    {
        // Each row names one index of SaleItems or InventoryAmounts whose page is damaged before
        // the till opens.
        QTest::addColumn<QString>("index");
        QTest::newRow("sale items key") << u"sqlite_autoindex_SaleItems_1"_s;
        QTest::newRow("sale items by invoice") << u"SaleItems_Invoice"_s;
        QTest::newRow("stock key") << u"sqlite_autoindex_InventoryAmounts_1"_s;
        QTest::newRow("stock batches of a product") << u"InventoryAmounts_ProductBatches"_s;
    }

    void aDamagedIndexIsRepairedBeforeTheSale()
    {
        QFETCH(QString, index);
        DamagePageOf(file(), index);
        const std::unique_ptr<TDM> dm = openTill();
        StoredDocument receipt;
        // depleteStock is set so the sale also writes through the InventoryAmounts indexes.
        const StoredSale stored = StoreSale(*dm, lubeSale(u"2403000001"_s, true), receipt);
        QCOMPARE(stored.invoice, u"2403000001"_s);
        // No dialog means the repair ran without telling the cashier anything.
        QCOMPARE(env->dialogs().shownTexts(), QStringList());
        QCOMPARE(countIn(*dm, u"SELECT Quantity FROM SaleItems WHERE Invoice = '2403000001'"_s), 2);
        QCOMPARE(countIn(*dm, u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s), 10);
        QCOMPARE(Sql::scalar(dm->DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    void damagedRecordsStopTheSaleNamingTheirTable()
    {
        // The first sale is stored on the sound file, and its scope closes that till before the
        // file is damaged.
        StoredDocument receipt;
        {
            const std::unique_ptr<TDM> dm = openTill();
            StoreSale(*dm, lubeSale(u"2403000001"_s), receipt);
        }
        DamagePageOf(file(), u"SaleItems"_s);
        const std::unique_ptr<TDM> dm = openTill();
        try {
            StoreSale(*dm, lubeSale(u"2403000002"_s), receipt);
            QFAIL("a sale was stored into a damaged table");
        } catch (const EDBEngineError &error) {
            // The engine error names the table whose records are damaged.
            QCOMPARE(error.message(),
                     u"Database Engine Error # 8962 Data record buffers corrupt in the table 'SaleItems'"_s);
        }
        // Only the sale stored before the damage remains.
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM Sales"_s), 1);
    }

    // No table can be read from a file cut short: the file is named.
    void aTruncatedFileIsNamedAtStartUp()
    {
        QFile data(file());
        // Cuts the file to half its size.
        QVERIFY(data.resize(data.size() / 2));
        const std::unique_ptr<TDM> dm = openTill();
        const QStringList told = env->dialogs().shownTexts();
        QVERIFY(!told.isEmpty());
        for (const QString &text : told)
            QVERIFY2(text.endsWith(u"in the table '"_s + file() + u'\''), qPrintable(text));
    }

    // Two tills offered the same number: the second to store takes the next one.
    void aNumberStoredMeanwhileIsTakenAnew()
    {
        const std::unique_ptr<TDM> first = openTill();
        const std::unique_ptr<TDM> second = openTill();
        const QString shown = NextInvoiceNumber(*first);
        // Nothing is stored yet, so both tills show the same next number.
        QCOMPARE(NextInvoiceNumber(*second), shown);
        StoredDocument firstReceipt;
        StoredDocument secondReceipt;
        QCOMPARE(StoreSale(*first, lubeSale(shown), firstReceipt).invoice, u"2403000001"_s);
        // The second till finds the shown number taken and stores under the following one.
        QCOMPARE(StoreSale(*second, lubeSale(shown), secondReceipt).invoice, u"2403000002"_s);
        QCOMPARE(invoicesOf(*first, u"Sales"_s), u"2403000001 2403000002"_s);
        QCOMPARE(invoicesOf(*first, u"SaleItems"_s), u"2403000001 2403000002"_s);
        QVERIFY(secondReceipt.print(ReportOutput::Print).outcome == PrintResult::Outcome::Done);
        // The receipt carries the number actually stored, not the one the till showed.
        QVERIFY(env->printing().printed.first().toPlainText().contains(u"2403000002"_s));
    }

    // Another till stores a sale under the shown number while this one is
    // completing: this one waits for its lock, then stores under the next.
    void twoTillsCompletingAtOnceAreBothStored()
    {
        const std::unique_ptr<TDM> first = openTill();
        const QString shown = NextInvoiceNumber(*first);
        QString failure;
        StoredSale stored;
        std::unique_ptr<std::thread> secondTill;
        StoredDocument firstReceipt;
        // store takes the till, the tables it writes, a body run inside the write, and a builder
        // for the report.
        firstReceipt.store(
            *first, {&first->tblSales, &first->tblSalesItems},
            [&] {
                // Inside the first till's write, the shown number is taken before the second till
                // starts.
                Sql::run(first->DB(), u"INSERT INTO Sales (Invoice, CustID) VALUES (?, 0)"_s, {shown});
                Sql::run(first->DB(), u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES (?, 'LUBE', 1)"_s,
                         {shown});
                secondTill = std::make_unique<std::thread>([&] {
                    try {
                        // The second till has its own TDM on the same config and is given no
                        // dialog callback.
                        TDM second(*config, nullptr, nullptr);
                        StoredDocument receipt;
                        stored = StoreSale(second, lubeSale(shown), receipt);
                    } catch (const std::exception &error) {
                        failure = QString::fromUtf8(error.what());
                    }
                });
                // The second till is now completing too, waiting for the lock.
                QTest::qSleep(300);
            },
            [] { return PreparedReport(); });
        // stored and failure are written by the other thread and are read only after the join.
        secondTill->join();
        QCOMPARE(failure, QString());
        QCOMPARE(stored.invoice, u"2403000002"_s);
        QCOMPARE(invoicesOf(*first, u"Sales"_s), u"2403000001 2403000002"_s);
        // Quantity 2 comes from lubeSale, unlike the 1 inserted by the first till under the shown
        // number.
        QCOMPARE(countIn(*first, u"SELECT Quantity FROM SaleItems WHERE Invoice = '2403000002'"_s), 2);
    }

    // A receipt that cannot be laid out takes the sale back with it.
    void aTemplateErrorRollsTheSaleBack()
    {
        const QString program = env->root() + u"program/"_s;
        // A receipt template that cannot be laid out, placed where the program folder set below
        // points.
        writeFile(program + u"Reports/rSale.frf"_s, "@page Receipt80\n<p>[band frDBDataSet2]</p>\n");
        env->system().program = program;
        const std::unique_ptr<TDM> dm = openTill();
        StoredDocument receipt;
        QVERIFY_THROWS_EXCEPTION(TemplateError, StoreSale(*dm, lubeSale(u"2403000001"_s, true), receipt));
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM Sales"_s), 0);
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM SaleItems"_s), 0);
        // Stock is back at 12 even though the sale asked for its 2 pieces to be taken.
        QCOMPARE(countIn(*dm, u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s), 12);
        QVERIFY(!receipt.hasPrintout());
    }

    // The store file is free again before the receipt is shown: another
    // till stores while the preview is open or the print dialog asks.
    void anotherTillWritesWhileTheReceiptIsOut_data()
    {
        QTest::addColumn<ReportOutput>("output");
        QTest::newRow("preview") << ReportOutput::Preview;
        QTest::newRow("print") << ReportOutput::Print;
    }

    void anotherTillWritesWhileTheReceiptIsOut()
    {
        QFETCH(ReportOutput, output);
        const std::unique_ptr<TDM> dm = openTill();
        QString otherTill = u"not asked"_s;
        // The printing double runs this while the preview is open or the print dialog asks. A
        // separate StoreFile handle tries a write, and the result is recorded either way.
        env->printing().whileShown = [&] {
            const StoreFile other(file(), StoreFile::Build::Nothing, 100);
            try {
                Sql::run(other.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S3', 'Other till')"_s);
                otherTill = u"stored"_s;
            } catch (const EDBEngineError &error) {
                otherTill = error.message();
            }
        };
        StoredDocument receipt;
        StoreSale(*dm, lubeSale(u"2403000001"_s), receipt);
        // Storing alone shows nothing, so the callback has not run yet.
        QCOMPARE(otherTill, u"not asked"_s);
        QVERIFY(receipt.print(output).outcome == PrintResult::Outcome::Done);
        // The other handle's write succeeded while the receipt was out.
        QCOMPARE(otherTill, u"stored"_s);
    }

    void whatBecameOfThePrint_data()
    {
        // Each row pairs what the printer double answers with the expected outcome and failure
        // text.
        QTest::addColumn<FakePrinting::PrintAnswer>("answer");
        QTest::addColumn<PrintResult::Outcome>("outcome");
        QTest::addColumn<QString>("failure");
        QTest::newRow("printed") << FakePrinting::PrintAnswer::Print << PrintResult::Outcome::Done << QString();
        QTest::newRow("cancelled") << FakePrinting::PrintAnswer::Cancel << PrintResult::Outcome::NotPrinted
                                   << QString();
        QTest::newRow("failed") << FakePrinting::PrintAnswer::Fail << PrintResult::Outcome::Failed
                                << u"Unable to print to Receipt printer"_s;
    }

    // The sale stays stored whatever the printer does, and printing again
    // stores nothing.
    void whatBecameOfThePrint()
    {
        QFETCH(FakePrinting::PrintAnswer, answer);
        const std::unique_ptr<TDM> dm = openTill();
        StoredDocument receipt;
        // Printing before anything is stored reports NotPrinted and needs no till.
        QCOMPARE(receipt.print(ReportOutput::Print).outcome, PrintResult::Outcome::NotPrinted);
        StoreSale(*dm, lubeSale(u"2403000001"_s), receipt);
        env->printing().answer = answer;
        const PrintResult result = receipt.print(ReportOutput::Print);
        QTEST(result.outcome, "outcome");
        QTEST(result.failure, "failure");
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM Sales"_s), 1);
        env->printing().answer = FakePrinting::PrintAnswer::Print;
        // A second print of the same receipt succeeds without touching the store.
        QCOMPARE(receipt.print(ReportOutput::Print).outcome, PrintResult::Outcome::Done);
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM Sales"_s), 1);
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM SaleItems"_s), 1);
        // The printed document's title names the stored invoice.
        QCOMPARE(env->printing().printed.last().title(), u"Receipt 2403000001"_s);
    }

    // A code in another letter case is stored under the product's own; a
    // code that no product has stores nothing.
    void linesAreStoredUnderTheirProductsCodes()
    {
        const std::unique_ptr<TDM> dm = openTill();
        SaleRecord sale = lubeSale(u"2403000001"_s, true);
        // Lower case, unlike the product's own code LUBE.
        sale.lines.first().productID = u"lube"_s;
        StoredDocument receipt;
        StoreSale(*dm, sale, receipt);
        QCOMPARE(Sql::scalar(dm->DB(), u"SELECT ProductID FROM SaleItems"_s).toString(), u"LUBE"_s);
        QCOMPARE(countIn(*dm, u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s), 10);

        sale.invoice = u"2403000002"_s;
        // A second line with a code no product has.
        sale.lines.append({u"XYZ123"_s, 1, BoxValue<std::optional<int>>(1)});
        try {
            StoreSale(*dm, sale, receipt);
            QFAIL("a sale of an unknown item was stored");
        } catch (const SaleError &error) {
            QCOMPARE(error.message(), u"Item XYZ123 not found."_s);
        }
        // The whole second sale is refused, and the first stays the only one stored.
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM Sales"_s), 1);
        QCOMPARE(countIn(*dm, u"SELECT count(*) FROM InventoryAmounts WHERE ProductID = 'XYZ123'"_s), 0);
    }
};

// Builds the application object and runs each private slot in turn, with init before and cleanup
// after each one.
QTEST_MAIN(TestSaleStore)
#include "tst_salestore.moc"
