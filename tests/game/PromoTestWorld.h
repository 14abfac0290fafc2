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
#include <nlohmann/json.hpp>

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

namespace velmora::test {

using nlohmann::json;

// Lets a server request wait until the test opens the gate (a server that stalls).
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    int entered = 0;
    void Wait() {
        std::unique_lock lock(mutex);
        ++entered;
        cv.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
    int Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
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

    explicit PromoWorld(WebLimits limits = {}) : folder(world.DataDir() / "server") {
        std::filesystem::create_directories(folder / "pictures");
        server = std::make_unique<server::GameServer>(folder);
        EXPECT_TRUE(server->Start("127.0.0.1", 0));
        PlatformSettings::Current().serverUrl = server->Base() + "/";
        fakes.services.web = std::make_unique<CurlWebClient>(limits);
        Services::Install(std::move(fakes.services));
        ServicesHooks::Get().Quit = [this] { ++quits; };
    }
    ~PromoWorld() {
        gate.Open();  // a held request must end before the server can stop
        Engine::Reset();
        ServicesHooks::Get().Restore();
        Services::Uninstall();
        PlatformSettings::Reset();
        server.reset();
    }

    static WebLimits Quick() {
        WebLimits l;
        l.connectTimeoutMs = 2000;
        l.totalTimeoutMs = 400;
        return l;
    }

    // --- the server's folder ---
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << text;
    }
    void Version(const std::string& ver) {
        Write("version.json", R"({"version":{"ver":)" + ver + "}}");
    }
    // A vector, not a json: a braced list of one entry would make the entry itself.
    void List(const std::vector<json>& entries) {
        json doc = json::object();
        doc["data"] = json::array();
        for (const json& e : entries) doc["data"].push_back(e);
        Write("listapp.json", doc.dump());
    }
    void Picture(const std::string& name, int motif = 0) {
        Write("pictures/" + name, server::EncodePng(server::PaintIcon(motif, 40.0f * motif)));
    }
    std::string PictureUrl(const std::string& name) const {
        return server->Base() + "/pictures/" + name;
    }
    // The server's list exactly as the game receives it.
    std::string ServedList() const {
        auto text = server::ReadFile(folder / "listapp.json");
        std::string out = text ? *text : "";
        for (auto at = out.find("{{base}}"); at != std::string::npos; at = out.find("{{base}}"))
            out.replace(at, 8, server->Base());
        return out;
    }

    static json Entry(const std::string& package, const std::string& name, int power, int native,
                      const std::string& icon = "no", const std::string& ss = "no") {
        return {{"package", package},
                {"name", name},
                {"description", name + " in one line"},
                {"icon_url", icon},
                {"ss_url", ss},
                {"ads_power", std::to_string(power)},
                {"ads_native", std::to_string(native)}};
    }
    static std::string Own() { return PlatformSettings::Current().packageId; }

    // --- a run of the app ---
    void Launch() {
        Engine::AwakeBatch batch;
        if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
        if (!SoundController::Sound) SoundController::Create();
        ControllerServer::Create();
    }
    // The app is closed and started again: every object goes, the settings store stays.
    void Relaunch() {
        Engine::Reset();
        Log::Clear();
        Launch();
    }
    // Steps frames until the check has ended and every picture download with it. The
    // network is real, so frames are spaced by a little real time; false if it never ends.
    bool RunUntilDone(int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            world.Step();
            auto* s = ControllerServer::Instance;
            if (s && s->CheckDone() && s->PendingPictures() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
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
    static int CountAG() {
        return AGAssetsStorage::Instance ? AGAssetsStorage::Instance->Count() : -1;
    }
    static int CountNAV() {
        return NAVAssetsStorage::Instance ? NAVAssetsStorage::Instance->Count() : -1;
    }
    static int CountMG() {
        return MGAssetsStorage::Instance ? MGAssetsStorage::Instance->Count() : -1;
    }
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

    FakePromoWorld() {
        PlatformSettings::Current().serverUrl = "https://games.test/api/";
        Services::Install(std::move(fakes.services));
        ServicesHooks::Get().Quit = [this] { ++quits; };
    }
    ~FakePromoWorld() {
        Engine::Reset();
        ServicesHooks::Get().Restore();
        Services::Uninstall();
        PlatformSettings::Reset();
    }
    static std::string Url(const std::string& path) { return "https://games.test/api/" + path; }
    void Serve(const std::string& ver, const std::vector<json>& entries) {
        web.SetText(Url("GetVersion.php"), R"({"version":{"ver":)" + ver + "}}");
        json doc = json::object();
        doc["data"] = json::array();
        for (const json& e : entries) doc["data"].push_back(e);
        web.SetText(Url("GetListApp.php"), doc.dump());
    }
    static Picture Pixels(int w, int h, Rgba colour) {
        Picture p;
        p.w = w;
        p.h = h;
        p.px.assign(std::size_t(w) * h, colour);
        return p;
    }
    void Launch() {
        Engine::AwakeBatch batch;
        if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
        if (!SoundController::Sound) SoundController::Create();
        ControllerServer::Create();
    }
    bool RunUntilDone(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            world.Step();
            auto* s = ControllerServer::Instance;
            if (s && s->CheckDone() && s->PendingPictures() == 0) return true;
        }
        return false;
    }
    bool RunUntilChecked(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            world.Step();
            if (ControllerServer::Instance && ControllerServer::Instance->CheckDone()) return true;
        }
        return false;
    }
};

}  // namespace velmora::test
