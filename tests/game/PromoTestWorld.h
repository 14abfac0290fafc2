#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include "GameServer.h"
#include "MusicProbe.h"
#include "SamplePictures.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/CurlWebClient.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/FakeWebClient.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "progress/Configure.h"
#include "progress/ServicesHooks.h"
#include "promo/AGAssetsStorage.h"
#include "promo/ControllerServer.h"
#include "promo/MGAssetsStorage.h"
#include "promo/NAVAssetsStorage.h"
#include "support/TestWorld.h"

// The bodies are in PromoTestWorld.cpp, which alone includes the JSON library: a test that
// builds or reads JSON includes <nlohmann/json.hpp> itself.
namespace velmora::test {

using nlohmann::json;

// Lets a server request wait until the test opens the gate (a server that stalls).
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    int entered = 0;
    void Wait();
    void Open();
    int Entered();
};

// A headless world whose game talks to a real velmora-server on 127.0.0.1 (a port the
// system picks) through the real web client. The server answers from a folder the test
// fills; the app's own package is the build's. Launch() starts a run of the app.
struct PromoWorld {
    MusicProbe probe;
    TestWorld world;
    std::filesystem::path folder;
    Gate gate;
    std::unique_ptr<server::GameServer> server;
    FakeServices fakes = MakeFakeServices();
    FakeSystem& device = *fakes.system;
    int quits = 0;

    explicit PromoWorld(WebLimits limits = {});
    ~PromoWorld();

    static WebLimits Quick();

    // --- the server's folder ---
    void Write(const std::string& file, const std::string& text);
    void Version(const std::string& ver);
    // A vector, not a json: a braced list of one entry would make the entry itself.
    void List(const std::vector<json>& entries);
    void Picture(const std::string& name, int motif = 0);
    std::string PictureUrl(const std::string& name) const;
    // The server's list exactly as the game receives it.
    std::string ServedList() const;

    static json Entry(const std::string& package, const std::string& name, int power, int native,
                      const std::string& icon = "no", const std::string& ss = "no");
    static std::string Own();

    // --- a run of the app ---
    void Launch();
    // The app is closed and started again: every object goes, the settings store stays.
    void Relaunch();
    // Steps frames until the check has ended and every picture download with it. The
    // network is real, so frames are spaced by a little real time; false if it never ends.
    bool RunUntilDone(int maxFrames = 4000);
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }

    // --- what the run prepared ---
    static ControllerServer& Server() { return *ControllerServer::Instance; }
    static int CountAG();
    static int CountNAV();
    static int CountMG();
    static const MGAppItemInfo& MG(int i) { return MGAssetsStorage::Instance->m_pStructItem.at(i); }
    static const AGAppItemInfo& AG(int i) { return AGAssetsStorage::Instance->m_pStructItem.at(i); }
    static const NAVAppItemInfo& NAV(int i) {
        return NAVAssetsStorage::Instance->m_pStructItem.at(i);
    }
};

// The same run of the app against the fake web client, for tests that decide the order in
// which answers arrive or must see every request the game makes.
struct FakePromoWorld {
    MusicProbe probe;
    TestWorld world;
    FakeServices fakes = MakeFakeServices();
    FakeWebClient& web = *fakes.web;
    FakeSystem& device = *fakes.system;
    int quits = 0;

    FakePromoWorld();
    ~FakePromoWorld();
    static std::string Url(const std::string& path) { return "https://games.test/api/" + path; }
    void Serve(const std::string& ver, const std::vector<json>& entries);
    static Picture Pixels(int w, int h, Rgba colour);
    void Launch();
    bool RunUntilDone(int maxFrames = 200);
    bool RunUntilChecked(int maxFrames = 200);
};

}  // namespace velmora::test
