/*
 * Keeps this store's link to the PostgreSQL server on the Qt event loop through libpq's
 * non-blocking calls. activate starts an attempt, and a socket notifier drives PQconnectPoll
 * through continueConnecting until connectionUp or connectionFailed, with a single-shot timer
 * bounding the whole attempt. Once connected, the same notifier reads idle input for broadcast
 * notices, while run turns it off, pipelines its statements and polls the socket itself,
 * repainting between slices. A broken link goes through linkDropped, which arms the reconnect
 * timer; the handlers then start a waiting synchronisation or, while one is pending, ask the user
 * about connection errors.
 */
#include "sync/fAstaDM.h"

#include "config/Config.h"
#include "sync/RemoteError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <libpq-fe.h>
#include <poll.h>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// How long a wait for the server goes before the window is repainted.
constexpr int PaintSliceMs = 50;
// The channel LISTENed on once connected; takeBroadcasts passes on notices from this channel only.
const char *const BroadcastChannel = "kvtl_broadcast";

QString connectionError(PGconn *connection)
{
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// Flattens a result row by row: with 3 fields and 2 rows, row 1 field 2 sits at index 1*3+2 = 5.
// SQL NULL becomes an invalid QVariant and every other value text, since send asks for text
// results; the explicit length keeps the whole value.
RemoteRows rowsOf(const PGresult *result)
{
    const int fieldCount = PQnfields(result);
    const int rowCount = PQntuples(result);
    QStringList fields;
    fields.reserve(fieldCount);
    for (int field = 0; field < fieldCount; ++field)
        fields.append(QString::fromUtf8(PQfname(result, field)));
    QVariantList values;
    values.reserve(qsizetype(fieldCount) * rowCount);
    for (int row = 0; row < rowCount; ++row) {
        for (int field = 0; field < fieldCount; ++field) {
            values.append(PQgetisnull(result, row, field)
                              ? QVariant()
                              : QVariant(QString::fromUtf8(PQgetvalue(result, row, field),
                                                           PQgetlength(result, row, field))));
        }
    }
    return {std::move(fields), std::move(values)};
}

} // namespace

TAstaDM::TAstaDM(TConfig &config, LinkQuestions &questions, TellUserFn tellUser, LinkSettings settings,
                 QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_questions(questions)
    , m_tellUser(std::move(tellUser))
    , m_settings(std::move(settings))
    , m_connectTimer(new QTimer(this))
{
    m_connectTimer->setSingleShot(true);
    // Running out of time tears the attempt down like a refusal, but reports ConnectionTimedOut.
    connect(m_connectTimer, &QTimer::timeout, this, [this] { connectionFailed(ConnectionTimedOut); });
    connect(this, &TAstaDM::serverBroadcast, this, &TAstaDM::AstaClientSocket1ServerBroadcast);
    // Makes this link reachable as TAstaDM::instance(); the destructor drops the scope before it
    // closes anything.
    m_published.emplace(*this);
    DMCreate();
}

TAstaDM::~TAstaDM()
{
    m_published.reset();
    // The notifier goes before PQfinish closes the socket it watches.
    m_notifier.reset();
    if (m_connection)
        PQfinish(m_connection);
}

// A failure of this first attempt is silent: no synchronisation waits yet.
void TAstaDM::DMCreate()
{
    // With no synchronisation pending, a failure of this attempt reaches the error handler but
    // asks nothing.
    SyncPending = false;
    setAddress(m_config.IPAddr);
    activate();
}

bool TAstaDM::active() const { return m_state == State::Connected; }

void TAstaDM::activate()
{
    if (m_state != State::Inactive)
        return;
    const QByteArray service = m_settings.service.toUtf8();
    const QByteArray host = m_address.toUtf8();
    const QByteArray port = QByteArray::number(m_settings.port);
    // Keywords and values pair by index and end with null; the byte arrays live until the call
    // returns, and the final 0 keeps values from being read as connection strings.
    const std::array<const char *, 5> keys{"service", "host", "port", "application_name", nullptr};
    const std::array<const char *, 5> values{service.constData(), host.constData(), port.constData(), "kvtl",
                                             nullptr};
    m_connection = PQconnectStartParams(keys.data(), values.data(), 0);
    // Set even when the attempt fails at once, so an activate before the queued failure runs
    // returns early.
    m_state = State::Connecting;
    // The outcome arrives as an event, also when libpq gave up at once.
    if (!m_connection || PQstatus(m_connection) == CONNECTION_BAD) {
        QTimer::singleShot(0, this, [this] { connectionFailed(ConnectionRefused); });
        return;
    }
    // A fresh non-blocking attempt first waits for the socket to take data.
    m_connectTimer->start(m_settings.connectTimeoutMs);
    watchSocket(false);
}

void TAstaDM::watchSocket(bool forReading)
{
    const auto type = forReading ? QSocketNotifier::Read : QSocketNotifier::Write;
    const int socket = PQsocket(m_connection);
    // The descriptor is compared too, since a later poll step may hand back a different socket.
    if (m_notifier && m_notifier->socket() == socket && m_notifier->type() == type) {
        m_notifier->setEnabled(true);
        return;
    }
    dropNotifier();
    m_notifier = std::make_unique<QSocketNotifier>(socket, type);
    // One notifier serves both phases: while connecting it advances the handshake, afterwards it
    // reads idle input.
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        if (m_state == State::Connecting)
            continueConnecting();
        else
            idleSocketReadable();
    });
}

