// The page's account of the game for the browser tests and the measurements: read from
// JavaScript (Module._velmora_probe) at any moment, never written to by them.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/GameState.h"
#include "jewels/PauseProtocol.h"
#include "platform/core/Engine.h"
#include "platform/web/WebApp.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"

namespace {

// A state not listed here gives the same empty string as having no game controller, so the probe's
// reader cannot tell the two apart.
const char* StateName(int state) {
    switch (state) {
        case velmora::PLAYING:
            return "PLAYING";
        case velmora::PAUSE:
            return "PAUSE";
        case velmora::WIN:
            return "WIN";
        case velmora::LOST:
            return "LOST";
        default:
            return "";
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_probe() {
    using namespace velmora;
    // Static because the caller reads the bytes after the return; the next call overwrites them,
    // so the text must be copied out first.
    static std::string text;
    const web::PageStats& stats = web::Stats();
    // Null outside a game: each field below then falls back to an empty string, 0 or false, so the
    // keys stay the same.
    const GameController* game = GameController::action;
    nlohmann::json j;
    j["scene"] = Engine::Get().ActiveScene();
    j["state"] = game ? StateName(game->GameState) : "";
    j["score"] = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    j["level"] = LevelChoice::MapPlayer ? LevelChoice::MapPlayer->Level : 0;
    j["paused"] = game != nullptr && PauseProtocol::PlaySuspended();
    // Rises only when a frame reaches the canvas, so a still screen leaves it unchanged while the
    // loop runs on.
    j["framesDrawn"] = stats.framesDrawn;
    j["lastDrawMs"] = stats.lastDrawMs;
    j["width"] = stats.width;
    j["height"] = stats.height;
    text = j.dump();
    return text.c_str();
}
