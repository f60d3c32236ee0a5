#pragma once
#include "engine/physics/ContactEvent.h"

#include <cstdint>
#include <vector>

namespace Korvan::Engine {

// Turns "these pairs touch now" into "these pairs began to touch": a pair touching in this step
// and not in the previous one begins, however many contact points or manifolds it has.
class ContactTracker final {
public:
    using Key = std::uint64_t;
    // Order-independent key of two body ids.
    static Key MakeKey(std::uint32_t a, std::uint32_t b);

    void Reserve(std::size_t pairs);
    // The pair touches in this step; later touches of the same pair in the step are ignored.
    void Touch(Key key, const ContactEvent& event) { current_.push_back({key, event}); }
    // Ends the step: appends the pairs that began to `begins`, in key order.
    void Finish(std::vector<ContactEvent>& begins);
    std::size_t TouchingPairs() const { return previous_.size(); }
    void Clear();

private:
    struct Touching {
        Key key;
        ContactEvent event;
    };
    std::vector<Touching> current_;
    std::vector<Key> previous_;
    std::vector<Key> next_;
};

}
