#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A loopback port nobody listens on.
int FreeLoopbackPort();

// A throw-away central server for a test: server/setup makes a PostgreSQL
// cluster in a temporary folder, listening on a free loopback port, with the
// roles and libpq files of the stores named. Statements are logged, so a
// test can read what the server received. The cluster runs as the
// "postgres" user when the test runs as root, and is stopped when the
// object goes, whatever happened.
class CentralServer
{
public:
    explicit CentralServer(const QStringList &stores = {QStringLiteral("S1"), QStringLiteral("S2")});
    ~CentralServer();
    CentralServer(const CentralServer &) = delete;
    CentralServer &operator=(const CentralServer &) = delete;

    // False when the cluster could not be made; error() says why.
    bool isUp() const { return m_up; }
    QString error() const { return m_error; }
    int port() const { return m_port; }

    // Points libpq (this process's service and password files) at a store's role.
    void useStore(const QString &store) const;
    // Runs statements as the cluster's owner on the database "kvtl"; the
    // output, rows as lines, columns joined by "|". Fails the test on an error.
    QString admin(const QString &sql) const;
    QStringList adminRows(const QString &sql) const;

    // Stops the cluster at once, as a crash would (pg_ctl -m immediate).
    void crash() const;
    void stop() const;
    void start() const;
    // The statements the server received since the last call, in order.
    QStringList takeStatements();
    // The values bound to the statements, as the server logged them, since the last call.
    QStringList takeBoundValues();

private:
    QStringList pgCommand(const QString &program, const QStringList &arguments) const;
    void stopWhenThisProcessEnds() const;
    QString takeLog();
    bool runCommand(const QStringList &command, QString *output = nullptr) const;
    QString cluster() const { return m_folder.path() + QStringLiteral("/cluster"); }
    QString logFile() const { return m_folder.path() + QStringLiteral("/server.log"); }

    QTemporaryDir m_folder;
    QString m_bin;
    int m_port = 0;
    bool m_up = false;
    QString m_error;
    qint64 m_logRead = 0;
};
