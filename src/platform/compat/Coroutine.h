#pragma once
// The coroutine library under one name, `coro`. The browser build's toolchain (Debian 12's
// emscripten: clang 14 with libc++ 14) ships it only as <experimental/coroutine>, with the
// same types in std::experimental, and clang 14 looks there for the coroutine traits when
// <coroutine> is not there. Sequences use `coro::` so both builds read the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace velmora {
namespace coro = std;
}  // namespace velmora
#else
#include <experimental/coroutine>
namespace velmora {
namespace coro = std::experimental;
}  // namespace velmora
#endif
