// The settings store's file: any bytes where the SQLite file should be, as a disk, a crash
// or another program left it. The store must open, read, and keep what is written next.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/SettingsStore.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
fs::path Folder() {
    static const fs::path dir =
        fs::temp_directory_path() / ("velmora-fuzz-store-" + std::to_string(::getpid()));
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder());
    const fs::path file = Folder() / "settings.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        auto store = SettingsStore::Open(file);
        FUZZ_CHECK(store != nullptr);
        // Whatever the file held, reads answer (a default when the key is not there).
        (void)store->GetString("DATA");
        (void)store->GetInt("MUSIC", 1);
        (void)store->GetFloat("Version", 1.0f);
        (void)store->HasKey("one");
        store->SetString("DATA", "True,3,90000,1,");
        store->SetInt("MUSIC", 0);
        store->Flush();
    }
    auto again = SettingsStore::Open(file);
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(again->GetString("DATA") == "True,3,90000,1,");
    FUZZ_CHECK(again->GetInt("MUSIC", 1) == 0);
    again.reset();
    fs::remove_all(Folder(), ec);
    return 0;
}
