/*
 * Tests the help system. HelpIndex builds topics from the numbered .html pages in a folder,
 * reading each page's title and keywords meta tag. HelpWindow shows one topic, a contents list and
 * a keyword search, and DesktopShell keeps a single help window tied to the open modal screen.
 * Each test gets a fresh TestEnvironment and a sample folder holding pages 130 and 10 plus
 * notes.html, which has no number and is left out of the index. Further rows check that the help
 * shipped with the program has each topic the program opens.
 */
#include "app/Application.h"
#include "app/DesktopShell.h"
#include "app/Help.h"
#include "app/HelpIndex.h"
#include "app/HelpWindow.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

// The help: the index read from a folder of numbered pages, the pages shipped
// with the program, and the help window's contents and keyword search.
class TestHelp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;

    QString helpFolder() const { return m_env->root() + u"help/"_s; }

    // The title goes into the title element and the comma-separated keywords into a keywords meta
    // tag, which is where HelpIndex reads them.
    void writePage(const QString &name, const QString &title, const QString &keywords, const QString &body = {})
    {
        QFile file(helpFolder() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"<html><head><title>%1</title><meta name=\"keywords\" content=\"%2\"></head><body>%3</body></html>"_s
                       .arg(title, keywords, body)
                       .toUtf8());
    }

    // Page 130 links to page 10 and to an outside address. Page 10's title holds a newline and
    // indent for the index to collapse, and "login" is spelt with a capital in one page and in
    // lower case in the other.
    void writeSampleHelp()
    {
        QVERIFY(QDir().mkpath(helpFolder()));
        writePage(u"130.html"_s, u"The control panel"_s, u"buttons, Login, security"_s,
                  u"<a href=\"10.html\">About</a> <a href=\"https://www.kestrelvane.example\">web</a>"_s);
        writePage(u"10.html"_s, u"About\n  the program"_s, u"version, login"_s);
        writePage(u"notes.html"_s, u"Not a topic"_s, u"ignored"_s);
    }

    static QStringList texts(const QListWidget *list)
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result.append(list->item(row)->text());
        return result;
    }

    // Scans all widgets for a visible HelpWindow, because DesktopShell does not return the window
    // it opens; the result is null when none is shown.
    static HelpWindow *shownHelpWindow()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *window = qobject_cast<HelpWindow *>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    static QListWidget *list(const HelpWindow &window, const QString &name)
    {
        return window.findChild<QListWidget *>(name);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        writeSampleHelp();
    }
    void cleanup() { m_env.reset(); }

    // Topics come back in number order, 10 before 130, and notes.html is skipped. Page 130's
    // keywords keep their own spelling.
    void theIndexReadsTitlesAndKeywordsOfTheNumberedPages()
    {
        const HelpIndex index(helpFolder());
        QCOMPARE(index.topics().size(), 2);
        QCOMPARE(index.topics()[0].number, 10);
        QCOMPARE(index.topics()[0].title, u"About the program"_s);
        QCOMPARE(index.topics()[1].keywords, (QStringList{u"buttons"_s, u"Login"_s, u"security"_s}));
        // A keyword spelt two ways is listed once, as the first topic spells it.
        QCOMPARE(index.keywords(), (QStringList{u"buttons"_s, u"login"_s, u"security"_s, u"version"_s}));
        // The lookup ignores case, so both pages match.
        QCOMPARE(index.topicsWithKeyword(u"LOGIN"_s).size(), 2);
        QVERIFY(!index.topic(40));
    }

    void theShippedHelpHasTheTopicsTheProgramOpens_data()
    {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<int>("topic");
        // The shipped help is expected next to the test executable. All rows use the program's
        // help except topic 40, which is in the other-products help.
        const QString program = QCoreApplication::applicationDirPath() + u'/';
        QTest::newRow("about box") << ProgramHelpFile(program) << 10;
        QTest::newRow("control panel") << ProgramHelpFile(program) << 130;
        QTest::newRow("refunds") << ProgramHelpFile(program) << 170;
        QTest::newRow("cash count") << ProgramHelpFile(program) << 180;
        QTest::newRow("end of day") << ProgramHelpFile(program) << 190;
        QTest::newRow("end of week") << ProgramHelpFile(program) << 200;
        QTest::newRow("hours worked") << ProgramHelpFile(program) << 210;
        QTest::newRow("inventory") << ProgramHelpFile(program) << 230;
        QTest::newRow("reports") << ProgramHelpFile(program) << 240;
        QTest::newRow("custom reporting") << ProgramHelpFile(program) << 250;
        QTest::newRow("other products") << OtherProductsHelpFile(program) << 40;
    }

    void theShippedHelpHasTheTopicsTheProgramOpens()
    {
        QFETCH(QString, helpFile);
        QFETCH(int, topic);
        const HelpIndex index(helpFile);
        const HelpTopic *page = index.topic(topic);
        QVERIFY(page);
        QVERIFY(!page->title.isEmpty());
        QVERIFY(!page->keywords.isEmpty());
    }

    // The contents list every title in topic order with the shown topic selected, and the window
    // title is the page title followed by the help's name.
    void theWindowShowsATopicAndMarksItInTheContents()
    {
        HelpWindow window;
        window.showTopic(helpFolder(), 130);
        QCOMPARE(window.currentTopic(), 130);
        QCOMPARE(window.windowTitle(), u"The control panel - Kestrelvane Point of Sale Help"_s);
        QListWidget *contents = list(window, u"lstContents"_s);
        QCOMPARE(texts(contents), (QStringList{u"About the program"_s, u"The control panel"_s}));
        QCOMPARE(contents->currentRow(), 1);
    }

    void theWindowFitsTheAvailableScreen()
    {
        const HelpWindow window;
        const QSize room = window.screen()->availableGeometry().size();
        QVERIFY(window.width() <= room.width() && window.height() <= room.height());
        QVERIFY(window.height() >= 500);
    }

    // A missing topic sets currentTopic to -1 and puts a message in the page; a missing folder
    // gives another message and empty contents. Neither raises a dialog.
    void aMissingTopicOrHelpFileIsSaidInTheWindow()
    {
        HelpWindow window;
        window.showTopic(helpFolder(), 999);
        QCOMPARE(window.currentTopic(), -1);
        QVERIFY(window.findChild<QTextBrowser *>(u"Page"_s)->toPlainText().contains(u"The help topic 999 is not in"_s));
        window.showTopic(m_env->root() + u"nowhere/"_s, 130);
        QVERIFY(window.findChild<QTextBrowser *>(u"Page"_s)->toPlainText().contains(u"could not be found"_s));
        QVERIFY(list(window, u"lstContents"_s)->count() == 0);
        QVERIFY(m_env->dialogs().shown.isEmpty());
    }

    // showContents selects the first tab and opens the lowest topic; activating row 1 opens 130.
    void theContentsOpenTheFirstTopicAndTheirItems()
    {
        HelpWindow window;
        window.showContents(helpFolder());
        QCOMPARE(window.findChild<QTabWidget *>(u"Tabs"_s)->currentIndex(), 0);
        QCOMPARE(window.currentTopic(), 10);
        QListWidget *contents = list(window, u"lstContents"_s);
        emit contents->itemActivated(contents->item(1));
        QCOMPARE(window.currentTopic(), 130);
    }

    // An empty search lists all four keywords on the second tab. Typing "lo" leaves only "login",
    // and its topics list both pages, since each has the word in one spelling or the other.
    void theKeywordSearchListsMatchingWordsAndTheirTopics()
    {
        HelpWindow window;
        window.showSearch(helpFolder(), QString());
        QCOMPARE(window.findChild<QTabWidget *>(u"Tabs"_s)->currentIndex(), 1);
        QCOMPARE(texts(list(window, u"lstKeywords"_s)).size(), 4);
        window.findChild<QLineEdit *>(u"edtKeyword"_s)->setText(u"lo"_s);
        QCOMPARE(texts(list(window, u"lstKeywords"_s)), QStringList{u"login"_s});
        QListWidget *found = list(window, u"lstTopicsFound"_s);
        QCOMPARE(texts(found), (QStringList{u"About the program"_s, u"The control panel"_s}));
        emit found->itemActivated(found->item(1));
        QCOMPARE(window.currentTopic(), 130);
    }

    // The QPointer goes null if the window is destroyed, so the comparison below also proves the
    // same window was reused. It starts without a parent; while a modal dialog is open it is
    // reparented to that dialog but stays a top-level window.
    void theDesktopOpensOneHelpWindowThatBelongsToTheModalScreen()
    {
        DesktopShell desktop;
        desktop.showHelpTopic(helpFolder(), 130);
        const QPointer<HelpWindow> first = shownHelpWindow();
        QVERIFY(first);
        QCOMPARE(first->currentTopic(), 130);
        QCOMPARE(first->parentWidget(), nullptr);

        QDialog screen;
        screen.setModal(true);
        screen.show();
        desktop.searchHelp(helpFolder(), u"version"_s);
        QCOMPARE(shownHelpWindow(), first.get());
        QCOMPARE(first->parentWidget(), &screen);
        QVERIFY(first->isWindow());
        desktop.showHelpContents(helpFolder());
        QCOMPARE(first->findChild<QTabWidget *>(u"Tabs"_s)->currentIndex(), 0);
        screen.close();
    }

    // An outside address goes to the shell, a relative link opens topic 10 in the same window, and
    // backward() returns to 130.
    void linksOpenPagesInsideAndAddressesOutside()
    {
        HelpWindow window;
        window.showTopic(helpFolder(), 130);
        QTextBrowser *page = window.findChild<QTextBrowser *>(u"Page"_s);
        emit page->anchorClicked(QUrl(u"https://www.kestrelvane.example"_s));
        QCOMPARE(m_env->shell().urls, QStringList{u"https://www.kestrelvane.example"_s});
        emit page->anchorClicked(QUrl(u"10.html"_s));
        QCOMPARE(window.currentTopic(), 10);
        page->backward();
        QCOMPARE(window.currentTopic(), 130);
    }
};

// The Application must exist before any widget is built; qExec runs each private slot with init()
// and cleanup() around it.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestHelp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_help.moc"
