/*
 * Fills a PictureBank from one fixed, ordered table of groups, each pairing a list of picture
 * names with the function that paints them. The entry points differ in which groups they pick and
 * on which thread they run them, but a painter writes only to a list of its own, and the calling
 * thread then moves that list into the bank. This lets painters run on workers without the bank
 * needing a lock. Whether a group still needs painting is read from the bank each time, not
 * remembered here, and BackgroundPainter asks only once, when it is constructed.
 */
#include "art/Art.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "art/ArtNames.h"
#include "art/Painters.h"
#include "platform/core/Threads.h"

namespace velmora::art {

namespace {

namespace n = names;

struct Group {
    std::string_view name;
    // Each name here must really come out of paint. A listed name that never reaches the bank
    // keeps the group incomplete, so PaintNext would pick it on every call and the single-threaded
    // loop in PaintAll would not end.
    std::vector<std::string_view> pictures;  // what the painter produces, in order
    std::function<void(PictureList&)> paint;
};

template <size_t N>
std::vector<std::string_view> List(const std::string_view (&a)[N]) {
    // The braces pick vector's iterator-pair constructor, since a pointer to a string_view does
    // not convert to a string_view. N is deduced, so a name added to an array joins its group
    // without a change here.
    return {a, a + N};
}

std::vector<Group> BuildGroups() {
    std::vector<Group> g;
    // What the splash needs comes first: PaintEssentials paints exactly these.
    g.push_back({"splash", {n::kWhite, n::kLogo, n::kSplash}, [](PictureList& o) {
                     PaintWhite(o);
                     PaintSplash(o);
                 }});
    // One group per colour, so a missing jewel costs four pictures and not all 28: c = 2 covers
    // jewel_2 with its bomb, row and column forms. c is captured by value because the lambda is
    // called long after the loop has ended. The seven groups share one name, so only the index
    // tells them apart.
    for (int c = 0; c < n::kColours; ++c)
        g.push_back({"jewels",
                     {n::kJewel[c], n::kJewelBomb[c], n::kJewelRow[c], n::kJewelColumn[c]},
                     [c](PictureList& o) { PaintJewelSet(c, o); }});
    g.push_back(
        {"special jewels", {n::kJewelMagic, n::kJewelStar, n::kClockMark}, [](PictureList& o) {
             PaintMagicJewel(o);
             PaintCollectibleStar(o);
             PaintClockMark(o);
         }});
    {
        auto pics = List(n::kBoardSquare);
        auto sides = List(n::kBorder), corners = List(n::kCorner);
        pics.insert(pics.end(), sides.begin(), sides.end());
        pics.insert(pics.end(), corners.begin(), corners.end());
        g.push_back({"board", pics, [](PictureList& o) {
                         PaintBoardSquares(o);
                         PaintBorders(o);
                     }});
    }
    {
        auto pics = List(n::kCellLayer);
        auto icons = List(n::kMissionIcon);
        pics.insert(pics.end(), icons.begin(), icons.end());
        pics.push_back(n::kCellLock);
        pics.push_back(n::kCellIce);
        g.push_back({"cells", pics, [](PictureList& o) {
                         PaintCellLayers(o);
                         PaintObstacles(o);
                     }});
    }
    g.push_back({"marks", {n::kHintArrow, n::kSelection, n::kCheck}, PaintPlayMarks});
    {
        auto pics = List(n::kFxCrash);
        pics.push_back(n::kFxBurst);
        pics.push_back(n::kFxParticleStar);
        g.push_back({"crash effects", pics, PaintCrashEffects});
    }
    g.push_back(
        {"strike effects",
         {n::kFxBolt, n::kFxArrow, n::kFxBoom, n::kFxSpecialGlow, n::kFxStarGlow, n::kFxRedGlass},
         PaintStrikeEffects});
    g.push_back({"break effects",
                 {n::kFxIceCrash, n::kFxIceShard, n::kFxLockCrash, n::kFxLockPiece},
                 PaintBreakEffects});
    g.push_back({"bars",
                 {n::kEnergyBarFrame, n::kEnergyBarFill, n::kTimeBarFrame, n::kTimeBarFill,
                  n::kTimeBarWarning, n::kLoadingBarFrame, n::kLoadingBarFill, n::kHudPlate},
                 PaintBars});
    g.push_back({"buttons",
                 {n::kButtonGreen, n::kButtonGreenPressed, n::kButtonBlue, n::kButtonBluePressed,
                  n::kButtonOrange, n::kButtonOrangePressed},
                 PaintButtons});
    g.push_back({"round buttons", List(n::kRoundButtons), PaintRoundButtons});
    // The panels are painted each on its own: one given back is painted again alone.
    g.push_back({"panel", {n::kPanel}, PaintPanel});
    g.push_back({"popup", {n::kPopup}, PaintPopup});
    g.push_back({"panel pieces",
                 {n::kRibbon, n::kDotOn, n::kDotOff, n::kToggleOn, n::kToggleOff},
                 PaintPanelPieces});
    {
        auto pics = List(n::kMapLevel);
        pics.push_back(n::kMapMarker);
        pics.push_back(n::kMapHardBadge);
        auto badges = List(n::kStarBadge);
        pics.insert(pics.end(), badges.begin(), badges.end());
        pics.insert(pics.end(), {n::kStarSmallOn, n::kStarSmallOff, n::kStarBigOn, n::kStarBigOff});
        g.push_back({"map pieces", pics, PaintMapPieces});
    }
    g.push_back({"loading background", {n::kBgLoading}, PaintLoadingBackground});
    g.push_back({"home background", {n::kBgHome}, PaintHomeBackground});
    g.push_back({"map tile", {n::kBgMap}, PaintMapTile});
    for (int i = 0; i < n::kPlayBackgrounds; ++i)
        g.push_back({"play background", {n::kBgPlay[i]}, [i](PictureList& o) {
                         PaintPlayBackground(i, o);
                     }});
    return g;
}

const std::vector<Group>& Groups() {
    // Built on first use, which the language makes safe even when several threads arrive together.
    // The list never changes afterwards, so workers read it without a lock and PaintAgainTogether
    // can keep pointers to its elements.
    static const std::vector<Group> groups = BuildGroups();
    return groups;
}

// True only if each picture of the group is in the bank and still has its pixels; one absent or
// given back makes the whole group due again.
bool Complete(const PictureBank& bank, const Group& g) {
    for (auto name : g.pictures) {
        // Held, not Id: asked for a missing name, a bank with a source would paint it here,
        // on the caller's thread, before the caller could paint it where it meant to.
        int id = bank.Held(name);
        if (id < 0 || bank.Released(id)) return false;
    }
    return true;
}

void PaintInto(PictureBank& bank, const Group& g) {
    PictureList out;
    g.paint(out);
    // A group painted again for a picture given back replaces only what was given back: the
    // others' pixels stay where a caller may still be reading them.
    for (auto& p : out) {
        int id = bank.Held(p.name);
        if (id < 0 || bank.Released(id)) bank.Add(std::move(p));
    }
}

// Counts from the front of BuildGroups' list, so a group inserted before the splash would be
// painted in its place.
constexpr int kEssentialGroups = 1;

}  // namespace

void PaintEssentials(PictureBank& bank) {
    for (int i = 0; i < kEssentialGroups; ++i)
        if (!Complete(bank, Groups()[i])) PaintInto(bank, Groups()[i]);
}

// Searches from the start of the list on every call, so list order is priority: a picture given
// back in an early group is repainted before later groups get their first turn.
bool PaintNext(PictureBank& bank) {
    for (const auto& g : Groups())
        if (!Complete(bank, g)) {
            PaintInto(bank, g);
            return true;
        }
    return false;
}

void PaintAll(PictureBank& bank, int threads) {
    if (threads <= 1 || !kHasThreads) {
        while (PaintNext(bank)) {
        }
        return;
    }
    std::vector<int> todo;
    for (int i = 0; i < GroupCount(); ++i)
        if (!Complete(bank, Groups()[i])) todo.push_back(i);
    // the slowest groups (the big backgrounds) come last in the list: start them first
    std::reverse(todo.begin(), todo.end());
    std::vector<PictureList> done(todo.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    int n = std::min<int>(threads, static_cast<int>(todo.size()));
    for (int t = 0; t < n; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, so a thread that
            // finishes early takes the next group and no two write the same slot.
            for (size_t k = next++; k < todo.size(); k = next++) Groups()[todo[k]].paint(done[k]);
        });
    for (auto& w : workers) w.join();
    // add in painting order so picture ids do not depend on thread timing
    for (size_t k = todo.size(); k-- > 0;)
        for (auto& p : done[k]) bank.Add(std::move(p));
}

struct BackgroundPainter::State {
    std::mutex lock;
    std::condition_variable finished;
    std::vector<int> todo;
    std::vector<PictureList> ready;  // painted, not yet collected
    size_t painted = 0;
    std::atomic<bool> stop{false};
    std::thread worker;

