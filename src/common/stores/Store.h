#pragma once
#include <memory>

namespace Korvan::Common::Stores::Abstractions {

// A record that is its own store: T is the record type itself.
template <class T>
class Store {
public:
    virtual ~Store() = default;

    // A new T read from the store, or null when nothing is stored.
    virtual std::unique_ptr<T> ReadFromStore() = 0;
    virtual void SaveToStore(const T& data) = 0;
    // Writes the record itself; for changes made in place, which UpdateField cannot see.
    virtual void Save() = 0;

protected:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The one way a persisted property changes: an equal value writes nothing.
    template <class F>
    void UpdateField(F& field, const F& value) {
        if (field == value) return;
        field = value;
        SaveToStore(static_cast<const T&>(*this));
    }
};

}
