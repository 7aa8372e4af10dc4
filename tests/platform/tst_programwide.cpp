/*
 * Checks ProgramWide<T>, through which one object of a type serves the whole program. Objects that
 * publish themselves with a Scope member stack up, and the newest living one serves whatever order
 * they are destroyed in. install() sets an owned object and returns the one it replaced; a Scope
 * shadows it for as long as the scope lives.
 */
#include "platform/ProgramWide.h"

#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {
// A program-wide object that publishes itself while it lives, as the
// configuration and the database module do.
class Module : public ProgramWide<Module>
{
public:
    explicit Module(int number)
        : number(number)
    {
    }
    int number;

private:
    // Publishes this object for its whole lifetime and withdraws it on destruction.
    Scope m_published{*this};
};

class Service : public ProgramWide<Service>
{
public:
    explicit Service(int number)
        : number(number)
    {
    }
    int number;
};
}

class TestProgramWide : public QObject
{
    Q_OBJECT

private slots:
    void theNewestLivingObjectServesWhateverOrderTheyEndIn_data()
    {
        QTest::addColumn<bool>("olderEndsFirst");
        QTest::newRow("older ends first") << true;
        QTest::newRow("newer ends first") << false;
    }

    void theNewestLivingObjectServesWhateverOrderTheyEndIn()
    {
        QFETCH(bool, olderEndsFirst);
        QVERIFY(!Module::exists());
        // With nothing published, instance() throws std::logic_error, while current() returns
        // nullptr.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Module::instance());
        {
            std::optional<Module> older(std::in_place, 1);
            std::optional<Module> newer(std::in_place, 2);
            QCOMPARE(Module::instance().number, 2);
            if (olderEndsFirst) {
                // Ending the older object leaves 2 serving; ending the newer one makes 1 serve
                // again.
                older.reset();
                QCOMPARE(Module::instance().number, 2);
            } else {
                newer.reset();
                QCOMPARE(Module::instance().number, 1);
            }
        }
        QVERIFY(!Module::exists());
        QCOMPARE(Module::current(), nullptr);
    }

    void aScopeStandsInForTheInstalledObject()
    {
        // The first install replaces nothing, so it returns an empty pointer.
        QVERIFY(!Service::install(std::make_unique<Service>(1)));
        QCOMPARE(Service::instance().number, 1);
        {
            Service standIn(2);
            const Service::Scope scope(standIn);
            QCOMPARE(Service::instance().number, 2);
        }
        QCOMPARE(Service::instance().number, 1);
        const std::unique_ptr<Service> previous = Service::install(std::make_unique<Service>(3));
        QCOMPARE(previous->number, 1);
        QCOMPARE(Service::instance().number, 3);
        // Installing null clears the service; the returned owner of 3 is discarded and destroys
        // it.
        Service::install(nullptr);
        QVERIFY(!Service::exists());
    }
};

QTEST_GUILESS_MAIN(TestProgramWide)
#include "tst_programwide.moc"
