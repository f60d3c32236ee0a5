#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Korvan::Engine {

// An event: listeners connect and disconnect; Emit with no listeners does nothing.
// Disconnecting (even oneself) during Emit is safe; listeners added during Emit are not called
// until the next Emit.
template <class... Args>
class Signal {
public:
    using Handle = std::uint64_t;

    Handle Connect(std::function<void(Args...)> listener) {
        const Handle handle = ++lastHandle_;
        // Never grow slots_ under a running Emit: the listener being called lives there.
        (emitting_ > 0 ? pending_ : slots_).push_back({handle, std::move(listener)});
        return handle;
    }

    void Disconnect(Handle handle) {
        for (auto& slot : slots_) {
            if (slot.handle == handle) slot.handle = 0;
        }
        for (auto& slot : pending_) {
            if (slot.handle == handle) slot.handle = 0;
        }
        if (emitting_ == 0) Compact();
    }

    void DisconnectAll() {
        for (auto& slot : slots_) slot.handle = 0;
        for (auto& slot : pending_) slot.handle = 0;
        if (emitting_ == 0) Compact();
    }

    void Emit(Args... args) {
        ++emitting_;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].handle != 0) slots_[i].listener(args...);
        }
        if (--emitting_ == 0) Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& slot : slots_) n += slot.handle != 0;
        for (const auto& slot : pending_) n += slot.handle != 0;
        return n;
    }

private:
    struct Slot {
        Handle handle;
        std::function<void(Args...)> listener;
    };

    void Compact() {
        std::erase_if(slots_, [](const Slot& slot) { return slot.handle == 0; });
        for (auto& slot : pending_) {
            if (slot.handle != 0) slots_.push_back(std::move(slot));
        }
        pending_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    Handle lastHandle_ = 0;
    int emitting_ = 0;
};

}
