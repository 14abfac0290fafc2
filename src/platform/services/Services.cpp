/*
 * Holds the one installed set of services and passes frame time, taps and drawing on to its
 * overlay layer. Install and Uninstall empty the slot before the old set's destructors run, so a
 * service must not call Get while being destroyed: it would find nothing and install the fakes.
 * References from Get last only until the next Install or Uninstall.
 */
#include "platform/services/Services.h"

#include "platform/core/Log.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeNotifications.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FakeReview.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/FakeVideoNetwork.h"
#include "platform/services/FakeWebClient.h"

namespace velmora {
namespace {

std::unique_ptr<Services>& Slot() {
    static std::unique_ptr<Services> slot;
    return slot;
}

}  // namespace

Services& Services::Get() {
    if (!Slot()) {
        Log::Line("Services: none installed, using the fakes");
        // Only the set itself is kept; the typed pointers go with the temporary.
        Install(MakeFakeServices().services);
    }
    return *Slot();
}

void Services::Install(Services services) {
    // Assigning alone would put the new set in the slot before the old one is destroyed.
    Slot().reset();
    Slot() = std::make_unique<Services>(std::move(services));
}

void Services::Uninstall() {
    Slot().reset();
}

bool Services::Installed() {
    return static_cast<bool>(Slot());
}

void Services::Update(float unscaledDt) {
    // A default-built set has no overlay layer, hence the check here and in OnTap and Cards.
    if (overlays) overlays->Update(unscaledDt);
}

bool Services::OnTap(float x, float y) {
    return overlays && overlays->OnTap(x, y);
}

std::vector<OverlayCard> Services::Cards() const {
    return overlays ? overlays->Cards() : std::vector<OverlayCard>{};
}

FakeServices MakeFakeServices() {
    FakeServices f;
    Services& s = f.services;
    s.overlays = std::make_unique<OverlayLayer>();
    auto web = std::make_unique<FakeWebClient>();
    auto system = std::make_unique<FakeSystem>();
    auto ads = std::make_unique<FakeAdNetwork>();
    auto video = std::make_unique<FakeVideoNetwork>();
    auto remote = std::make_unique<FakeRemoteConfig>();
    auto analytics = std::make_unique<FakeAnalytics>();
    auto review = std::make_unique<FakeReview>();
    auto notifications = std::make_unique<FakeNotifications>();
    // Taken before the moves below, which leave the local pointers null. The objects stay where
    // they are on the heap, so these pointers hold while the set is moved into the slot, until it
    // is destroyed.
    f.web = web.get();
    f.system = system.get();
    f.ads = ads.get();
    f.video = video.get();
    f.remoteConfig = remote.get();
    f.analytics = analytics.get();
    f.review = review.get();
    f.notifications = notifications.get();
    s.web = std::move(web);
    s.system = std::move(system);
    s.ads = std::move(ads);
    s.video = std::move(video);
    s.remoteConfig = std::move(remote);
    s.analytics = std::move(analytics);
    s.review = std::move(review);
    s.notifications = std::move(notifications);
    return f;
}

}  // namespace velmora
