/*
 * Tests TLanguage on a small screen with one control of each kind. A path list names
 * Screen.Component.Property, the language file's [Translations] section gives the values, and
 * Translate applies them. Names and properties match regardless of case and of spaces around the
 * dots. List values are split at a separator, with inner empty items kept and trailing ones
 * dropped. translateScreen ties this to TConfig: it attaches a Language1 component with separator
 * ";" and translates when a language other than exactly English is chosen and its file exists.
 */
#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/AppError.h"
#include "widgets/RadioGroup.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A small screen with one control of each kind a language file reaches.
struct Screen {
    // Declared first because members initialise in declaration order, so the window exists when
    // the action is given it as parent. The layout makes the window the parent of the other
    // widgets, so destroying the window frees them all.
    QDialog window;
    QLabel *label = new QLabel(u"Customer:"_s);
    TRadioGroup *group = new TRadioGroup(u"Select Data to View"_s);
    QComboBox *combo = new QComboBox;
    QTabWidget *pages = new QTabWidget;
    QWidget *page = new QWidget;
    QAction *action = new QAction(u"&Close"_s, &window);
    // A QSpinBox's default maximum is 99, which the bad-number test expects to remain.
    QSpinBox *spin = new QSpinBox;

    Screen()
    {
        window.setObjectName(u"frmTest"_s);
        window.setWindowTitle(u"Data Views"_s);
        label->setObjectName(u"Label1"_s);
        group->setObjectName(u"RadioGroup1"_s);
        group->setItems({u"Cash Count"_s, u"Customers"_s});
        // Item 1 is chosen so the test can check that replacing the items keeps the chosen index.
        group->setItemIndex(1);
        combo->setObjectName(u"cboKind"_s);
        combo->addItems({u"Cash"_s, u"Cheque"_s});
        pages->setObjectName(u"PageControl1"_s);
        page->setObjectName(u"tabList"_s);
        pages->addTab(page, u"List"_s);
        action->setObjectName(u"Close1"_s);
        spin->setObjectName(u"spnCopies"_s);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : {static_cast<QWidget *>(label), static_cast<QWidget *>(group),
                                static_cast<QWidget *>(combo), static_cast<QWidget *>(pages),
                                static_cast<QWidget *>(spin)})
            layout->addWidget(widget);
    }
};

