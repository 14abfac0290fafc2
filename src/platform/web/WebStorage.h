#pragma once
#include <cstdint>
#include <string>

namespace velmora::web {

// The game's data folder in the page: settings.db and records.db live in Emscripten's
// in-memory file system under kFolder, which is IndexedDB's copy of it (IDBFS). The page's
// pre-run step (WebPre.js) mounts it and reads it back from IndexedDB before main runs, so
// the first scene already sees the progress of the last visit. Changes go back to IndexedDB
// at the end of the frame that made them (Tick), and at once when the page is hidden or
// unloaded (Flush), the moment a phone may drop the tab without another word.
class WebStorage {
  public:
    static constexpr const char* kFolder = "/persist";
    // A change is written at the first frame that sees it: a page can be reloaded or closed
    // at any moment, and a write that IndexedDB has not started by then is lost (a burst of
    // keys set in one frame still goes as one write).
    static constexpr double kWriteDelayMs = 0;

    // Where the data folder points (XDG_DATA_HOME, read by the settings store): call first.
    static void Prepare();
    // Once a frame: writes the folder to IndexedDB when a file in it changed.
    static void Tick(double nowMs);
    // Writes now whatever changed (the page is being hidden or closed).
    static void Flush();
    // Whether the stored copy was read back at start (false: IndexedDB is not available,
    // e.g. a private window that refuses it; the game then keeps its data for this visit).
    static bool Loaded();
    // Writes handed to IndexedDB so far, and those it reported as failed.
    static int Writes();
    static int FailedWrites();

  private:
    static std::uint64_t Signature();  // sizes and change times of every file in the folder
    static void Write(std::uint64_t signature);

    static inline std::uint64_t written_ = 0;  // the folder as last handed to IndexedDB
    static inline std::uint64_t seen_ = 0;     // as it was when a change was first seen
    static inline double seenAt_ = 0;
    static inline bool started_ = false;
};

}  // namespace velmora::web
