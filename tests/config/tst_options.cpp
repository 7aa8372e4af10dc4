/*
 * Drives the options dialog on a prepared data folder and checks both what it shows and what OK or
 * Cancel leave behind. OptionsWorld writes a flag file with security off, loads it into a TSecure
 * and fills a TConfig. OptionsScreen, built afterwards, opens a TfrmOptions and reaches its child
 * widgets by object name. Tests type into boxes, tick checks and click buttons, then compare the
 * configuration fields, the flag file bytes, the store and user settings files and the dialog
 * texts the fakes recorded. Each test creates the world, and sets any values, before the screen,
 * because the dialog shows what the configuration holds when it opens.
 */
#include "app/FlagFile.h"
#include "app/Secure.h"
#include "config/Config.h"
#include "config/fOptions.h"

#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a six-byte flag record: one byte of value 4, the first four bytes of version, then the
// flag byte; flagRecord("1.23", 1) ends with byte 1 after "1.23".
QByteArray flagRecord(const char *version, char flag)
{
    return QByteArray(1, 4) + QByteArray(version, 4) + QByteArray(1, flag);
}

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one; tests that need to prove absence use QFile::exists instead.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A configuration and a security switch on a fresh data folder, whose flag
// file says security is off; neither settings file exists yet.
struct OptionsWorld {
    // The members are constructed before this body runs, so env already supplies the data folder
    // the flag file goes into.
    OptionsWorld()
    {
        QFile flag(FlagFileName(env.dataFolder()));
        if (flag.open(QIODevice::WriteOnly))
            flag.write(flagRecord("1.23", 0));
        flag.close();
        // Loading right after writing makes secure start with Enabled off and the record's version
        // held in memory.
        LoadFlag(secure, env.dataFolder());
        config.StoreID = u"S1"_s;
        config.StoreName = u"Corner Shop"_s;
        config.StoreLocation = u"High Street"_s;
        config.TaxRate = 0.07;
        config.Float = 250;
        config.IPAddr = u"10.0.0.5"_s;
        config.PromptEmployeeOnNewWO = true;
    }

    QString storeFile() const { return env.dataFolder() + u"KVTL.ini"_s; }
    // The user settings file name comes from the configuration, unlike the store file, which sits
    // in the data folder.
    QString userFile() const { return config.UserIniFile; }
    QString flagFile() const { return FlagFileName(env.dataFolder()); }
    // The fields the dialog edits, as text, to compare before and after.
    QStringList edited() const
    {
        // Booleans become "1" or "0" through QString::number, so a whole before-and-after check is
        // a single QStringList comparison.
        return {config.StoreID, config.StoreName, config.StoreLocation, QString::number(config.TaxRate),
                QString::number(config.Float), QString::number(config.PromptEmployeeOnNewWO),
                QString::number(config.PrintPreview), QString::number(config.UseInventoryTracking),
                QString::number(secure.Enabled), config.IPAddr};
    }

    TestEnvironment env;
    TConfig config;
    TSecure secure;
};

// The dialog is shown as soon as the screen is built, so tests can check visibility, focus and the
// result after a button click.
struct OptionsScreen : ScreenDriver {
    OptionsScreen()
        : ScreenDriver(dialog)
    {
        dialog.show();
    }
    void check(const QString &name, bool on) const { child<QCheckBox>(name)->setChecked(on); }
    // A closed dialog is hidden and keeps the result it was closed with; both must hold, so a
    // dialog still open with an old result does not pass.
    bool closedWith(QDialog::DialogCode code) const { return !dialog.isVisible() && dialog.result() == code; }

    TfrmOptions dialog;
};