// The text is written as raw bytes, so the UTF-8 sequences in the tests reach the file unchanged.
void writeFile(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// The translation component: paths to properties, the language file and
// the splitting of list values.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void itSplitsListValuesAtTheSeparator_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("items");
        // Items are trimmed, and an empty item between separators is kept. A trailing separator,
        // or one followed by blanks only, adds no item, so "A;B;  " gives A and B.
        QTest::newRow("empty item kept") << u"Cash Count; Customers;;Sales"_s << u";"_s
                                         << QStringList{u"Cash Count"_s, u"Customers"_s, QString(), u"Sales"_s};
        QTest::newRow("trailing separator") << u"A;B;"_s << u";"_s << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("blank tail") << u"A;B;  "_s << u";"_s << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("no separator") << u" One "_s << u";"_s << QStringList{u"One"_s};
        QTest::newRow("longer separator") << u"A||B"_s << u"||"_s << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("comma") << u"A,B"_s << u","_s << QStringList{u"A"_s, u"B"_s};
    }

    void itSplitsListValuesAtTheSeparator()
    {
        QFETCH(QString, value);
        QFETCH(QString, separator);
        QFETCH(QStringList, items);
        QCOMPARE(TLanguage::splitItems(value, separator), items);
    }

    void aBlankSeparatorIsAComma()
    {
        QWidget owner;
        TLanguage language(&owner, {});
        // A separator of blanks only falls back to a comma.
        language.setSeparator(u"  "_s);
        QCOMPARE(language.separator(), u","_s);
    }

    void itTranslatesEachKindOfPropertyWhateverTheCapitalisation()
    {
        TestEnvironment env;
        Screen screen;
        const QString file = env.root() + u"French.lng"_s;
        // The paths differ from the names set on the screen only in case and in spaces around the
        // dots, so matching must ignore both. The trailing ";" in the RadioGroup items gives
        // exactly two items.
        writeFile(file, "[Translations]\n"
                        "frmtest.Caption=Vues des donn\xc3\xa9" "es\n"
                        "FRMTEST.label1.CAPTION=Client :\n"
                        " frmTest . RadioGroup1 . Caption =Choisir\n"
                        "frmTest.RadioGroup1.Items=Comptage de caisse;Clients;\n"
                        "frmTest.cboKind.Items=Esp\xc3\xa8" "ces;Ch\xc3\xa8que\n"
                        "frmTest.tabList.Caption=Liste\n"
                        "frmTest.Close1.Caption=&Fermer\n"
                        "frmTest.Close1.Hint=Ferme la fen\xc3\xaatre\n"
                        "frmTest.spnCopies.maximum=7\n");
        TLanguage language(&screen.window, {u"frmtest.Caption"_s, u"FRMTEST.label1.CAPTION"_s,
                                            u" frmTest . RadioGroup1 . Caption "_s, u"frmTest.RadioGroup1.Items"_s,
                                            u"frmTest.cboKind.Items"_s, u"frmTest.tabList.Caption"_s,
                                            u"frmTest.Close1.Caption"_s, u"frmTest.Close1.Hint"_s,
                                            u"frmTest.spnCopies.maximum"_s});
        language.setSeparator(u";"_s);
        language.setLanguageFile(file);
        // An empty unresolvedPaths shows that every path found its component and property before
        // anything is applied.
        QVERIFY(language.unresolvedPaths().isEmpty());
        language.Translate();

        QCOMPARE(screen.window.windowTitle(), u"Vues des donn\u00e9es"_s);
        QCOMPARE(screen.label->text(), u"Client :"_s);
        QCOMPARE(screen.group->title(), u"Choisir"_s);
        QCOMPARE(screen.group->items(), (QStringList{u"Comptage de caisse"_s, u"Clients"_s}));
        // Replacing the items leaves item 1 chosen and the combo on its first entry.
        QCOMPARE(screen.group->itemIndex(), 1);
        QCOMPARE(screen.combo->count(), 2);
        QCOMPARE(screen.combo->itemText(0), u"Esp\u00e8ces"_s);
        QCOMPARE(screen.combo->currentIndex(), 0);
        QCOMPARE(screen.pages->tabText(0), u"Liste"_s);
        QCOMPARE(screen.action->text(), u"&Fermer"_s);
        QCOMPARE(screen.action->toolTip(), u"Ferme la fen\u00eatre"_s);
        QCOMPARE(screen.spin->maximum(), 7);
    }

    // Nothing in the file, an empty value, a missing component or property:
    // the designed texts stay.
    void itLeavesTextsAloneWhereThereIsNothingToApply_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("path");
        QTest::newRow("no file") << QByteArray() << u"frmTest.Label1.Caption"_s;
        QTest::newRow("empty value") << QByteArray("[Translations]\nfrmTest.Label1.Caption=\n")
                                     << u"frmTest.Label1.Caption"_s;
        QTest::newRow("other section") << QByteArray("[Texts]\nfrmTest.Label1.Caption=Client\n")
                                       << u"frmTest.Label1.Caption"_s;
        QTest::newRow("missing component") << QByteArray("[Translations]\nfrmTest.Label9.Caption=Client\n")
                                           << u"frmTest.Label9.Caption"_s;
        QTest::newRow("missing screen") << QByteArray("[Translations]\nfrmOther.Label1.Caption=Client\n")
                                        << u"frmOther.Label1.Caption"_s;
        QTest::newRow("missing property") << QByteArray("[Translations]\nfrmTest.Label1.Colour=Red\n")
                                          << u"frmTest.Label1.Colour"_s;
    }

    void itLeavesTextsAloneWhereThereIsNothingToApply()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, path);
        TestEnvironment env;
        Screen screen;
        const QString fileName = env.root() + u"French.lng"_s;
        // The "no file" row writes nothing, so the component is pointed at a file that does not
        // exist.
        if (!file.isNull())
            writeFile(fileName, file);
        // A blank path rides along in the list and must be ignored without error.
        TLanguage language(&screen.window, {path, u"  "_s});
        language.setLanguageFile(fileName);
        language.Translate();
        QCOMPARE(screen.label->text(), u"Customer:"_s);
        QCOMPARE(screen.window.windowTitle(), u"Data Views"_s);
    }

    // A value that is not a whole number for an integer property throws AppError, and the spin box
    // keeps its default maximum of 99.
    void aWholeNumberThatIsNotOneIsAnError()
    {
        TestEnvironment env;
        Screen screen;
        const QString file = env.root() + u"French.lng"_s;
        writeFile(file, "[Translations]\nfrmTest.spnCopies.Maximum=sept\n");
        TLanguage language(&screen.window, {u"frmTest.spnCopies.Maximum"_s});
        language.setLanguageFile(file);
        QVERIFY_THROWS_EXCEPTION(AppError, language.Translate());
        QCOMPARE(screen.spin->maximum(), 99);
    }

    // The program's own texts unless a language is chosen; an empty choice
    // reads the file named by the language alone, which is not shipped.
    void aScreenIsTranslatedOnlyWhenALanguageOtherThanEnglishIsChosen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        // Only the exact spelling English skips translating; lower-case english reads english.lng.
        // An empty choice reads ".lng". With German chosen and only French.lng present, the
        // designed caption stays.
        QTest::newRow("English") << u"English"_s << u"English.lng"_s << u"Data Views"_s;
        QTest::newRow("english") << u"english"_s << u"english.lng"_s << u"Vues"_s;
        QTest::newRow("French") << u"French"_s << u"French.lng"_s << u"Vues"_s;
        QTest::newRow("none chosen") << QString() << u".lng"_s << u"Vues"_s;
        QTest::newRow("file missing") << u"German"_s << u"French.lng"_s << u"Data Views"_s;
    }

    void aScreenIsTranslatedOnlyWhenALanguageOtherThanEnglishIsChosen()
    {
        QFETCH(QString, language);
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        TestEnvironment env;
        // The program folder is set to the test root before TConfig is made, and the file is
        // written under the config's ProgramPath.
        env.system().program = env.root();
        TConfig config;
        config.Language = language;
        writeFile(config.ProgramPath + fileName, "[Translations]\nfrmTest.Caption=Vues\n");
        Screen screen;
        TLanguage::translateScreen(&screen.window, {u"frmTest.Caption"_s});
        QCOMPARE(screen.window.windowTitle(), caption);
        // The component is attached even when nothing is translated, as the English and
        // missing-file rows show.
        const auto *component = screen.window.findChild<TLanguage *>(u"Language1"_s);
        QVERIFY(component);
        QCOMPARE(component->properties(), QStringList{u"frmTest.Caption"_s});
        QCOMPARE(component->separator(), u";"_s);
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
