#pragma once

#include "auth_state.h"
#include "core/cubit.h"
#include "platform/http_client.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>

class KeyValueStore;

// How the session-status endpoint is polled while a wallet sign-in is waited for.
struct SessionPolling
{
    // The pause after the first unsuccessful attempt; it doubles after each further one, up to
    // longestPause, and starts again from firstPause once a session is confirmed.
    std::chrono::milliseconds firstPause {1000};
    std::chrono::milliseconds longestPause {5000};
    // A request that has transferred nothing for this long fails, and counts as unsuccessful.
    std::chrono::milliseconds requestTimeout {10000};
    // Waits the given time. Empty: a timer on the event loop. Tests hand in one that records.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;
};

// Knows whether the user is signed in through a wallet. init() restores the session from the
// key-value store; checkAuthStatus() waits for the wallet sign-in page to confirm a session.
class AuthCubit : public Cubit<AuthState>
{
    Q_OBJECT

public:
    // `store` may be null when the platform has none; reading and writing it then fail.
    // `statusEndpoint` is the URL the session identifier is appended to.
    explicit AuthCubit(KeyValueStore *store, QString statusEndpoint = defaultStatusEndpoint(),
        SessionPolling polling = {});

    static QString defaultStatusEndpoint();

    // Emits authorized with the stored session when "sessionId", "walletAddress" and "id" are
    // all stored, else unauthorized. Reads only; raises when the store cannot be read.
    void init();

    // Polls the session-status endpoint until it confirms the session, then emits authorized
    // with what it answered, stores that, and completes with true. Never fails, never gives up.
    //
    // Pacing: the controller runs at most one polling loop, which serves every session with a
    // check waiting, in turn, one request at a time. Checks of a session already being polled
    // (the login button pressed again) join it instead of adding requests. After each
    // unsuccessful attempt the loop pauses (1 s, doubling to at most 5 s); each request has a
    // time limit; all requests go through one client, so one kept-alive connection serves them.
    // A wait of any length thus costs one request per pause at most, and no growing memory.
    QCoro::Task<bool> checkAuthStatus(QString sessionId);

Q_SIGNALS:
    // A waiting check has been confirmed; the checks look at their own flags.
    void checkConfirmed();

private:
    struct Check
    {
        QString sessionId;
        std::shared_ptr<bool> confirmed;
    };

    QCoro::Task<> poll();
    QCoro::Task<bool> attempt(QString sessionId);
    QCoro::Task<> pause(std::chrono::milliseconds duration);
    KeyValueStore &store() const;

    KeyValueStore *_store;
    QString _statusEndpoint;
    SessionPolling _polling;
    HttpClient _client;
    QList<Check> _waiting;
    bool _pollRunning = false;
};