    // Without threads each Collect paints the next group itself.
    void PaintNextInline() {
        if (painted == todo.size()) return;
        PictureList out;
        Groups()[todo[painted]].paint(out);
        ready.push_back(std::move(out));
        ++painted;
    }
};

BackgroundPainter::BackgroundPainter(const PictureBank& bank) : state_(new State) {
    for (int i = 0; i < GroupCount(); ++i)
        if (!Complete(bank, Groups()[i])) state_->todo.push_back(i);
    StartWorker();
}

BackgroundPainter::BackgroundPainter(const PictureBank& bank,
                                     const std::vector<std::string_view>& pictures)
    : state_(new State) {
    for (int i = 0; i < GroupCount(); ++i) {
        const Group& g = Groups()[i];
        bool wanted = std::any_of(pictures.begin(), pictures.end(), [&](std::string_view name) {
            return std::find(g.pictures.begin(), g.pictures.end(), name) != g.pictures.end();
        });
        if (wanted && !Complete(bank, g)) state_->todo.push_back(i);
    }
    StartWorker();
}

void BackgroundPainter::StartWorker() {
    if constexpr (!kHasThreads) return;
    if (state_->todo.empty()) return;
    State* st = state_;
    st->worker = std::thread([st] {
        for (int g : st->todo) {
            if (st->stop) break;
            PictureList out;
            // Painted before the lock is taken, so a Collect in the middle of a frame waits at
            // most for a list to be moved, not for a picture.
            Groups()[g].paint(out);
            std::lock_guard<std::mutex> hold(st->lock);
            st->ready.push_back(std::move(out));
            ++st->painted;
            st->finished.notify_all();
        }
    });
}

BackgroundPainter::~BackgroundPainter() {
    state_->stop = true;
    // The worker uses the State through a raw pointer, so it must have ended before the delete.
    // Pictures painted but not collected are dropped.
    if (state_->worker.joinable()) state_->worker.join();
    delete state_;
}

bool BackgroundPainter::Collect(PictureBank& bank) {
    if constexpr (!kHasThreads) state_->PaintNextInline();
    std::vector<PictureList> ready;
    bool all;
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        ready.swap(state_->ready);
        // Read under the same lock as the swap. Read later, it could count a group that finished
        // in between and report true while that group's pictures were still waiting in ready.
        all = state_->painted == state_->todo.size();
    }
    for (auto& list : ready)
        for (auto& p : list) bank.Add(std::move(p));
    return all;
}

