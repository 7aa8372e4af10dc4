#pragma once

#include "platform/ProgramWide.h"
#include "store/TellUser.h"
#include "sync/RemoteRows.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;
class TConfig;
struct pg_conn;

// What the link asks the user when it cannot reach the server while a
// synchronisation waits for it. The screens answer through the Dialogs
// seam (LinkQuestions.h); the link itself shows nothing.
class LinkQuestions
{
public:
    virtual ~LinkQuestions() = default;
    // An error box with Yes and No: true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // The input box: nullopt when cancelled.
    virtual std::optional<QString> askText(const QString &caption, const QString &prompt,
                                           const QString &initial) = 0;
};

// Where and how the link reaches the server. The database and the role
// come from libpq's service file (entry "kvtl") and password file.
struct LinkSettings {
    int port = 9000;
    QString service = QStringLiteral("kvtl");
    // How long a connection attempt, or a statement, may wait for the server.
    int connectTimeoutMs = 10000;
    int answerTimeoutMs = 30000;
};

// A statement for the server with its values bound to $1, $2, ...
struct RemoteStatement {
    QString sql;
    QStringList values = {};
};

// The server link module: this store's end of the link to the central
// PostgreSQL server. It connects without blocking as soon as it exists,
// reconnects once two seconds after the link drops, shows connection
// problems only while a synchronisation waits for the link, and starts that
// synchronisation when the link comes up. Statements wait for the server's
// answer (with a bound) while the window stays painted. The one the
// program makes at start-up is reached as TAstaDM::instance() while it
// lives; a test's own link stands in for it the same way.
class TAstaDM : public QObject, public ProgramWide<TAstaDM>
{
    Q_OBJECT

public:
    // The socket error codes the error handler receives.
    static constexpr int ConnectionClosedHere = 10053;
    static constexpr int ConnectionTimedOut = 10060;
    static constexpr int ConnectionRefused = 10061;
    static constexpr int ReconnectDelayMs = 2000;

    // Connects to config.IPAddr at once (DMCreate). Errors of a waiting
    // synchronisation that the link starts go to tellUser.
    TAstaDM(TConfig &config, LinkQuestions &questions, TellUserFn tellUser,
            LinkSettings settings = {}, QObject *parent = nullptr);
    ~TAstaDM() override;
    TAstaDM(const TAstaDM &) = delete;
    TAstaDM &operator=(const TAstaDM &) = delete;

    // A synchronisation has been asked for and has not finished.
    bool SyncPending = false;

    QString address() const { return m_address; }
    int port() const { return m_settings.port; }
    void setAddress(const QString &address) { m_address = address; }
    // Starts a connection attempt and returns at once; the outcome arrives as
    // the connected or the error event. Nothing when an attempt runs or the
    // link is up.
    void activate();
    bool active() const;

    // Sends the statements in one round trip, in order, and returns their
    // rows. Raises ERemoteError when the link is down, when the server
    // refuses a statement (the later ones are then skipped, and an open
    // transaction is rolled back) or when no answer comes in time (the link
    // is then closed on this side).
    QList<RemoteRows> run(const QList<RemoteStatement> &statements);
    QList<RemoteRows> run(const QStringList &statements);
    void sendCodedMessage(int id, const QString &text);

    // The synchronisation to start when the link comes up while one waits.
    void setWaitingSynchronisation(std::function<void()> synchronise);

    // Which run of the synchronisation is under way; a second is refused.
    bool synchronising() const { return m_synchronising; }
    void setSynchronising(bool running) { m_synchronising = running; }

    // The handlers of the link's events.
    void AstaClientSocket1Connect();
    void AstaClientSocket1Disconnect();
    // The handler may set the code to 0 to mark the error handled.
    void AstaClientSocket1Error(int &errorCode);
    void AstaClientSocket1ServerBroadcast(const QString &text);

signals:
    void connected();
    void disconnected();
    void serverBroadcast(const QString &text);

private:
    enum class State { Inactive, Connecting, Connected };

    void DMCreate();
    void ReconnectTimerTimer();
    void continueConnecting();
    void connectionUp();
    void connectionFailed(int errorCode);
    // The link went away: the server's side or this side closed it.
    void linkDropped();
    void closeHere();
    void watchSocket(bool forReading);
    void dropNotifier();
    void idleSocketReadable();
    void takeBroadcasts();
    bool send(const RemoteStatement &statement);
    [[noreturn]] void failLink();
    void waitForResults(QList<RemoteRows> &rows, QString &refusal);
    bool waitForSocket(bool forWriting, int timeoutMs);
    void rollBackWhenInTransaction();

    TConfig &m_config;
    LinkQuestions &m_questions;
    TellUserFn m_tellUser;
    LinkSettings m_settings;
    QString m_address;
    pg_conn *m_connection = nullptr;
    State m_state = State::Inactive;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer *m_connectTimer = nullptr;
    // Made the first time the link drops.
    QTimer *m_reconnectTimer = nullptr;
    std::function<void()> m_waitingSynchronisation;
    bool m_synchronising = false;
    std::optional<Scope> m_published;
};
