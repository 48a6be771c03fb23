/*
 * Tracks wallet sign-in. init() restores a session from three stored keys, and checkAuthStatus()
 * registers a waiting check and starts at most one poll() loop. The loop takes the waiting checks
 * in turn and calls attempt() for one request per turn, pausing after each failure. A confirmed
 * attempt emits authorized and stores the answer. It then sets the check's shared flag and signals
 * checkConfirmed, which wakes every waiter to test its own flag.
 */
#include "auth_cubit.h"

#include "core/console.h"
#include "core/detach.h"
#include "core/errors.h"
#include "core/json.h"
#include "platform/key_value_store.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>

#include <deployment_values.h>

using namespace Qt::StringLiterals;

AuthCubit::AuthCubit(KeyValueStore *store, QString statusEndpoint, SessionPolling polling)
    : Cubit(AuthState::initial())
    , _store(store)
    , _statusEndpoint(std::move(statusEndpoint))
    , _polling(std::move(polling))
{
    // Set once here; every attempt goes through this one client, so every request gets the same
    // limit.
    _client.setTimeout(_polling.requestTimeout);
}

QString AuthCubit::defaultStatusEndpoint()
{
    return QString::fromLatin1(deployment::sessionStatusEndpoint);
}

KeyValueStore &AuthCubit::store() const
{
    if (!_store)
        throw Exception(QStringLiteral("No key-value store is available"));
    return *_store;
}

void AuthCubit::init()
{
    KeyValueStore &values = store();
    const auto sessionId = values.text(u"sessionId"_s);
    const auto walletAddress = values.text(u"walletAddress"_s);
    const auto id = values.text(u"id"_s);
    // All three keys must be present; if any one is missing, the state is unauthorized.
    if (sessionId && walletAddress && id)
        emit(AuthState::authorized(*id, *sessionId, *walletAddress));
    else
        emit(AuthState::unauthorized());
}

QCoro::Task<bool> AuthCubit::checkAuthStatus(QString sessionId)
{
    std::shared_ptr<bool> confirmed;
    // A second check for a session that is already waiting reuses its flag, so both callers finish
    // on the same confirmation and the session is not polled twice.
    for (const Check &check : std::as_const(_waiting)) {
        if (check.sessionId == sessionId)
            confirmed = check.confirmed;
    }
    if (!confirmed) {
        confirmed = std::make_shared<bool>(false);
        _waiting.append({sessionId, confirmed});
    }
    // poll() sets this flag itself and clears it when the list runs empty, so a second call here
    // does not start a second loop.
    if (!_pollRunning)
        detach(poll());
    // Every confirmation wakes every waiter; a waiter whose own flag is still false goes back to
    // waiting.
    while (!*confirmed)
        co_await qCoro(this, &AuthCubit::checkConfirmed);
    co_return true;
}

QCoro::Task<> AuthCubit::poll()
{
    // Checked after each resumption: if the cubit was destroyed during a request or a pause, the
    // loop stops without touching members.
    const QPointer<AuthCubit> self(this);
    _pollRunning = true;
    auto nextPause = _polling.firstPause;
    qsizetype next = 0;
    while (!_waiting.isEmpty()) {
        if (next >= _waiting.size())
            next = 0;
        const Check check = _waiting.at(next);
        const bool confirmed = co_await attempt(check.sessionId);
        if (!self)
            co_return;
        if (confirmed) {
            *check.confirmed = true;
            // The entry is removed by its shared flag, and next does not move, so the entry that
            // shifts into its place is tried at once, with no pause.
            _waiting.removeIf([&](const Check &c) { return c.confirmed == check.confirmed; });
            nextPause = _polling.firstPause;
            Q_EMIT checkConfirmed();
            if (!self)
                co_return;
            continue;
        }
        ++next;
        co_await pause(nextPause);
        if (!self)
            co_return;
        // With the defaults the pauses run 1000, 2000 and 4000 ms, then min(8000, 5000) = 5000 ms
        // for every later pause.
        nextPause = std::min(nextPause * 2, _polling.longestPause);
    }
    _pollRunning = false;
}

QCoro::Task<> AuthCubit::pause(std::chrono::milliseconds duration)
{
    if (_polling.pause)
        return _polling.pause(duration);
    return QCoro::sleepFor(duration);
}

QCoro::Task<bool> AuthCubit::attempt(QString sessionId)
{
    console::printLine(u"Checking auth status for session ID: "_s + sessionId);
    const QPointer<AuthCubit> self(this);
    try {
        // The identifier is one path segment, whatever characters it holds.
        const QUrl url(_statusEndpoint + QString::fromLatin1(QUrl::toPercentEncoding(sessionId)));
        const HttpResponse response = co_await _client.get(url);
        if (!self)
            co_return false;
        // A non-200 answer is a plain "not yet": it is logged and retried.
        if (response.status != 200) {
            console::printLine(u"Authentication failed for session ID: "_s + sessionId);
            console::printLine(u"Retrying authentication check..."_s);
            co_return false;
        }
        if (!response.body.isObject())
            throw TypeError(u"The session status is not a JSON object"_s);
        const QJsonObject body = response.body.toObject();
        const QString confirmedSessionId = json::requireText(body, "session_id"_L1);
        const QString walletAddress = json::requireText(body, "wallet_address"_L1);
        const QString id = json::requireText(body, "id"_L1);

        // Any throw from the request, the JSON checks or the store falls to the catch below and
        // counts as an unsuccessful attempt.
        emit(AuthState::authorized(id, confirmedSessionId, walletAddress));
        KeyValueStore &values = store();
        values.setText(u"sessionId"_s, confirmedSessionId);
        values.setText(u"walletAddress"_s, walletAddress);
        values.setText(u"id"_s, id);
        co_return true;
    } catch (...) {
        // Not confirmed yet, or not reachable: the next attempt will tell.
        co_return false;
    }
}
