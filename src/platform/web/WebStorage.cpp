#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace {

// (JavaScript, which clang-format would take apart.)
// clang-format off
// Starts one write of the mounted folder to IndexedDB; a write asked for while one runs is
// made when it ends (IDBFS must not run two at once). Counters live on Module for the probe.
EM_JS(void, PersistFolder, (), {
    var s = Module.velmoraStorage || (Module.velmoraStorage = { busy: false, again: false, writes: 0, failed: 0 });
    if (s.busy) { s.again = true; return; }
    var run = function () {
        s.busy = true;
        s.again = false;
        s.writes++;
        FS.syncfs(false, function (err) {
            if (err) { s.failed++; console.warn('storage: not written to IndexedDB: ' + err); }
            s.busy = false;
            if (s.again) run();
        });
    };
    run();
})
EM_JS(int, StorageCounter, (int which), {
    var s = Module.velmoraStorage;
    if (which == 0) return Module.velmoraStorageLoaded ? 1 : 0;
    if (!s) return 0;
    return which == 1 ? s.writes : s.failed;
})
// clang-format on

}  // namespace

namespace velmora::web {

void WebStorage::Prepare() {
    // The settings store keeps its files in $XDG_DATA_HOME/velmora; the records and the log
    // follow it there.
    setenv("XDG_DATA_HOME", kFolder, 1);
    std::error_code ec;
    std::filesystem::create_directories(std::string(kFolder) + "/velmora", ec);
    started_ = true;
    written_ = seen_ = Signature();  // what was just read back needs no writing
    if (!Loaded())
        Log::Line("storage: IndexedDB not available, progress is kept for this visit only");
}

std::uint64_t WebStorage::Signature() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        for (char c : it->path().string()) mix(static_cast<unsigned char>(c));
        mix(it->file_size(ec));
        mix(static_cast<std::uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
    }
    return h;
}

void WebStorage::Tick(double nowMs) {
    if (!started_) return;
    const std::uint64_t now = Signature();
    if (now == written_) {
        seen_ = now;
        return;
    }
    if (now != seen_) {  // a change since the last look
        seen_ = now;
        seenAt_ = nowMs;
    }
    if (nowMs - seenAt_ >= kWriteDelayMs) Write(now);
}

void WebStorage::Flush() {
    if (!started_) return;
    const std::uint64_t now = Signature();
    if (now != written_) Write(now);
}

void WebStorage::Write(std::uint64_t signature) {
    written_ = seen_ = signature;
    PersistFolder();
}

bool WebStorage::Loaded() {
    return StorageCounter(0) != 0;
}

int WebStorage::Writes() {
    return StorageCounter(1);
}

int WebStorage::FailedWrites() {
    return StorageCounter(2);
}

}  // namespace velmora::web
