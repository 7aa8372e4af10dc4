#include "app/HelpWindow.h"
#include "config/Config.h"
#include "datamanager/SearchDialogs.h"
#include "datamanager/fTables.h"
#include "i18n/Language.h"
#include "report/PreviewWindow.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "widgets/RadioGroup.h"

#include "DemoStore.h"
#include "ShippedLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a screen's factory needs: the store for the data manager, a report
// for the designer.
struct Makings {
    TDM &dm;
    Report &report;
};

struct ScreenCase {
    const char *name;
    std::function<std::unique_ptr<QWidget>(Makings &)> make;
    // How many paths the list holds at least and how many of them name
    // controls the screen no longer has.
    int paths;
    int unresolved;
    QString frenchTitle;
    // A control and the French text it shows.
    QString probe;
    QString probeText;
};

const QList<ScreenCase> &screenCases()
{
    static const QList<ScreenCase> cases{
        {"data manager", [](Makings &m) { return std::make_unique<TfrmTables>(m.dm); }, 112, 17,
         u"Vues des donn\u00e9es"_s, u"RadioGroup1"_s, u"Comptage de caisse"_s},
        {"find box", [](Makings &) { return std::make_unique<TFindDialog>(nullptr); }, 0, 0, u"Rechercher"_s,
         u"btnFindNext"_s, u"&Suivant"_s},
        {"replace box", [](Makings &) { return std::make_unique<TReplaceDialog>(nullptr); }, 0, 0, u"Remplacer"_s,
         u"lblReplaceWith"_s, u"Rem&placer par :"_s},
        {"report preview",
         [](Makings &) {
             // A receipt roll opens at its real size, whatever the zoom is called.
             return std::make_unique<PreviewWindow>(
                 PreparedReport(u"<p>Sale</p>"_s, PageSetup{PageSetup::Paper::Receipt80}));
         },
         0, 0, u"Aper\u00e7u"_s, u"cboZoom"_s, u"100 %"_s},
        {"report designer", [](Makings &m) { return std::make_unique<ReportDesigner>(m.report); }, 0, 0,
         u"Concepteur d'\u00e9tats - (new template)"_s, u"actNew"_s, u"Nouveau"_s},
        {"help window", [](Makings &) { return std::make_unique<HelpWindow>(); }, 0, 0,
         u"Aide de Kestrelvane Point de vente"_s, u"Label2"_s, u"Sujets trouv\u00e9s :"_s},
    };
    return cases;
}

// What a control shows: a list its chosen item, an action or a button its caption.
QString shownText(const QWidget &screen, const QString &name)
{
    QObject *control = screen.findChild<QObject *>(name);
    if (auto *group = qobject_cast<TRadioGroup *>(control))
        return group->chosenText();
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentText();
    if (auto *action = qobject_cast<QAction *>(control))
        return action->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    return u"(no text shown by %1)"_s.arg(name);
}

} // namespace

// The data manager, its find and replace boxes, the report preview and
// designer and the help window each carry a translation list that the
// shipped French file covers.
class TestDataManagerTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoStore> m_store;
    std::unique_ptr<Report> m_report;

    std::unique_ptr<QWidget> makeScreen(int row)
    {
        Makings makings{m_store->dm(), *m_report};
        return screenCases().at(row).make(makings);
    }

    static void addScreenRows()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < screenCases().size(); ++row)
            QTest::newRow(screenCases().at(row).name) << row;
    }

private slots:
    void init()
    {
        m_store = std::make_unique<DemoStore>();
        m_report = std::make_unique<Report>();
        TConfig::instance().Language = u"English"_s;
    }

    void cleanup()
    {
        m_report.reset();
        m_store.reset();
    }

    void everyPathOfAScreenHasItsFrenchText_data() { addScreenRows(); }

    void everyPathOfAScreenHasItsFrenchText()
    {
        QFETCH(int, row);
        const ScreenCase &screenCase = screenCases().at(row);
        const std::unique_ptr<QWidget> screen = makeScreen(row);
        const auto *language = screen->findChild<TLanguage *>(u"Language1"_s);
        QVERIFY(language);
        const QStringList paths = language->properties();
        QVERIFY(paths.size() >= screenCase.paths);
        QCOMPARE(paths.size(), QSet<QString>(paths.begin(), paths.end()).size());
        const QStringList unresolved = language->unresolvedPaths();
        QVERIFY2(unresolved.size() == screenCase.unresolved, qPrintable(unresolved.join(u", "_s)));
        QCOMPARE(pathsWithoutShippedFrench(paths), QStringList());
    }

    // Beyond its designed 112 paths the data manager lists the caption of
    // every label, check box and group of its pages, so that none stays English.
    void everyCaptionOfTheDataManagerIsListed()
    {
        const TfrmTables screen(m_store->dm());
        const QStringList paths = screen.findChild<TLanguage *>(u"Language1"_s)->properties();
        QCOMPARE(paths.first(), u"frmTables.Caption"_s);
        QCOMPARE(paths.at(111), u"frmTables.Label2.Caption"_s);
        const auto captioned = screen.findChildren<QWidget *>();
        for (const QWidget *control : captioned) {
            if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QAbstractButton *>(control)
                && !qobject_cast<const TRadioGroup *>(control))
                continue;
            const bool ofAPage = control->objectName().startsWith(u"lbl"_s) || control->objectName().startsWith(u"DB"_s);
            if (ofAPage && control->window() == &screen)
                QVERIFY2(paths.contains(u"frmTables.%1.Caption"_s.arg(control->objectName())),
                         qPrintable(control->objectName()));
        }
        QVERIFY(paths.contains(u"frmTables.DBCustomersGender.Items"_s));
    }

    void aScreenOpensInFrenchWhenItIsChosen_data() { addScreenRows(); }

    void aScreenOpensInFrenchWhenItIsChosen()
    {
        QFETCH(int, row);
        const ScreenCase &screenCase = screenCases().at(row);
        chooseShippedFrench(TConfig::instance());
        const std::unique_ptr<QWidget> screen = makeScreen(row);
        QCOMPARE(screen->windowTitle(), screenCase.frenchTitle);
        QCOMPARE(shownText(*screen, screenCase.probe), screenCase.probeText);
    }
};

QTEST_MAIN(TestDataManagerTexts)
#include "tst_datamanagertexts.moc"
