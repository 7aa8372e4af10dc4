/*
 * Checks that every selling and till screen, built under a French configuration, lists only its
 * own texts in its TLanguage child, has a shipped French translation for each of them, and shows a
 * French window title. Screens are made through a name-keyed factory map, so one data-driven test
 * covers all ten. A second copy of each screen is built under English so that translated hints can
 * be compared by the key named at their end. Further tests check that tool-bar hints and grid
 * titles take their translations, and that assigning a ColumnTitles list never changes how many
 * columns a grid has.
 */
#include "config/Config.h"
#include "i18n/Language.h"
#include "selling/fCustHist.h"
#include "selling/fRefunds.h"
#include "selling/fSale.h"
#include "selling/fWorkOrderEntry.h"
#include "till/fCashCount.h"
#include "till/fEndOfDay.h"
#include "till/fEndOfWeek.h"
#include "till/fHoursWorked.h"
#include "till/fInventory.h"
#include "till/fReports.h"
#include "widgets/HeadedGrid.h"
#include "widgets/MFStringGrid.h"

#include "ShippedLanguage.h"
#include "StoreFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using ScreenFactory = std::function<std::unique_ptr<QWidget>()>;

// Wraps default construction of Screen in a factory, so screens of different types fit in one map
// and each call yields a fresh window.
template <typename Screen>
ScreenFactory factoryOf()
{
    return [] { return std::make_unique<Screen>(); };
}

// The selling and till screens, by the name they carry.
const QMap<QString, ScreenFactory> &screenFactories()
{
    // Built once, on the first call. Each key is the prefix that every listed text path of that
    // screen must start with.
    static const QMap<QString, ScreenFactory> factories{
        {u"frmSale"_s, factoryOf<TfrmSale>()},
        {u"frmRefunds"_s, factoryOf<TfrmRefunds>()},
        {u"frmWorkOrder"_s, factoryOf<TfrmWorkOrder>()},
        {u"frmCustHist"_s, factoryOf<TfrmCustHist>()},
        {u"frmCashCount"_s, factoryOf<TfrmCashCount>()},
        {u"frmEndOfDay"_s, factoryOf<TfrmEndOfDay>()},
        {u"frmEndOfWeek"_s, factoryOf<TfrmEndOfWeek>()},
        {u"frmHoursWorked"_s, factoryOf<TfrmHoursWorked>()},
        {u"frmInventory"_s, factoryOf<TfrmInventory>()},
        {u"frmReports"_s, factoryOf<TfrmReports>()},
    };
    return factories;
}

// A store with French chosen, the shipped file beside the program.
class FrenchStore : public StoreFixture
{
public:
    // The choice is made in the constructor, so it is already in place before any screen the test
    // builds reads the language.
    FrenchStore()
    {
        chooseShippedFrench(config());
    }
};

// The key a hint names at its end, "(Ctrl+P)", or nothing.
QString keyNamed(const QString &hint)
{
    // Captures the last parenthesised group without nested parentheses, anchored to the end:
    // "Imprimer (Ctrl+P)" gives "Ctrl+P". A hint with no trailing group gives an empty string, so
    // two hints without keys still compare equal.
    static const QRegularExpression key(u"\\(([^()]+)\\)$"_s);
    return key.match(hint).captured(1);
}

// Takes the second dot-separated part of a path such as "frmSale.btnPrint.Hint" ("btnPrint") as
// the object name and reads that object's toolTip property. A name that matches no child gives an
// empty string.
QString hintOf(const QWidget &screen, const QString &path)
{
    const QObject *component = screen.findChild<QObject *>(path.section(u'.', 1, 1));
    return component ? component->property("toolTip").toString() : QString();
}

} // namespace

