#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

// A map from a type to how its instance is obtained: built once at registration (singleton),
// built at the first lookup (lazy singleton), or built anew at every lookup (factory).
class Registry
{
public:
    template <class T>
    void registerSingleton(std::shared_ptr<T> instance)
    {
        noteBuilt<T>();
        _entries[typeid(T)] = Entry {std::move(instance), {}, false};
    }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> build)
    {
        _entries[typeid(T)] = Entry {
            nullptr, [build = std::move(build)] { return std::shared_ptr<void>(build()); }, false};
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> build)
    {
        _entries[typeid(T)] = Entry {
            nullptr, [build = std::move(build)] { return std::shared_ptr<void>(build()); }, true};
    }

    template <class T>
    std::shared_ptr<T> get()
    {
        const auto found = _entries.find(typeid(T));
        if (found == _entries.end())
            throw std::logic_error(std::string("nothing registered for ") + typeid(T).name());
        Entry &entry = found->second;
        if (entry.instance)
            return std::static_pointer_cast<T>(entry.instance);
        auto built = entry.build();
        noteBuilt<T>();
        if (!entry.factory)
            entry.instance = built;
        return std::static_pointer_cast<T>(built);
    }


    // Every instance the registry has come to hold or has built, in order; start-up order
    // matters, and this is how it is seen.
    const std::vector<std::type_index> &buildLog() const { return _buildLog; }

private:
    struct Entry
    {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> build;
        bool factory = false;
    };

    template <class T>
    void noteBuilt()
    {
        _buildLog.emplace_back(typeid(T));
    }

    std::unordered_map<std::type_index, Entry> _entries;
    std::vector<std::type_index> _buildLog;
};