// The notifier may be the one whose signal runs this: it goes once the signal is through.
void TAstaDM::dropNotifier()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
}

void TAstaDM::continueConnecting()
{
    // Each poll result names the direction to wait for next; OK ends the attempt, and anything
    // else counts as refused.
    switch (PQconnectPoll(m_connection)) {
    case PGRES_POLLING_READING:
        watchSocket(true);
        break;
    case PGRES_POLLING_WRITING:
        watchSocket(false);
        break;
    case PGRES_POLLING_OK:
        connectionUp();
        break;
    default:
        connectionFailed(ConnectionRefused);
        break;
    }
}

void TAstaDM::connectionUp()
{
    m_connectTimer->stop();
    // Keeps sending and flushing in run from blocking; waitForSocket does the waiting instead.
    PQsetnonblocking(m_connection, 1);
    m_state = State::Connected;
    watchSocket(true);
    // Without broadcasts the link still serves; a link that broke meanwhile has been dropped.
    try {
        run(QStringList{u"LISTEN "_s + QString::fromLatin1(BroadcastChannel)});
    } catch (const ERemoteError &) {
        if (!active())
            return;
    }
    // Emitted only after LISTEN, so a handler may already run statements.
    emit connected();
    AstaClientSocket1Connect();
}

// Resets to Inactive so activate can start again; the handler gets the code by reference.
void TAstaDM::connectionFailed(int errorCode)
{
    m_connectTimer->stop();
    dropNotifier();
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
    m_state = State::Inactive;
    AstaClientSocket1Error(errorCode);
}

// Reached from the idle reader and from failLink inside run, both with a live connection; its end
// arms the reconnect timer.
void TAstaDM::linkDropped()
{
    dropNotifier();
    PQfinish(m_connection);
    m_connection = nullptr;
    m_state = State::Inactive;
    emit disconnected();
    AstaClientSocket1Disconnect();
}

// A statement that got no answer in time leaves the link in an unknown
// state; it is closed, which the error handler knows as this side's doing.
void TAstaDM::closeHere()
{
    linkDropped();
    // A local, because the handler takes a non-const reference.
    int errorCode = ConnectionClosedHere;
    AstaClientSocket1Error(errorCode);
}

void TAstaDM::idleSocketReadable()
{
    // A failed read or a bad status means the server closed the link; otherwise queued notices are
    // drained.
    if (!PQconsumeInput(m_connection) || PQstatus(m_connection) == CONNECTION_BAD) {
        linkDropped();
        return;
    }
    takeBroadcasts();
}

