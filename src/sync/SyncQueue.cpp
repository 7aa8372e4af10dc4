/*
 * Counts the local rows still marked Modified=1 and keeps the time of the last completed
 * synchronisation in KVTL.ini in the data folder. ServerQueueText joins both into the control
 * panel's two-line text. The queue object is a function-local singleton. Other code raises its
 * changed signal through tellChanged, so that screens showing the queue can refresh.
 */
#include "sync/SyncQueue.h"

#include "config/Config.h"
#include "config/IniFile.h"
#include "store/Sql.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {

const QString section = u"Server"_s;
const QString lastKey = u"LastSynchronization"_s;

// The file is built anew on each call from DataPath as it is at that moment.
IniFile storeIni(const TConfig &config) { return IniFile(config.DataPath + u"KVTL.ini"_s); }

int count(TDM &dm, const QString &statement, const QVariantList &values = {})
{
    return Sql::selectValue(dm.DB(), statement, values).toInt();
}

} // namespace

SyncQueue &SyncQueue::instance()
{
    static SyncQueue queue;
    return queue;
}

int WaitingRows(TDM &dm)
{
    // One scalar query adds up three subcounts, so the total comes from a single statement.
    // Inventory is counted here but not in WaitingRowsOfDay.
    return count(dm, u"SELECT (SELECT COUNT(*) FROM Inventory WHERE Modified=1)"
                     " + (SELECT COUNT(*) FROM Sales WHERE Modified=1)"
                     " + (SELECT COUNT(*) FROM Refunds WHERE Modified=1)"_s);
}

// Dates are kept as ISO text, so a day's rows are those between its
// midnight and the next.
int WaitingRowsOfDay(TDM &dm, const QDate &day)
{
    const QString from = day.toString(Qt::ISODate);
    const QString to = day.addDays(1).toString(Qt::ISODate);
    // The half-open range takes every DateTime text that sorts at or after the day's ISO date and
    // before the next day's. A time late on the day still sorts before the next date, so it
    // counts.
    return count(dm, u"SELECT (SELECT COUNT(*) FROM Sales WHERE Modified=1 AND DateTime>=? AND DateTime<?)"
                     " + (SELECT COUNT(*) FROM Refunds WHERE Modified=1 AND DateTime>=? AND DateTime<?)"_s,
                 {from, to, from, to});
}

QDateTime LastSynchronization(const TConfig &config)
{
    // Text that is absent or not ISO gives an invalid QDateTime, which ServerQueueText shows with
    // the never word.
    return QDateTime::fromString(storeIni(config).readString(section, lastKey, {}), Qt::ISODate);
}

void RecordSynchronization(const TConfig &config, const QDateTime &completed)
{
    IniFile ini = storeIni(config);
    ini.writeString(section, lastKey, completed.toString(Qt::ISODate));
    ini.save();
}

QString ServerQueueText(int waiting, const QDateTime &lastCompleted, const ServerQueueWords &words)
{
    // 0 takes nothingWaits and 1 takes oneRowWaits. With the default words, 5 fills rowsWait's %1
    // to give "5 rows wait for the server".
    const QString queue = waiting == 0   ? words.nothingWaits
                          : waiting == 1 ? words.oneRowWaits
                                         : words.rowsWait.arg(waiting);
    const QString last = lastCompleted.isValid() ? lastCompleted.toString(u"yyyy-MM-dd hh:mm"_s) : words.never;
    return queue + u'\n' + words.lastSynchronization.arg(last);
}
