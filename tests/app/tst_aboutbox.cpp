/*
 * Tests the About box, each case inside its own TestEnvironment, whose shell and dialogs record
 * opened addresses, help topics and shown messages for the checks. LocaleScope sets the locale for
 * the version row, ScreenDriver reads widget texts by object name and clicks buttons, and each
 * _data function feeds its rows to the test through QFETCH.
 */
#include "app/Application.h"
#include "app/fAbout.h"

#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

using namespace Qt::StringLiterals;

// The About box: its texts, the version in the locale's form and the
// maker's address that opens on a click.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void itShowsTheProgramVersionAndBuild_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("version");
        // The version follows the locale's decimal separator, a point for US English and a comma
        // for German, while the build line stays "Build 1.000" in both.
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << u"Version 1.00"_s;
        QTest::newRow("comma") << QLocale(QLocale::German) << u"Version 1,00"_s;
    }

    void itShowsTheProgramVersionAndBuild()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, version);
        TestEnvironment env;
        // The scope is made before the box and its driver, so the texts are built under the chosen
        // locale.
        const LocaleScope localeScope(locale);
        TAboutBox box;
        const ScreenDriver screen(box);
        QCOMPARE(box.windowTitle(), u"About Kestrelvane Point Of Sale"_s);
        QCOMPARE(screen.text(u"Version"_s), version);
        QCOMPARE(screen.text(u"lblBuild"_s), u"Build 1.000"_s);
        QCOMPARE(screen.text(u"ProductName"_s), u"Kestrelvane\u00AE"_s);
        QCOMPARE(screen.text(u"Label1"_s), u"Point Of Sale"_s);
        QCOMPARE(screen.text(u"Label2"_s), u"https://www.kestrelvane.example"_s);
    }

    void itHasItsPictureAFixedSizeAndADefaultOkButton()
    {
        TestEnvironment env;
        const TAboutBox box;
        const auto *picture = box.findChild<QLabel *>(u"ProgramIcon"_s);
        QVERIFY(picture);
        // The picture must keep a fixed 193 by 185 size and hold a loaded pixmap.
        QCOMPARE(picture->size(), QSize(193, 185));
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(box.layout()->sizeConstraint(), QLayout::SetFixedSize);
        const auto *ok = box.findChild<QPushButton *>(u"OKButton"_s);
        // A missing button fails the check instead of crashing on isDefault.
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->text(), u"OK"_s);
    }

    void okAndEscapeCloseWithOk_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK button") << false;
        QTest::newRow("Escape") << true;
    }

    void okAndEscapeCloseWithOk()
    {
        QFETCH(bool, escape);
        TestEnvironment env;
        TAboutBox box;
        box.show();
        // Escape must accept rather than reject, so both rows expect Accepted and a hidden box.
        if (escape)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            ScreenDriver(box).click(u"OKButton"_s);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    void clickingTheAddressOpensTheMakersPage()
    {
        TestEnvironment env;
        TAboutBox box;
        box.show();
        // Clicking the address must open it through the shell and show no message.
        QTest::mouseClick(box.findChild<QLabel *>(u"Label2"_s), Qt::LeftButton);
        QCOMPARE(env.shell().urls, QStringList{u"https://www.kestrelvane.example"_s});
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void theHelpKeyOpensTopic10()
    {
        TestEnvironment env;
        const TAboutBox box;
        // Emitting activated() directly on the shortcut found by name needs no key event or focus;
        // it must record exactly one help call, for topic 10.
        box.findChild<QShortcut *>(u"HelpKey"_s)->activated();
        QCOMPARE(env.shell().help.size(), 1);
        QCOMPARE(env.shell().help[0].topic, 10);
    }
};

int main(int argc, char **argv)
{
    // Application is built from argc and argv before qExec, which reads the same arguments to
    // choose test functions.
    Application app(argc, argv);
    TestAboutBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_aboutbox.moc"
