/*
 * Sets up a headless engine with fake services and an in-memory store, then runs the promo
 * start-up until it settles. The constructor replaces global state and the destructor puts it
 * back, so only one world should live at a time.
 */
#include "PromoFuzzWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/Headless.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "progress/Configure.h"
#include "progress/ServicesHooks.h"
#include "promo/ControllerServer.h"

namespace velmora::fuzz {

PromoFuzzWorld::PromoFuzzWorld() {
    Engine::Reset();
    Random::Seed(1);
    SettingsStore::Install(SettingsStore::Open(":memory:"));
    Headless::Init();
    PlatformSettings::Current().serverUrl = kBase;
    FakeServices fakes = MakeFakeServices();
    // Kept as members so the fakes stay reachable once Services takes over the set.
    web = fakes.web;
    device = fakes.system;
    Services::Install(std::move(fakes.services));
    ServicesHooks::Get().Quit = [] {};
}

PromoFuzzWorld::~PromoFuzzWorld() {
    Engine::Reset();
    ServicesHooks::Get().Restore();
    Services::Uninstall();
    PlatformSettings::Reset();
    SettingsStore::Install(SettingsStore::Open(":memory:"));
}

bool PromoFuzzWorld::LaunchAndRun(int maxFrames) {
    {
        // The inner scope ends the batch before the first Step.
        Engine::AwakeBatch batch;
        if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
        ControllerServer::Create();
    }
    for (int i = 0; i < maxFrames; ++i) {
        Headless::Step();
        auto* s = ControllerServer::Instance;
        // Instance is read anew after each step and may be null; running out of frames returns
        // false.
        if (s && s->CheckDone() && s->PendingPictures() == 0) return true;
    }
    return false;
}

}  // namespace velmora::fuzz