void TAstaDM::takeBroadcasts()
{
    // Each notice is freed once its text and channel are read.
    while (PGnotify *notice = PQnotifies(m_connection)) {
        const QString text = QString::fromUtf8(notice->extra);
        const bool broadcast = qstrcmp(notice->relname, BroadcastChannel) == 0;
        PQfreemem(notice);
        if (broadcast)
            emit serverBroadcast(text);
    }
}

QList<RemoteRows> TAstaDM::run(const QStringList &statements)
{
    QList<RemoteStatement> plain;
    plain.reserve(statements.size());
    for (const QString &statement : statements)
        plain.append({statement});
    return run(plain);
}

// The notifier is off so the idle reader cannot eat answers this call waits for. Pipeline mode
// sends every statement before reading any answer: three statements give three results, then the
// sync result that ends waitForResults.
QList<RemoteRows> TAstaDM::run(const QList<RemoteStatement> &statements)
{
    if (m_state != State::Connected)
        throw ERemoteError(u"The link to the server at %1 is not active."_s.arg(m_address));
    m_notifier->setEnabled(false);
    PQenterPipelineMode(m_connection);
    for (const RemoteStatement &statement : statements) {
        if (!send(statement))
            failLink();
    }
    if (!PQpipelineSync(m_connection))
        failLink();

    QList<RemoteRows> rows;
    QString refusal;
    waitForResults(rows, refusal);
    // Notices that arrived with the answers are passed on here, since the idle reader was off.
    PQexitPipelineMode(m_connection);
    takeBroadcasts();
    m_notifier->setEnabled(true);
    // Checked before the count: a refused statement and those after it give no rows.
    if (!refusal.isEmpty()) {
        rollBackWhenInTransaction();
        throw ERemoteError(refusal);
    }
    // A status other than rows, command or error, such as an empty statement's, adds nothing and
    // is caught here.
    if (rows.size() != statements.size())
        throw ERemoteError(u"The server at %1 did not answer every statement."_s.arg(m_address));
    return rows;
}

// The UTF-8 copies stay in values while the pointers are used; null types let the server infer
// them, null lengths and formats mean text parameters, and the final 0 asks for text results.
bool TAstaDM::send(const RemoteStatement &statement)
{
    QList<QByteArray> values;
    std::vector<const char *> pointers;
    for (const QString &value : statement.values)
        values.append(value.toUtf8());
    for (const QByteArray &value : values)
        pointers.push_back(value.constData());
    return PQsendQueryParams(m_connection, statement.sql.toUtf8().constData(), int(pointers.size()), nullptr,
                             pointers.data(), nullptr, nullptr, 0);
}

// The link broke under a statement: it is dropped, and the statement's caller learns why.
void TAstaDM::failLink()
{
    // The message is read before linkDropped frees the connection.
    const QString error = connectionError(m_connection);
    linkDropped();
    throw ERemoteError(error);
}

// Takes the statements' answers until the pipeline's end, sending what is
// still to send meanwhile. A refusal names the statement the server refused.
void TAstaDM::waitForResults(QList<RemoteRows> &rows, QString &refusal)
{
    for (;;) {
        // 1 means output is still waiting, so the socket is then watched for writing too.
        const int unsent = PQflush(m_connection);
        if (unsent < 0 || !PQconsumeInput(m_connection))
            failLink();
        // A statement's answer ends with a null; two in a row mean nothing more is there yet.
        bool endOfAnswer = false;
        while (!PQisBusy(m_connection)) {
            PGresult *result = PQgetResult(m_connection);
            if (!result) {
                if (endOfAnswer)
                    break;
                endOfAnswer = true;
                continue;
            }
            endOfAnswer = false;
            const ExecStatusType status = PQresultStatus(result);
            // The sync result closes the pipeline; nothing more belongs to this run.
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                return;
            }
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
                rows.append(rowsOf(result));
            else if (status == PGRES_FATAL_ERROR && refusal.isEmpty())
                refusal = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
            PQclear(result);
        }
        // On timeout closeHere drops the link and reports ConnectionClosedHere, which the handler
        // passes over.
        if (!waitForSocket(unsent == 1, m_settings.answerTimeoutMs)) {
            closeHere();
            throw ERemoteError(u"The server at %1 did not answer in time."_s.arg(m_address));
        }
    }
}