void BackgroundPainter::Finish(PictureBank& bank) {
    if constexpr (!kHasThreads) {
        while (state_->painted < state_->todo.size()) state_->PaintNextInline();
    } else {
        std::unique_lock<std::mutex> hold(state_->lock);
        // The condition is tested before sleeping, so a worker that finished earlier is not
        // missed. The lock is released at the end of this block, as it must be: Collect takes the
        // same mutex again.
        state_->finished.wait(hold, [this] { return state_->painted == state_->todo.size(); });
    }
    Collect(bank);
}

// The whole group is painted even for one name, and true means a group paints that name, including
// when nothing had to be done.
bool PaintPicture(PictureBank& bank, std::string_view name) {
    for (const auto& g : Groups())
        for (auto p : g.pictures)
            if (p == name) {
                if (!Complete(bank, g)) PaintInto(bank, g);
                return true;
            }
    return false;
}

void PaintAgainTogether(PictureBank& bank, const std::vector<std::string_view>& pictures) {
    std::vector<const Group*> todo;
    for (const auto& g : Groups()) {
        bool again = std::any_of(pictures.begin(), pictures.end(), [&](std::string_view name) {
            int id = bank.Held(name);
            // Names the bank has never held are passed over here; only given-back pictures bring
            // their group in.
            return id >= 0 && bank.Released(id) &&
                   std::find(g.pictures.begin(), g.pictures.end(), name) != g.pictures.end();
        });
        if (again) todo.push_back(&g);
    }
    std::vector<PictureList> done(todo.size());
    std::vector<std::thread> workers;
    if constexpr (kHasThreads)
        for (size_t k = 1; k < todo.size(); ++k)
            workers.emplace_back([&done, &todo, k] { todo[k]->paint(done[k]); });
    // The calling thread paints the first group itself, so three groups need two extra threads.
    // Without threads it paints them all, one after the other.
    for (size_t k = 0; k < todo.size(); ++k)
        if (k == 0 || !kHasThreads) todo[k]->paint(done[k]);
    for (auto& w : workers) w.join();
    for (auto& list : done)
        for (auto& p : list) {
            int id = bank.Held(p.name);
            if (id < 0 || bank.Released(id)) bank.Add(std::move(p));
        }
}

bool Paints(std::string_view name) {
    for (const auto& g : Groups())
        for (auto p : g.pictures)
            if (p == name) return true;
    return false;
}

std::vector<std::string_view> AllPictureNames() {
    std::vector<std::string_view> all;
    for (const auto& g : Groups()) all.insert(all.end(), g.pictures.begin(), g.pictures.end());
    return all;
}

int GroupCount() {
    return static_cast<int>(Groups().size());
}

std::string_view GroupName(int group) {
    return group >= 0 && group < GroupCount() ? Groups()[group].name : std::string_view{};
}

std::vector<Picture> PaintGroup(int group) {
    PictureList out;
    // An index outside the list gives an empty result, as GroupName gives an empty name.
    if (group >= 0 && group < GroupCount()) Groups()[group].paint(out);
    return out;
}

}  // namespace velmora::art
