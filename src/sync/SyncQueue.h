#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class TConfig;
class TDM;

// The rows waiting for the central server are the Modified marks of the
// stock purchases, sales and refunds. Whoever stores or sends such rows says
// so here, and the screens that show the queue follow the signal.
class SyncQueue : public QObject
{
    Q_OBJECT

public:
    static SyncQueue &instance();

    // After a sale, refund or purchase is stored, and after rows were sent.
    static void tellChanged() { emit instance().changed(); }

signals:
    void changed();
};

// How many purchases, sales and refunds wait for the server.
int WaitingRows(TDM &dm);
// How many of the day's sales and refunds have not reached the server.
int WaitingRowsOfDay(TDM &dm, const QDate &day);

// When the last synchronisation completed (kept in the data folder's
// KVTL.ini); invalid when none has.
QDateTime LastSynchronization(const TConfig &config);
void RecordSynchronization(const TConfig &config, const QDateTime &completed);

// The words of the control panel's queue line, which a translation may
// replace; %1 stands for the number of rows or the time.
struct ServerQueueWords
{
    QString nothingWaits = QStringLiteral("Nothing waits for the server");
    QString oneRowWaits = QStringLiteral("1 row waits for the server");
    QString rowsWait = QStringLiteral("%1 rows wait for the server");
    QString lastSynchronization = QStringLiteral("Last synchronization: %1");
    QString never = QStringLiteral("never");
};

// What the control panel says of the queue: how many rows wait, and when
// the last synchronisation completed.
QString ServerQueueText(int waiting, const QDateTime &lastCompleted, const ServerQueueWords &words = {});
