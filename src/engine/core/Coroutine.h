#pragma once

// The one place that names the coroutine library: the web build's standard library only has the
// experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Korvan::Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}
#else
#include <experimental/coroutine>
namespace Korvan::Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
