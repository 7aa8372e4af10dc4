/*
 * Checks that the control panel, login, new password, options, data folder and about screens come
 * up in the shipped French, and that filled-in texts and the control panel's widths stay correct.
 * It also checks that the language chosen on the Options dialog is stored and followed by later
 * screens and by Qt's own dialog texts. Each test builds a World, which writes a language into the
 * per-user settings before any screen exists. Screen factories travel as MakeScreen data rows.
 * buttonsOfAQuestion reads the buttons of a Qt question box to show which language Qt's own texts
 * are in.
 */
#include "app/Secure.h"
#include "app/fAbout.h"
#include "app/fLogin.h"
#include "app/fMain.h"
#include "app/fNewPassword.h"
#include "config/Config.h"
#include "config/IniFile.h"
#include "config/fDataMissing.h"
#include "config/fOptions.h"
#include "i18n/Language.h"
#include "i18n/QtTexts.h"
#include "platform/QtDialogs.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "ShippedLanguage.h"
#include "StoreFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A store, its configuration with a language chosen in the per-user
// settings, and the security switch the control panel and the options read.
struct World {
    // Saves the language into the per-user settings on construction, before the test builds any
    // screen.
    explicit World(const QString &language)
    {
        store.config().Language = language;
        store.config().SaveUserSettings();
    }
    StoreFixture store;
    TSecure secure;
};

using MakeScreen = std::function<std::unique_ptr<QWidget>(World &)>;

// Makes a factory for screens built from the given arguments alone. The arguments are copied into
// the lambda so the data row outlives this call, and the World is ignored.
template <typename ScreenClass, typename... Arguments>
MakeScreen madeWith(Arguments... arguments)
{
    return [=](World &) -> std::unique_ptr<QWidget> { return std::make_unique<ScreenClass>(arguments...); };
}

// The texts of the buttons of the message box a question shows.
QStringList buttonsOfAQuestion()
{
    QStringList texts;
    // Registered before confirm runs, so when the box shows, every button's text is collected and
    // the box is rejected, and confirm returns without waiting for input.
    whenModalShown([&texts](QDialog &box) {
        const auto buttons = box.findChildren<QAbstractButton *>();
        for (const QAbstractButton *button : buttons)
            texts.append(button->text());
        box.reject();
    });
    QtDialogs().confirm(u"Go on?"_s);
    return texts;
}

