/*
 * Opens libcurl at run time and fills a table of function pointers, once per process. Get runs
 * Open on its first call and hands every caller the same result, while Loaded only reads a flag
 * and never causes the opening. The table is given out only when every function was found and the
 * global set-up has been called.
 */
#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace velmora {
namespace {

// Atomic because Loaded may be read while another thread is inside Open.
std::atomic<bool> g_loaded{false};

template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

const CurlLibrary* Open() {
    // The run-time name of the one ABI the headers describe; never a path from outside.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::Line(std::string("WebClient: cannot open libcurl (") + (why ? why : "?") +
                  "), nothing is fetched");
        return nullptr;
    }
    // Static, so the pointer returned below stays valid for the callers that keep it.
    static CurlLibrary api;
    bool ok = Bind(lib, "curl_easy_init", api.easyInit) &&
              Bind(lib, "curl_easy_setopt", api.easySetopt) &&
              Bind(lib, "curl_easy_perform", api.easyPerform) &&
              Bind(lib, "curl_easy_getinfo", api.easyGetinfo) &&
              Bind(lib, "curl_easy_cleanup", api.easyCleanup) &&
              Bind(lib, "curl_easy_strerror", api.easyStrerror) && Bind(lib, "curl_url", api.url) &&
              Bind(lib, "curl_url_set", api.urlSet) && Bind(lib, "curl_url_get", api.urlGet) &&
              Bind(lib, "curl_url_cleanup", api.urlCleanup) && Bind(lib, "curl_free", api.freeText);
    // Kept out of the table because it is called just once, here, before another thread can get
    // the table.
    CURLcode (*globalInit)(long) = nullptr;
    ok = ok && Bind(lib, "curl_global_init", globalInit);
    if (!ok) {
        Log::Line("WebClient: libcurl lacks a function the game needs, nothing is fetched");
        return nullptr;  // the library stays open: unloading it buys nothing here
    }
    globalInit(CURL_GLOBAL_DEFAULT);
    g_loaded = true;
    return &api;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static std::once_flag once;
    static const CurlLibrary* api = nullptr;
    // Other threads wait here until the first has finished. A null result is kept too, so a failed
    // opening is not tried again.
    std::call_once(once, [] { api = Open(); });
    return api;
}

bool CurlLibrary::Loaded() {
    return g_loaded;
}

}  // namespace velmora
