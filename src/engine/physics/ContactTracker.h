#pragma once
#include "engine/physics/ContactEvent.h"

#include <cstdint>
#include <vector>

namespace Korvan::Engine {

// Turns "these pairs touch now" into "these pairs began to touch": a pair touching in this step
// and not in the previous one begins, however many contact points or manifolds it has. A pair
// that parts for no longer than the grace and touches again is still the same touch: a contact
// that Bullet's manifold loses for a step or two while a car scrapes along a rail is one hit.
class ContactTracker final {
public:
    using Key = std::uint64_t;
    // Order-independent key of two body ids.
    static Key MakeKey(std::uint32_t a, std::uint32_t b);

    void Reserve(std::size_t pairs);
    // Steps a pair may be apart and still be in the same touch; 0: every new touch begins.
    void SetGraceSteps(int steps) { graceSteps_ = steps > 0 ? steps : 0; }
    // The pair touches in this step; later touches of the same pair in the step are ignored.
    void Touch(Key key, const ContactEvent& event) { current_.push_back({key, event}); }
    // Ends the step: appends the pairs that began to `begins`, in key order.
    void Finish(std::vector<ContactEvent>& begins);
    // Pairs touching in the last step.
    std::size_t TouchingPairs() const { return touching_; }
    void Clear();

private:
    struct Touching {
        Key key;
        ContactEvent event;
    };
    struct Known {
        Key key;
        int apartSteps;  // steps since the pair last touched; 0 while it touches
    };
    std::vector<Touching> current_;
    std::vector<Known> previous_;
    std::vector<Known> next_;
    int graceSteps_ = 0;
    std::size_t touching_ = 0;
};

}
