/*
 * Drives the data-missing dialog the way a user would, through AskDataFolder. Each test queues a
 * handler with whenModalShown that reads, types and clicks by widget name once the dialog opens.
 * It then checks AskDataFolder's result and the folder passed in by reference.
 */
#include "Modal.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "config/fDataMissing.h"

#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;

// The data-missing dialog, driven as a user would.
class TestDataMissing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    // A fresh environment per test keeps queued file-dialog answers from leaking into the next
    // test.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void okTakesTheTypedFolderNormalised()
    {
        QString folder = u"/srv/shop/"_s;
        QString message;
        whenModalShown([&message](QDialog &dialog) {
            const ScreenDriver screen(dialog);
            message = screen.text(u"Label1"_s);
            QCOMPARE(dialog.windowTitle(), u"Data missing"_s);
            QCOMPARE(screen.text(u"diredtDataPath"_s), u"/srv/shop/"_s);
            // The spaces around the typed text are trimmed, and a trailing slash is added to the
            // result.
            screen.setText(u"diredtDataPath"_s, u"  /mnt/shop/data  "_s);
            screen.click(u"OKBtn"_s);
        });
        QVERIFY(AskDataFolder(folder));
        QCOMPARE(folder, u"/mnt/shop/data/"_s);
        QCOMPARE(message, u"At least some data files are missing from /srv/shop/. Press cancel and attempt "
                          "re-installation or enter new data folder location."_s);
    }

    void cancelKeepsTheFolder()
    {
        QString folder = u"/srv/shop/"_s;
        whenModalShown([](QDialog &dialog) {
            const ScreenDriver screen(dialog);
            // After Cancel, the text typed into the box is ignored.
            screen.setText(u"diredtDataPath"_s, u"/elsewhere"_s);
            screen.click(u"CancelBtn"_s);
        });
        QVERIFY(!AskDataFolder(folder));
        QCOMPARE(folder, u"/srv/shop/"_s);
    }

    void theBrowserFillsTheFolderBox()
    {
        QString folder = u"/srv/shop/"_s;
        // The Browse button takes this queued answer in place of a real folder dialog.
        env->dialogs().files.enqueue(u"/media/usb/kvtl"_s);
        whenModalShown([](QDialog &dialog) {
            const ScreenDriver screen(dialog);
            screen.click(u"btnBrowseDataLoc"_s);
            QCOMPARE(screen.text(u"diredtDataPath"_s), u"/media/usb/kvtl"_s);
            screen.click(u"OKBtn"_s);
        });
        QVERIFY(AskDataFolder(folder));
        QCOMPARE(folder, u"/media/usb/kvtl/"_s);
    }
};

QTEST_MAIN(TestDataMissing)
#include "tst_datamissing.moc"