// Waits until the server sends (or, with output pending, takes) data,
// repainting the window every slice. False when the time ran out.
bool TAstaDM::waitForSocket(bool forWriting, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    pollfd socket{PQsocket(m_connection), short(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    for (;;) {
        // At most 50 ms per poll: a silent server under a 30000 ms bound gives about 600 slices,
        // each followed by repainting without user input. A poll error counts as ready, so the
        // caller's next read decides.
        const int ready = ::poll(&socket, 1, int(qMin<qint64>(PaintSliceMs, deadline.remainingTime())));
        if (ready != 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TAstaDM::rollBackWhenInTransaction()
{
    // Only with the link up and a transaction left open; the rollback goes through run again.
    if (m_state == State::Connected && PQtransactionStatus(m_connection) != PQTRANS_IDLE)
        run(QStringList{u"ROLLBACK"_s});
}

void TAstaDM::sendCodedMessage(int id, const QString &text)
{
    // Id and text travel joined in one bound value, e.g. id 1800 with empty text gives "1800:".
    run(QList<RemoteStatement>{{u"SELECT pg_notify('kvtl_coded', $1)"_s, {QString::number(id) + u':' + text}}});
}

void TAstaDM::setWaitingSynchronisation(std::function<void()> synchronise)
{
    m_waitingSynchronisation = std::move(synchronise);
}

void TAstaDM::AstaClientSocket1Connect()
{
    // A copy: the run sets the waiting synchronisation anew while it runs.
    const std::function<void()> synchronise = m_waitingSynchronisation;
    if (SyncPending && synchronise)
        tellingErrors(m_tellUser, synchronise);
    // Stops once the link is gone, as a synchronisation or an earlier message may drop it.
    for (const int id : {1800, 1700, 1750}) {
        if (!active())
            return;
        tellingErrors(m_tellUser, [&] { sendCodedMessage(id, {}); });
    }
}

// Each drop brings one new attempt two seconds later.
void TAstaDM::AstaClientSocket1Disconnect()
{
    if (!m_reconnectTimer) {
        m_reconnectTimer = new QTimer(this);
        m_reconnectTimer->setSingleShot(true);
        m_reconnectTimer->setInterval(ReconnectDelayMs);
        connect(m_reconnectTimer, &QTimer::timeout, this, &TAstaDM::ReconnectTimerTimer);
    }
    // Restarting a running timer postpones it, so drops in quick succession bring a single
    // attempt.
    m_reconnectTimer->start();
}

void TAstaDM::ReconnectTimerTimer()
{
    activate();
    m_reconnectTimer->stop();
}

void TAstaDM::AstaClientSocket1Error(int &errorCode)
{
    // Asks only while a synchronisation waits, and never about this side's own close.
    if (SyncPending && errorCode != ConnectionClosedHere) {
        const QString text = u"Design time socket Error %1\nUnable to Connect to %2 Port %3\nIs the POS Server running?"_s
                                 .arg(errorCode)
                                 .arg(m_address)
                                 .arg(port());
        if (m_questions.askYesNo(text) && m_questions.askYesNo(u"Would you like to try a different IP Address?"_s)) {
            // Cancelling the input box keeps the old address; either way the link reconnects and
            // the settings are saved.
            m_config.IPAddr = m_questions
                                  .askText(u"Enter New IP Address"_s, u"Enter the IP address for the server"_s,
                                           m_config.IPAddr)
                                  .value_or(m_config.IPAddr);
            setAddress(m_config.IPAddr);
            activate();
            tellingErrors(m_tellUser, [this] { m_config.SaveUserSettings(); });
        }
    }
    // Every error is marked handled, whether or not anything was asked.
    errorCode = 0;
}

void TAstaDM::AstaClientSocket1ServerBroadcast(const QString &text) { Q_UNUSED(text); }
