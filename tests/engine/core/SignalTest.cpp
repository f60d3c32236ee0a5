/*
 * Checks that listeners run in the order they connected, and that a listener may disconnect itself
 * or connect others while an emit is running.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

using Korvan::Engine::Signal;

TEST(Signal, EmitsToEveryListenerInOrder) {
    Signal<int> signal;
    std::vector<int> got;
    signal.Emit(1);  // no listeners: nothing
    signal.Connect([&](int v) { got.push_back(v); });
    signal.Connect([&](int v) { got.push_back(v * 10); });
    signal.Emit(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(Signal, DisconnectDuringEmitAndConnectDuringEmit) {
    Signal<> signal;
    int first = 0, second = 0, late = 0;
    // Declared ahead of the Connect call so that the listener can capture it by reference and
    // later read the handle assigned to it.
    Signal<>::Handle h1 = 0;
    h1 = signal.Connect([&] {
        ++first;
        signal.Disconnect(h1);
        for (int i = 0; i < 64; ++i) signal.Connect([&] { ++late; });  // would reallocate under us
    });
    signal.Connect([&] { ++second; });
    signal.Emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 0);  // added during the emit: called from the next one
    signal.Emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(late, 64);
    // The second listener plus the 64 late ones; the first has gone.
    EXPECT_EQ(signal.ListenerCount(), 65u);
}
