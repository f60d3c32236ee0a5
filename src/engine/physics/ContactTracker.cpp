/*
 * Compares the pairs touching in this step with those remembered from earlier ones and reports the
 * new ones. Touch fills current_ during the step; Finish sorts it and merges it with previous_,
 * which is already in key order, building next_ for the following step.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace Korvan::Engine {

ContactTracker::Key ContactTracker::MakeKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    // The smaller id takes the high half, so ids 7 and 3 give (3 << 32) | 7 either way round.
    return (static_cast<Key>(a) << 32) | b;
}

void ContactTracker::Reserve(std::size_t pairs) {
    current_.reserve(pairs);
    previous_.reserve(pairs);
    next_.reserve(pairs);
}

void ContactTracker::Finish(std::vector<ContactEvent>& begins) {
    // Stable, so the first manifold of a pair is the one reported; an insertion sort, because
    // std::stable_sort takes a buffer from the heap every step. The list is short and mostly in order.
    for (std::size_t i = 1; i < current_.size(); ++i) {
        Touching moving = current_[i];
        std::size_t j = i;
        for (; j > 0 && current_[j - 1].key > moving.key; --j) current_[j] = current_[j - 1];
        current_[j] = moving;
    }
    next_.clear();
    touching_ = 0;
    auto previous = previous_.begin();
    auto keepParted = [&](Key upTo) {
        for (; previous != previous_.end() && previous->key < upTo; ++previous) {
            // With a grace of 2 a parted pair is kept at 1, then 2, and forgotten on its third
            // step apart.
            if (previous->apartSteps < graceSteps_) next_.push_back({previous->key, previous->apartSteps + 1});
        }
    };
    for (std::size_t i = 0; i < current_.size(); ++i) {
        const Key key = current_[i].key;
        // Sorting made repeats of a pair neighbours, so looking at the last entry is enough.
        if (!next_.empty() && next_.back().key == key) continue;
        keepParted(key);
        const bool known = previous != previous_.end() && previous->key == key;
        if (known) ++previous;
        else begins.push_back(current_[i].event);
        next_.push_back({key, 0});
        ++touching_;
    }
    for (; previous != previous_.end(); ++previous) {
        if (previous->apartSteps < graceSteps_) next_.push_back({previous->key, previous->apartSteps + 1});
    }
    // Swapped, not copied, so that both buffers keep their capacity.
    std::swap(previous_, next_);
    current_.clear();
}

void ContactTracker::Clear() {
    current_.clear();
    previous_.clear();
    next_.clear();
}

}