// Every selling and till screen carries a list of its texts that the shipped
// French file translates whole.
class TestSellingTexts : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a key of the factory map with the title the French file must give that
    // window.
    void everyListedTextOfTheScreenIsInTheShippedFile_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("frenchTitle");
        QTest::newRow("sale") << u"frmSale"_s << u"Écran de vente"_s;
        QTest::newRow("refunds") << u"frmRefunds"_s << u"Remboursements"_s;
        QTest::newRow("work order") << u"frmWorkOrder"_s << u"Kestrelvane PDV - Saisie des bons de travail"_s;
        QTest::newRow("customer history") << u"frmCustHist"_s << u"Historique du client"_s;
        QTest::newRow("cash count") << u"frmCashCount"_s << u"Comptage de caisse"_s;
        QTest::newRow("end of day") << u"frmEndOfDay"_s << u"Fin de journée"_s;
        QTest::newRow("end of week") << u"frmEndOfWeek"_s << u"Fin de semaine"_s;
        QTest::newRow("hours worked") << u"frmHoursWorked"_s << u"Heures travaillées"_s;
        QTest::newRow("inventory") << u"frmInventory"_s << u"Stock"_s;
        QTest::newRow("reports") << u"frmReports"_s << u"Rapports KVTL"_s;
    }

    void everyListedTextOfTheScreenIsInTheShippedFile()
    {
        QFETCH(QString, screen);
        QFETCH(QString, frenchTitle);
        FrenchStore store;
        // value() returns an empty function for an unknown name, and calling it throws, so every
        // row's name must be a key of screenFactories.
        const std::unique_ptr<QWidget> window = screenFactories().value(screen)();
        const auto *language = window->findChild<TLanguage *>(u"Language1"_s);
        QVERIFY(language);
        // Every listed path must have found a component to apply its text to.
        QCOMPARE(language->unresolvedPaths(), QStringList());
        // Each path must belong to this screen, e.g. "frmSale.btnPrint.Hint" under "frmSale"; the
        // failing path is printed.
        for (const QString &path : language->properties())
            QVERIFY2(path.startsWith(screen + u'.'), qPrintable(path));
        QCOMPARE(pathsWithoutShippedFrench(language->properties()), QStringList());
        QCOMPARE(window->windowTitle(), frenchTitle);

        // A translated hint still names the key the button has.
        store.config().Language = u"English"_s;
        const std::unique_ptr<QWidget> english = screenFactories().value(screen)();
        // The paths come from the French screen's list, and only hints are compared. If neither
        // side's hint ends in a key, both sides give an empty string and still match.
        for (const QString &path : language->properties()) {
            if (path.endsWith(u".Hint"_s))
                QCOMPARE(keyNamed(hintOf(*window, path)), keyNamed(hintOf(*english, path)));
        }
    }

    // A tool-bar button takes its hint from its action, which carries the
    // name; the grids take their titles through their ColumnTitles.
    void toolBarHintsAndColumnTitlesAreTranslated()
    {
        FrenchStore store;
        TfrmSale sale;
        // The button is found by its own name, yet its tooltip must equal the French hint stored
        // under that name.
        const auto *print = sale.findChild<QToolButton *>(u"btnPrint"_s);
        QVERIFY(print);
        QCOMPARE(print->toolTip(), shippedFrenchText(u"frmSale.btnPrint.Hint"_s));
        // The translated ColumnTitles value is a single string; it is split on semicolons into the
        // titles the grid must show.
        QCOMPARE(sale.findChild<TMFStringGrid *>(u"AdvStringGrid1"_s)->columnTitles(),
                 TLanguage::splitItems(shippedFrenchText(u"frmSale.AdvStringGrid1.ColumnTitles"_s), u";"_s));
        TfrmEndOfWeek week;
        const auto *grid = week.findChild<THeadedGrid *>(u"sgWeeklySales"_s);
        QCOMPARE(grid->rowTitles(),
                 TLanguage::splitItems(shippedFrenchText(u"frmEndOfWeek.sgWeeklySales.RowTitles"_s), u";"_s));
        // Setting the row titles must leave cell (0, 0) empty.
        QCOMPARE(grid->cellText(0, 0), QString());
    }

    // New titles never change the columns a screen made.
    void retitlingKeepsTheColumns_data()
    {
        // titles is the list that gets assigned; shown is what the grid must report afterwards,
        // always three entries.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("shown");
        // With one title, only the first column is renamed and "Qty" and "Price" stay. With four
        // titles, the extra "D" is dropped.
        QTest::newRow("fewer") << QStringList{u"Article"_s} << QStringList{u"Article"_s, u"Qty"_s, u"Price"_s};
        QTest::newRow("more") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << QStringList{u"A"_s, u"B"_s, u"C"_s};
    }

    void retitlingKeepsTheColumns()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, shown);
        TMFStringGrid items;
        items.setColumnTitles({u"Item"_s, u"Qty"_s, u"Price"_s});
        items.setProperty("ColumnTitles", titles);
        QCOMPARE(items.columnTitles(), shown);
        // The headed grid keeps its four columns whatever the length of the list, and the first
        // title appears at cellText(1, 0).
        THeadedGrid headed(4, 2);
        headed.setProperty("ColumnTitles", titles);
        QCOMPARE(headed.columnCount(), 4);
        QCOMPARE(headed.cellText(1, 0), titles.first());
    }
};

// QTEST_MAIN creates a QApplication, which the widget screens need.
QTEST_MAIN(TestSellingTexts)
#include "tst_sellingtexts.moc"
