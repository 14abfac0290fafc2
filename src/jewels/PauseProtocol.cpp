#include "jewels/PauseProtocol.h"

#include <algorithm>
#include <vector>

#include "board/LevelFlow.h"
#include "jewels/ClockTick.h"
#include "jewels/JewelPlay.h"
#include "jewels/SpawnController.h"

namespace velmora {

namespace {

struct Claim {
    Handle<Object> owner;
    int tag = 0;
    bool play = false;
    std::function<void()> back;
};

std::vector<Claim>& Claims() {
    static std::vector<Claim> claims;
    // An owner that is gone took its claim with it.
    std::erase_if(claims, [](const Claim& c) { return !c.owner; });
    return claims;
}

auto Find(std::vector<Claim>& claims, const Object* owner, int tag) {
    return std::find_if(claims.begin(), claims.end(),
                        [&](const Claim& c) { return c.owner.get() == owner && c.tag == tag; });
}

// Once the win has begun the clock stays stopped and the board stays closed: nothing that
// closes a panel may hand them back.
bool Won() {
    return LevelFlow::current && LevelFlow::current->IsWinning();
}

void HoldPlay() {
    JewelPlay* gc = JewelPlay::current;
    if (gc && gc->GameState == PLAYING) gc->GameState = PAUSE;
    if (gc) gc->DisbaleMoveJewel();
}

void HoldTheClock() {
    if (ClockTick::current) ClockTick::current->disableUpdateTick();
}

// What the claims left standing allow again.
void Settle() {
    auto& claims = Claims();
    const bool play =
        std::any_of(claims.begin(), claims.end(), [](const Claim& c) { return c.play; });
    JewelPlay* gc = JewelPlay::current;
    if (!play && gc && gc->GameState == PAUSE) {
        gc->GameState = PLAYING;
        if (!Won()) gc->EnableMoveJewel();
        if (!Won() && gc->drop) gc->drop->RefillGapsLeft();
    }
    if (!claims.empty() || Won()) return;
    if (ClockTick::current) ClockTick::current->enableUpdateTick();
    // The board opens only once the level start has opened it.
    if (gc && gc->m_bBoardReady && gc->GameState == PLAYING && gc->NoSelect)
        gc->NoSelect->SetActive(false);
}

}  // namespace

void PauseProtocol::Suspend(const Object* owner, std::function<void()> back, int tag) {
    if (!owner) return;
    auto& claims = Claims();
    auto it = Find(claims, owner, tag);
    if (it == claims.end()) {
        claims.push_back({Handle<Object>(const_cast<Object*>(owner)), tag, true, std::move(back)});
    } else {
        it->play = true;
        if (back) it->back = std::move(back);
    }
    // The panel that opens last is the one in front, whatever order the scene built them in.
    if (const auto* c = dynamic_cast<const Component*>(owner))
        if (GameObject* panel = c->owner()) panel->SetAsLastSibling();
    HoldPlay();
    HoldTheClock();
}

void PauseProtocol::HoldClock(const Object* owner, int tag) {
    if (!owner) return;
    auto& claims = Claims();
    if (Find(claims, owner, tag) == claims.end())
        claims.push_back({Handle<Object>(const_cast<Object*>(owner)), tag, false, {}});
    HoldTheClock();
}

void PauseProtocol::Release(const Object* owner, int tag) {
    auto& claims = Claims();
    auto it = Find(claims, owner, tag);
    if (it == claims.end()) return;
    claims.erase(it);
    Settle();
}

bool PauseProtocol::Holds(const Object* owner, int tag) {
    auto& claims = Claims();
    return Find(claims, owner, tag) != claims.end();
}

bool PauseProtocol::PlaySuspended() {
    auto& claims = Claims();
    return std::any_of(claims.begin(), claims.end(), [](const Claim& c) { return c.play; });
}

bool PauseProtocol::ClockHeld() {
    return !Claims().empty();
}

bool PauseProtocol::Back() {
    auto& claims = Claims();
    for (auto it = claims.rbegin(); it != claims.rend(); ++it)
        if (it->back) {
            // The action usually releases this very claim: run a copy.
            auto back = it->back;
            back();
            return true;
        }
    return false;
}

void PauseProtocol::Clear() {
    Claims().clear();
}

}  // namespace velmora
