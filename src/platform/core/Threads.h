#pragma once

namespace velmora {

// Whether this build can start threads. The browser build is single-threaded (a page gets
// threads only with cross-origin isolation, which a plain static host does not give): there
// the work that desktop workers do in the background runs inline, a piece at a time.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace velmora
