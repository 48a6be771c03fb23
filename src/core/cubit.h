#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

// The Qt half of every state holder. QML and Qt code react to stateChanged(), which fires once
// for each state that actually reached the listeners.
class CubitBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void stateChanged();
};

// Holds one current, immutable state. emit() replaces it and tells every listener, in the order
// they started listening. A value equal to the current one is dropped, but only once a state has
// been emitted: the very first emit always reaches the listeners.
template <class State>
class Cubit : public CubitBase
{
public:
    using Listener = std::function<void(const State &)>;

    explicit Cubit(State initial, QObject *parent = nullptr)
        : CubitBase(parent)
        , _state(std::move(initial))
    { }

    const State &state() const { return _state; }

    // Returns a handle for cancel().
    int listen(Listener listener)
    {
        _listeners.push_back({++_lastHandle, std::move(listener)});
        return _lastHandle;
    }

    void cancel(int handle)
    {
        std::erase_if(_listeners, [handle](const auto &entry) { return entry.first == handle; });
    }

    void emit(State next)
    {
        if (_emitted && next == _state)
            return;
        _emitted = true;
        _state = std::move(next);
        // A listener may start or stop listening while being told; work on a snapshot.
        const auto listeners = _listeners;
        for (const auto &[handle, listener] : listeners)
            listener(_state);
        Q_EMIT stateChanged();
    }

private:
    State _state;
    bool _emitted = false;
    int _lastHandle = 0;
    std::vector<std::pair<int, Listener>> _listeners;
};
