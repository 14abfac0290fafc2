#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeNotifications.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FakeReview.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/FakeVideoNetwork.h"
#include "platform/services/Services.h"
#include "play/PLayerInfo.h"
#include "progress/Configure.h"
#include "services/AdmobManager.h"
#include "support/TestWorld.h"

namespace velmora::test {

// A headless world with the fake ad networks, remote configuration and analytics wired
// into the facades, the app tunables, and the ad object. Nothing has run yet: Start()
// steps the first frame (the ad object's start), Pump() lets posted service events in.
struct AdsWorld {
    TestWorld world;
    FakeServices fakes = MakeFakeServices();
    FakeAdNetwork& ads = *fakes.ads;
    FakeVideoNetwork& video = *fakes.video;
    FakeRemoteConfig& remote = *fakes.remoteConfig;
    FakeAnalytics& analytics = *fakes.analytics;
    FakeReview& review = *fakes.review;
    FakeSystem& device = *fakes.system;
    FakeNotifications& notes = *fakes.notifications;

    AdsWorld() {
        fakes.system->deviceModel = "TestPhone 7";
        Services::Install(std::move(fakes.services));
        PLayerInfo::MapPlayer.reset();
        PLayerInfo::MODE = 1;
        Engine::AwakeBatch batch;
        auto* config = GameObject::Create("Configure");
        config->AddComponent<Configure>();
        AdmobManager::Create();
    }
    ~AdsWorld() {
        Engine::Reset();  // the ad object goes before the services it holds on to
        Services::Uninstall();
        PLayerInfo::MapPlayer.reset();
    }

    AdmobManager& Admob() const { return *AdmobManager::Instance; }
    Configure& Config() const { return *Configure::instance; }

    void SetLevel(int level) {
        auto record = std::make_shared<Player>();
        record->Level = level;
        record->Name = std::to_string(level);
        PLayerInfo::MapPlayer = record;
    }
    // The first frame: the ad object starts and asks for its ads.
    void Start() { world.Step(); }
    // Runs the events the fakes have posted (each frame pumps the main thread first).
    void Pump(int frames = 1) { world.Step(frames); }
};

}  // namespace velmora::test