// Walks the focus chain from first and collects the names of widgets that take Tab focus, skipping
// unnamed ones, until count names are gathered; the chain is circular, so a count above the number
// of such widgets repeats names.
QStringList focusOrder(QWidget *first, int count)
{
    QStringList order;
    for (QWidget *widget = first; order.size() < count; widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
            order.append(widget->objectName());
    }
    return order;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void theDialogAsItOpens()
    {
        OptionsWorld world;
        OptionsScreen screen;
        QCOMPARE(screen.dialog.windowTitle(), u"Kestrelvane POS Configuration"_s);
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(screen.dialog.minimumSize(), screen.dialog.maximumSize());
        auto *pages = screen.child<QTabWidget>(u"PageControl1"_s);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->currentWidget()->objectName(), u"tabGeneral"_s);
        QCOMPARE(pages->tabText(0), u"General"_s);
        QCOMPARE(pages->widget(1)->objectName(), u"tabAdvanced"_s);
        QCOMPARE(pages->tabText(1), u"Advanced"_s);
        const QList<QPair<QString, QString>> texts{
            {u"lblStoreID"_s, u"Store ID:"_s}, {u"lblStoreName"_s, u"Store name:"_s},
            {u"lblStoreLocation"_s, u"Store location:"_s}, {u"lblTax"_s, u"Tax rate:"_s},
            {u"lblFloat"_s, u"Float:"_s}, {u"lblIPAddr"_s, u"IP Address:"_s},
            {u"chkPromptEmployeeOnNewWO"_s, u"Prompt employee on new work order"_s},
            {u"chkPrintPreview"_s, u"Print preview"_s}, {u"chkUseInventoryTracking"_s, u"Use inventory tracking"_s},
            {u"chkEnableSecurity"_s, u"Enable security"_s}, {u"OKBtn"_s, u"OK"_s}, {u"CancelBtn"_s, u"Cancel"_s},
            {u"HelpBtn"_s, u"&Help"_s}};
        for (const auto &[name, text] : texts)
            QCOMPARE(screen.text(name), text);
        QVERIFY(screen.child<QPushButton>(u"OKBtn"_s)->isDefault());
        // Focus order is checked per page: six stops from the store ID on the General page and
        // four from the print preview check on the Advanced page.
        QCOMPARE(focusOrder(screen.child(u"edtStoreID"_s), 6),
                 (QStringList{u"edtStoreID"_s, u"edtStoreName"_s, u"edtStoreLocation"_s, u"edtTax"_s, u"edtFloat"_s,
                              u"chkPromptEmployeeOnNewWO"_s}));
        QCOMPARE(focusOrder(screen.child(u"chkPrintPreview"_s), 4),
                 (QStringList{u"chkPrintPreview"_s, u"chkUseInventoryTracking"_s, u"chkEnableSecurity"_s,
                              u"edtIPAddr"_s}));
        QCOMPARE(screen.text(u"edtStoreID"_s), u"S1"_s);
        QCOMPARE(screen.text(u"edtStoreName"_s), u"Corner Shop"_s);
        QCOMPARE(screen.text(u"edtStoreLocation"_s), u"High Street"_s);
        QCOMPARE(screen.text(u"edtIPAddr"_s), u"10.0.0.5"_s);
        QVERIFY(screen.child<QCheckBox>(u"chkPromptEmployeeOnNewWO"_s)->isChecked());
        // Print preview is expected ticked although OptionsWorld never sets it, so the dialog
        // shows the value TConfig starts with.
        QVERIFY(screen.child<QCheckBox>(u"chkPrintPreview"_s)->isChecked());
        QVERIFY(!screen.child<QCheckBox>(u"chkUseInventoryTracking"_s)->isChecked());
        // Security shows off because the flag file OptionsWorld wrote says so.
        QVERIFY(!screen.child<QCheckBox>(u"chkEnableSecurity"_s)->isChecked());
    }

    void helpOpensTheTopicOfThePageOrOfTheDialog()
    {
        OptionsWorld world;
        OptionsScreen screen;
        // Focus set on a window that is not active may not take effect, so the test waits for
        // activation before moving focus.
        QVERIFY(QTest::qWaitForWindowActive(&screen.dialog));
        auto *helpKey = screen.dialog.findChild<QShortcut *>(u"HelpKey"_s);
        screen.child(u"edtStoreName"_s)->setFocus();
        // Emitting activated stands in for pressing the help key without sending key events.
        emit helpKey->activated();
        screen.child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
        screen.child(u"edtIPAddr"_s)->setFocus();
        emit helpKey->activated();
        screen.click(u"HelpBtn"_s);
        QList<int> topics;
        for (const FakeShell::HelpRequest &request : world.env.shell().help)
            topics.append(request.topic);
        // The three requests come in order: the help key with focus on the General page, the help
        // key with focus on the Advanced page, then the Help button; each is expected to ask for a
        // topic of its own.
        QCOMPARE(topics, (QList<int>{110, 120, 100}));
    }

    void numbersShowAndComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("cashFloat");
        QTest::addColumn<QString>("taxMask");
        QTest::addColumn<QString>("taxText");
        QTest::addColumn<QString>("floatText");
        // The display texts show the mask's unused places as blanks: 0.07 fills them all as
        // "0.07", while 0 leaves "0.  " and the float 250 is padded to " 250.  ".
        QTest::newRow("7 % and 250") << u"en_US"_s << 0.07 << 250.0 << u"9.00"_s << u"0.07"_s << u" 250.  "_s;
        QTest::newRow("nothing set") << u"en_US"_s << 0.0 << 0.0 << u"9.00"_s << u"0.  "_s << u"   0.  "_s;
        QTest::newRow("cents") << u"en_US"_s << 0.1 << 12.5 << u"9.00"_s << u"0.1 "_s << u"  12.5 "_s;
        QTest::newRow("decimal comma") << u"de_DE"_s << 0.07 << 1234.56 << u"9,00"_s << u"0,07"_s << u"1234,56"_s;
    }

    // What is shown reads back as the same value, so OK without changes changes nothing.
    void numbersShowAndComeBackUnchanged()
    {
        QFETCH(QString, locale);
        QFETCH(double, tax);
        QFETCH(double, cashFloat);
        QFETCH(QString, taxMask);
        QFETCH(QString, taxText);
        QFETCH(QString, floatText);
        const LocaleScope scope(locale);
        OptionsWorld world;
        world.config.TaxRate = tax;
        world.config.Float = cashFloat;
        OptionsScreen screen;
        // Only the start of the mask is compared; it carries the locale's decimal separator,
        // "9.00" under en_US and "9,00" under de_DE.
        QVERIFY(screen.child<QLineEdit>(u"edtTax"_s)->inputMask().startsWith(taxMask));
        QCOMPARE(screen.child<QLineEdit>(u"edtTax"_s)->displayText(), taxText);
        QCOMPARE(screen.child<QLineEdit>(u"edtFloat"_s)->displayText(), floatText);
        screen.click(u"OKBtn"_s);
        QVERIFY(screen.closedWith(QDialog::Accepted));
        // An exact comparison holds because the text shown for each value parses back to the same
        // double.
        QCOMPARE(world.config.TaxRate, tax);
        QCOMPARE(world.config.Float, cashFloat);
    }

    void okWithoutChangesRewritesBothFilesAndLeavesTheFlag()
    {
        OptionsWorld world;
        const QStringList before = world.edited();
        // The flag file is removed before the dialog opens, so the test can see whether OK writes
        // it; with the switch unchanged it is expected to stay absent.
        QVERIFY(QFile::remove(world.flagFile()));
        OptionsScreen screen;
        screen.click(u"OKBtn"_s);
        QVERIFY(screen.closedWith(QDialog::Accepted));
        QCOMPARE(world.edited(), before);
        QVERIFY(!QFile::exists(world.flagFile()));
        const QByteArray store = fileBytes(world.storeFile());
        // Each line is looked for as a substring, so key order in the store file does not matter,
        // and QVERIFY2 names the line that is missing.
        for (const char *line : {"TaxRate=0.07", "Float=250", "PrintPreview=1", "PromptEmployeeOnNewWO=1",
                                 "UseInventoryTracking=0", "StoreID=S1", "StoreName=Corner Shop",
                                 "StoreLocation=High Street"})
            QVERIFY2(store.contains(line), line);
        QVERIFY(fileBytes(world.userFile()).contains("IPAddr=10.0.0.5"));
        QVERIFY(world.env.dialogs().shown.isEmpty());
    }

    void okStoresEveryValueAndTheFlagAtOnce()
    {
        OptionsWorld world;
        OptionsScreen screen;
        screen.setText(u"edtStoreID"_s, u"S2"_s);
        // The name has blanks around it and the float has leading blanks; the expected values keep
        // the name's blanks and read "  75.25" as 75.25.
        screen.setText(u"edtStoreName"_s, u" Kiosk "_s);
        screen.setText(u"edtStoreLocation"_s, QString());
        screen.setText(u"edtTax"_s, u"1.5"_s);
        screen.setText(u"edtFloat"_s, u"  75.25"_s);
        screen.check(u"chkPromptEmployeeOnNewWO"_s, false);
        screen.check(u"chkPrintPreview"_s, false);
        screen.check(u"chkUseInventoryTracking"_s, true);
        screen.check(u"chkEnableSecurity"_s, true);
        screen.setText(u"edtIPAddr"_s, QString());
        screen.click(u"OKBtn"_s);
        QVERIFY(screen.closedWith(QDialog::Accepted));
        QCOMPARE(world.edited(), (QStringList{u"S2"_s, u" Kiosk "_s, QString(), u"1.5"_s, u"75.25"_s, u"0"_s,
                                              u"0"_s, u"1"_s, u"1"_s, QString()}));
        // The flag file is rewritten whole, with the version loaded earlier and the new switch
        // value 1.
        QCOMPARE(fileBytes(world.flagFile()), flagRecord("1.23", 1));
        QVERIFY(fileBytes(world.storeFile()).contains("UseInventoryTracking=1"));
        // An empty IP address is stored as an empty value; either line ending is accepted.
        QVERIFY(fileBytes(world.userFile()).contains("IPAddr=\n") || fileBytes(world.userFile()).contains("IPAddr=\r\n"));
    }

    void cancelChangesNothing()
    {
        OptionsWorld world;
        const QStringList before = world.edited();
        OptionsScreen screen;
        screen.setText(u"edtStoreName"_s, u"Kiosk"_s);
        screen.setText(u"edtTax"_s, u"0.2"_s);
        screen.check(u"chkEnableSecurity"_s, true);
        screen.check(u"chkUseInventoryTracking"_s, true);
        screen.click(u"CancelBtn"_s);
        QVERIFY(screen.closedWith(QDialog::Rejected));
        QCOMPARE(world.edited(), before);
        // Cancel must leave the flag file byte for byte as OptionsWorld wrote it and must not
        // create either settings file.
        QCOMPARE(fileBytes(world.flagFile()), flagRecord("1.23", 0));
        QVERIFY(!QFile::exists(world.storeFile()));
        QVERIFY(!QFile::exists(world.userFile()));
    }

    void aFlagFileDeletedWhileRunningIsWrittenWhole()
    {
        OptionsWorld world;
        // The record is rebuilt from what LoadFlag kept in memory, so a file removed after loading
        // still comes back whole with version "1.23".
        QVERIFY(QFile::remove(world.flagFile()));
        OptionsScreen screen;
        screen.check(u"chkEnableSecurity"_s, true);
        screen.click(u"OKBtn"_s);
        QVERIFY(screen.closedWith(QDialog::Accepted));
        QCOMPARE(fileBytes(world.flagFile()), flagRecord("1.23", 1));
    }

    void aValueThatIsNoNumberIsRefusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("tax rate") << u"edtTax"_s;
        QTest::newRow("float") << u"edtFloat"_s;
    }

    // Each box is checked before anything is stored, so the store texts and
    // the security switch typed with it stay as they were.
    void aValueThatIsNoNumberIsRefusedAndNothingChanges()
    {
        QFETCH(QString, box);
        OptionsWorld world;
        const QStringList before = world.edited();
        OptionsScreen screen;
        QVERIFY(QTest::qWaitForWindowActive(&screen.dialog));
        screen.setText(u"edtStoreName"_s, u"Kiosk"_s);
        screen.check(u"chkEnableSecurity"_s, true);
        // With the mask in place, an emptied box still holds the decimal separator, which is why
        // the refusal message quotes '.'.
        screen.setText(box, QString());
        screen.click(u"OKBtn"_s);
        QCOMPARE(world.env.dialogs().shownTexts(), QStringList{u"'.' is not a valid floating point value"_s});
        // The dialog stays open with focus on the refused box and its text selected, ready to be
        // typed over.
        QVERIFY(screen.dialog.isVisible());
        QCOMPARE(ScreenDriver::focused(), screen.child(box));
        QVERIFY(screen.child<QLineEdit>(box)->hasSelectedText());
        // The name and the switch changed along with the bad number are not stored either: the
        // configuration, the flag and both settings files stay as before.
        QCOMPARE(world.edited(), before);
        QCOMPARE(fileBytes(world.flagFile()), flagRecord("1.23", 0));
        QVERIFY(!QFile::exists(world.storeFile()));
        QVERIFY(!QFile::exists(world.userFile()));
    }

    void aFlagFileThatCannotBeWrittenKeepsTheSwitchAndTheDialog()
    {
        OptionsWorld world;
        const QStringList before = world.edited();
        QVERIFY(QFile::remove(world.flagFile()));
        // A folder with the flag file's name makes opening the flag file for writing fail.
        QVERIFY(QDir().mkpath(world.flagFile()));
        OptionsScreen screen;
        screen.check(u"chkEnableSecurity"_s, true);
        screen.setText(u"edtStoreName"_s, u"Kiosk"_s);
        screen.click(u"OKBtn"_s);
        // The error text names the path that could not be opened.
        QCOMPARE(world.env.dialogs().shownTexts(), QStringList{u"Cannot open "_s + world.flagFile()});
        QVERIFY(screen.dialog.isVisible());
        // The switch in memory stays off, the store name is unchanged and no store file is
        // written, so a failed flag write stops OK before anything else is stored.
        QCOMPARE(world.edited(), before);
        QVERIFY(!QFile::exists(world.storeFile()));
    }
};

// QTEST_MAIN builds a full application object, which the dialog's widgets need; the other tests
// here use the GUI-less form.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
