/*
 * Silences the engine log, empties it between inputs, and turns a broken property into a stderr
 * message followed by abort.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace velmora::fuzz {

void Quiet() {
    Log::SetEcho(false);
    Log::SetFile("");
}

void NextInput() {
    Log::Clear();
}

void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace velmora::fuzz