// Chooses a language on the Options dialog and presses OK.
void chooseLanguage(const QString &language)
{
    // A language absent from the list gives findText -1, which clears the choice; the QCOMPARE
    // just after catches that case before OK is pressed.
    TfrmOptions dialog;
    ScreenDriver screen(dialog);
    dialog.show();
    auto *choice = screen.child<QComboBox>(u"cboLanguage"_s);
    choice->setCurrentIndex(choice->findText(language));
    QCOMPARE(choice->currentText(), language);
    screen.click(u"OKBtn"_s);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Creates or truncates an empty file, since the callers care only about its name.
void writeFile(const QString &fileName)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(MakeScreen)

// The control panel, login, new password, options and data folder screens
// in the shipped French, the language choice, and Qt's own texts.
class TestAppTexts : public QObject
{
    Q_OBJECT

private slots:
    // Tests that choose French change Qt's own texts, so they are reset to an empty language after
    // each test.
    void cleanup() { useQtTextsOf(QString()); }

    void eachScreenIsTranslatedByTheShippedFile_data()
    {
        QTest::addColumn<MakeScreen>("make");
        QTest::addColumn<QString>("frenchTitle");
        // The control panel and login need a screen table and the store's data module, which
        // madeWith cannot supply, so they get their own factories.
        QTest::newRow("control panel") << MakeScreen([](World &) -> std::unique_ptr<QWidget> {
            return std::make_unique<TfrmMain>(ScreenTable());
        }) << u"Kestrelvane Point de vente"_s;
        QTest::newRow("login") << MakeScreen([](World &world) -> std::unique_ptr<QWidget> {
            return std::make_unique<TfrmLogin>(world.store.dm());
        }) << u"Connexion"_s;
        QTest::newRow("new password") << madeWith<TfrmNewPassword>() << u"Nouveau mot de passe"_s;
        QTest::newRow("options") << madeWith<TfrmOptions>() << u"Configuration de Kestrelvane Point de vente"_s;
        QTest::newRow("data folder") << madeWith<TfrmDataMissing>(u"/srv/shop/"_s) << u"Donn\u00e9es manquantes"_s;
        QTest::newRow("about box") << madeWith<TAboutBox>() << u"\u00c0 propos de Kestrelvane Point de vente"_s;
    }

    void eachScreenIsTranslatedByTheShippedFile()
    {
        QFETCH(MakeScreen, make);
        QFETCH(QString, frenchTitle);
        World world(u"French"_s);
        const std::unique_ptr<QWidget> screen = make(world);
        const auto *language = screen->findChild<TLanguage *>(u"Language1"_s);
        // Each screen must own a TLanguage named Language1 whose paths all reach a control and all
        // have a shipped French text.
        QVERIFY(language);
        QCOMPARE(language->unresolvedPaths(), QStringList());
        QCOMPARE(pathsWithoutShippedFrench(language->properties()), QStringList());
        QCOMPARE(screen->windowTitle(), frenchTitle);
    }

    // The texts the control panel and the data folder box fill in keep
    // their place in the translated texts.
    void filledInTextsGoIntoTheTranslatedOnes()
    {
        World world(u"French"_s);
        TfrmDataMissing box(u"/srv/shop/"_s);
        QVERIFY(box.findChild<QLabel *>(u"Label1"_s)
                    ->text()
                    .startsWith(u"Des fichiers de donn\u00e9es manquent dans /srv/shop/."_s));
        // The last-backup label takes its date from the name of a zip file in the data folder's
        // Backup directory and shows it in the locale's short format.
        const QString backups = world.store.env().dataFolder() + u"Backup/"_s;
        QVERIFY(QDir().mkpath(backups));
        writeFile(backups + u"2024-03-14_09-00-00.zip"_s);
        const TfrmMain panel{ScreenTable()};
        QCOMPARE(panel.findChild<QLabel *>(u"lblLastBackup"_s)->text(),
                 u"Derni\u00e8re sauvegarde\u00a0: "_s + QLocale().toString(QDate(2024, 3, 14), QLocale::ShortFormat));
        QCOMPARE(panel.findChild<QLabel *>(u"lblServerQueue"_s)->text(),
                 u"Aucune ligne en attente du serveur\nDerni\u00e8re synchronisation\u00a0: jamais"_s);
    }

    // French captions are longer: the buttons grow alike, and the banner's
    // title and the status lines keep their whole width.
    void theControlPanelsFrenchTextsAreNotCutOff()
    {
        World world(u"French"_s);
        TfrmMain panel{ScreenTable()};
        panel.show();
        // Widths are only settled once the window is exposed and its layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto buttons = panel.findChildren<QToolButton *>(QRegularExpression(u"^btn"_s));
        QCOMPARE(buttons.size(), 12);
        for (const QToolButton *button : buttons) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QCOMPARE(button->width(), buttons.first()->width());
        }
        // The banner title and the three status labels must each be at least as wide as their size
        // hint.
        for (const char *name : {"lblTitle", "lblStore", "lblLastBackup", "lblServerQueue"}) {
            const auto *label = panel.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
        QCOMPARE(panel.centralWidget()->size(), QSize(494, 350));
    }

    void theLanguageChoiceListsEnglishThenTheFilesBesideTheProgram_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("shown");
        // An empty setting, and a language whose file is not beside the program, both show
        // English.
        QTest::newRow("none yet") << QString() << u"English"_s;
        QTest::newRow("english") << u"English"_s << u"English"_s;
        QTest::newRow("a file") << u"German"_s << u"German"_s;
        QTest::newRow("file gone") << u"Spanish"_s << u"English"_s;
    }

    void theLanguageChoiceListsEnglishThenTheFilesBesideTheProgram()
    {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        World world(setting);
        TConfig &config = world.store.config();
        config.ProgramPath = world.store.env().root();
        // English.lng is not listed a second time and notes.txt is not a language file. The rest
        // follow English in alphabetical order regardless of case, each keeping its file name's
        // case.
        for (const char *name : {"German.lng", "french.lng", "Afrikaans.lng", "English.lng", "notes.txt"})
            writeFile(config.ProgramPath + QLatin1String(name));
        TfrmOptions dialog;
        const auto *choice = ScreenDriver(dialog).child<QComboBox>(u"cboLanguage"_s);
        QStringList items;
        for (int i = 0; i < choice->count(); ++i)
            items.append(choice->itemText(i));
        QCOMPARE(items, (QStringList{u"English"_s, u"Afrikaans"_s, u"french"_s, u"German"_s}));
        QCOMPARE(choice->currentText(), shown);
    }

    // OK keeps the choice in the per-user settings; screens made afterwards
    // and Qt's own texts follow it, and English brings the designed texts back.
    void theChosenLanguageIsKeptAndFollowed()
    {
        // The test starts with no language, so Qt's question buttons are English. Each choice made
        // with OK must then reach TConfig, the Options/Language key of the per-user file, later
        // screens and Qt's buttons.
        World world{QString()};
        QVERIFY(buttonsOfAQuestion().contains(u"&Yes"_s));

        chooseLanguage(u"French"_s);
        QCOMPARE(TConfig::instance().Language, u"French"_s);
        QCOMPARE(IniFile(TConfig::instance().UserIniFile).readString(u"Options"_s, u"Language"_s, QString()),
                 u"French"_s);
        QCOMPARE(TfrmNewPassword().windowTitle(), u"Nouveau mot de passe"_s);
        QVERIFY(buttonsOfAQuestion().contains(u"&Oui"_s));

        // Choosing English brings back the designed title and Qt's English button texts.
        chooseLanguage(u"English"_s);
        QCOMPARE(TfrmNewPassword().windowTitle(), u"New Password"_s);
        QVERIFY(buttonsOfAQuestion().contains(u"&Yes"_s));
    }

    void theControlPanelStartsWithQtTextsOfTheChosenLanguage()
    {
        // Merely building the control panel with French saved must switch Qt's texts to French,
        // without a visit to the Options dialog.
        World world(u"French"_s);
        const TfrmMain panel{ScreenTable()};
        QVERIFY(buttonsOfAQuestion().contains(u"&Oui"_s));
    }
};

QTEST_MAIN(TestAppTexts)
#include "tst_apptexts.moc"
