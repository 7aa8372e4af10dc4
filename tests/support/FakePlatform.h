#pragma once

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Printing.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/WaitCursor.h"
#include "report/PreparedReport.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>

// A clock that stands still at the time a test sets.
class FakeClock final : public Clock
{
public:
    QDateTime current{QDate(2024, 3, 15), QTime(10, 30)};
    QDateTime now() const override { return current; }
};

// A user and folders of the test's choosing.
class FakeSystem final : public System
{
public:
    QString user = QStringLiteral("cashier");
    QString dataHome;
    QString temp;
    QString program;
    QString userName() const override { return user; }
    QString applicationDataFolder() const override { return dataHome; }
    QString temporaryFolder() const override { return temp; }
    QString programFolder() const override { return program; }
};

// Records what would have been handed to the desktop.
class FakeShell final : public Shell
{
public:
    struct HelpRequest {
        QString file;
        int topic = 0;
        QString keyword;
        bool contents = false;
        bool search = false;
    };
    QStringList urls;
    QStringList files;
    QStringList programs;
    QList<HelpRequest> help;
    bool succeed = true;

    bool openUrl(const QString &url) override { urls.append(url); return succeed; }
    bool openFile(const QString &path) override { files.append(path); return succeed; }
    bool runProgram(const QString &program, const QStringList &arguments) override
    {
        programs.append((QStringList{program} + arguments).join(u' '));
        return succeed;
    }
    void showHelpTopic(const QString &file, int topic) override { help.append({file, topic, {}, false, false}); }
    void showHelpContents(const QString &file) override { help.append({file, 0, {}, true, false}); }
    void searchHelp(const QString &file, const QString &keyword) override { help.append({file, 0, keyword, false, true}); }
};

// Reports a printer (or none, with an empty name) and keeps a copy of every
// report that would have been previewed or printed, so that tests can read
// its pages and text after the caller's own report object is gone. The
// print dialog is answered as the test says: printed, cancelled, or failing
// with an error. While a report is "on screen or at the printer", whileShown
// runs, so a test can act as another till meanwhile.
class FakePrinting final : public Printing
{
public:
    enum class PrintAnswer { Print, Cancel, Fail };
    QString printer = QStringLiteral("Receipt printer");
    PrintAnswer answer = PrintAnswer::Print;
    std::function<void()> whileShown;
    QList<PreparedReport> previewed;
    QList<PreparedReport> printed;
    QString defaultPrinterName() const override { return printer; }
    void preview(const PreparedReport &report) override
    {
        show();
        previewed.append(report);
    }
    bool print(const PreparedReport &report) override
    {
        show();
        if (answer == PrintAnswer::Fail)
            throw AppError(QStringLiteral("Unable to print to ") + printer);
        if (answer == PrintAnswer::Cancel)
            return false;
        printed.append(report);
        return true;
    }

private:
    void show() const
    {
        if (whileShown)
            whileShown();
    }
};

// Counts the times the wait cursor was shown and how many shows are not yet
// restored. Tills in other threads of a test may show it too.
class FakeBusyCursor final : public BusyCursor
{
public:
    std::atomic<int> shown = 0;
    std::atomic<int> depth = 0;
    void show() override
    {
        ++shown;
        ++depth;
    }
    void restore() override { --depth; }
};
