/*
 * Runs the game without a window, driven by script commands or by direct calls. Run hands the
 * commands one by one to Execute, which calls the matching method; those that need game time go
 * through Step, which advances the engine, counts the frame and reloads the rewarded video.
 * Commands that act on the game then report themselves to the recorder, if one is set, with the
 * frames they spanned. Reading methods look straight at the game's globals and advance no frame.
 * Because those globals belong to the process, the constructor sets them to a known start and the
 * destructor puts them back.
 */
#include "velmora-sim/Simulator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "art/Art.h"
#include "art/Sounds.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextResources.h"
#include "platform/core/Time.h"
#include "platform/headless/Headless.h"
#include "platform/input/Input.h"
#include "platform/render/Picture.h"
#include "platform/render/Ui.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeVideoNetwork.h"
#include "platform/services/Services.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "scenes/Scenes.h"
#include "services/AdmobManager.h"
#include "velmora-sim/LiveBoard.h"
#include "velmora-sim/ReplayRecorder.h"

namespace velmora::sim {

namespace {

// The level start opens the board after 1.5 s; the scene's first frames build it.
constexpr double kLevelStartLimit = 3.0;

// Nothing is drawn or heard headless: one pixel per picture and a silent clip per sound
// spare the art's painting and synthesis, which would cost far more than the game itself.
void PlaceholderArt() {
    // Names already in a bank keep their entry, so calling this again adds no duplicates.
    for (std::string_view name : art::AllPictureNames())
        if (PictureBank::Get().Id(name) < 0) {
            Picture p;
            p.name = std::string(name);
            p.w = p.h = 1;
            // The pixel count has to match w times h, here 1.
            p.px = {MakeRgba(255, 255, 255)};
            PictureBank::Get().Add(std::move(p));
        }
    for (std::string_view name : art::AllSoundNames())
        if (SoundBank::Get().Id(name) < 0) {
            SoundClip c;
            c.name = std::string(name);
            c.samples.assign(2 * SoundClip::kChannels, 0);
            SoundBank::Get().Add(std::move(c));
        }
}

// The buttons `press` knows: the panel they sit in (empty: any panel) and the object's name.
struct ButtonPlace {
    std::string_view press;
    std::string_view panel;
    std::string_view object;
};
// A name that has no row here is never found, and Press then reports it like a button that is not
// shown. Restart and home leave the panel empty, so one name reaches the button in whichever panel
// is showing it.
constexpr ButtonPlace kButtons[] = {
    {"pause", "Hud", "Pause"},
    {"resume", "PauseUI", "Resume"},
    {"hint", "Hud", "Hint"},
    {"restart", "", "Restart"},
    {"home", "", "Home"},
    {"next", "WinUI", "Next"},
    {"revive", "ReviveMenuUI", "Revive"},
    {"revive_no", "ReviveMenuUI", "No"},
    {"revive_close", "ReviveMenuUI", "Close"},
    {"help_next", "HelpUI", "Next"},
    {"help_close", "HelpUI", "Close"},
    {"hint_yes", "RequestHintTable", "BtnYes"},
    {"hint_no", "RequestHintTable", "BtnNo"},
    {"hint_close", "RequestHintTable", "BtnClose"},
    {"hint_ok", "RequestHintTable", "BtnOk"},
    {"rate_yes", "RatePopup", "Yes"},
    {"rate_close", "RatePopup", "Close"},
    {"tips_ok", "Tips", "Ok"},
    {"music", "PauseUI", "Music"},
    {"sound", "PauseUI", "Sound"},
    {"usehint", "PauseUI", "UseHint"},
};

// Walks up from the parent at any depth; the object's own name does not count.
bool HasAncestor(const GameObject* o, std::string_view name) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->name == name) return true;
    return false;
}

// Searches depth first and returns the first match in child order. An inactive or dying object
// ends the search of its whole subtree. A matching object whose button is missing, disabled or not
// interactable does not end it: its children are still tried.
UiButton* FindShown(const GameObject* o, const ButtonPlace& place) {
    if (!o->activeInHierarchy() || o->IsDestroying()) return nullptr;
    if (o->name == place.object && (place.panel.empty() || HasAncestor(o, place.panel)))
        if (UiButton* b = o->Get<UiButton>(); b && b->enabled && b->interactable) return b;
    for (const auto& c : o->children())
        if (UiButton* b = FindShown(c.get(), place)) return b;
    return nullptr;
}

// Rows are tried in table order and each row against all roots, so a name could have several rows
// and the first shown button would win.
UiButton* FindButton(const std::string& press) {
    for (const ButtonPlace& place : kButtons) {
        if (place.press != press) continue;
        for (const auto& root : Engine::Get().Roots())
            if (UiButton* b = FindShown(root.get(), place)) return b;
    }
    return nullptr;
}

// What a press waits for: the engine's input phase of the next frame, where the window's
// button clicks also land.
std::vector<Handle<UiButton>> g_pendingClicks;

}  // namespace

Simulator::Simulator(std::ostream& out, std::uint64_t seed) : out_(out) {
    Engine::Reset();
    Log::SetEcho(false);
    Log::Clear();
    Random::Seed(seed);
    TextResources::ClearOverrides();
    // The store starts empty and leaves nothing behind, so a run does not depend on scores or
    // settings from an earlier one.
    SettingsStore::Install(SettingsStore::Open(":memory:"));
    // The two pointers are copied out before the services are moved into the installer, so that
    // SetVideo and ArmVideo can still steer the fakes. They are not owned here.
    FakeServices fakes = MakeFakeServices();
    ads_ = fakes.ads;
    videoNet_ = fakes.video;
    // Loads never end by themselves: the rewarded video is what `video` says, and nothing
    // else the ads do reaches the rules.
    ads_->autoLoad = false;
    Services::Install(std::move(fakes.services));
    Headless::Init();
    PlaceholderArt();
    RegisterAllScenes();
    DataLoader::MyData = PlayerUtils().Load();
    DataLoader::mappos.clear();
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = 1;
    PLayerInfo::m_iWinCount = 0;
    g_pendingClicks.clear();
    Engine::Get().AddInputHook([] {
        // The list is taken over and emptied before the clicks run, so each press is delivered
        // once, and one queued during a click waits for the next pass without disturbing this
        // loop. A handle whose button is gone by now is skipped.
        auto clicks = std::move(g_pendingClicks);
        g_pendingClicks.clear();
        for (auto& b : clicks)
            if (b) b->Click();
    });
    // Needs the two network pointers set above. No recorder can be attached yet, so this first
    // setting enters no recording.
    SetVideo(SimCommand::Video::None);
}

Simulator::~Simulator() {
    Engine::Reset();  // the ad object goes before the services it holds on to
    Services::Uninstall();
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = 1;
    PLayerInfo::m_iWinCount = 0;
    DataLoader::MyData.clear();
    TextResources::ClearOverrides();
    SettingsStore::Install(nullptr);
    g_pendingClicks.clear();
    Time::timeScale = 1;
}

// --- running scripts ---------------------------------------------------------------------

int Simulator::Run(const SimScript& script) {
    for (const SimCommand& c : script.commands)
        if (!Execute(c)) return kExitFailed;
    return kExitOk;
}

bool Simulator::Fail(const SimCommand& c, std::string message) {
    error_ = "line " + std::to_string(c.line) + ": " + message;
    return false;
}

// Fails only for a board, drag or tap without a level, a press of a button that is not shown, and
// an expectation that is not met. The other commands always count as carried out.
bool Simulator::Execute(const SimCommand& c) {
    using Op = SimCommand::Op;
    switch (c.op) {
        case Op::Seed:
            Seed(c.seed);
            break;
        case Op::Arcade:
            StartArcade(c.number);
            break;
        case Op::Classic:
            StartClassic(c.number);
            break;
        case Op::MapCodes:
            SetMapCodes(c.ints);
            break;
        case Op::Board:
            if (!Layout(c.board))
                return Fail(c, "board needs a level in play (arcade N or classic N first)");
            break;
        case Op::Frames:
            Frames(c.number);
            break;
        case Op::Wait:
            Wait(c.seconds);
            break;
        case Op::Settle:
            // The result is dropped: a board still moving at the time limit does not stop the
            // script.
            Settle();
            break;
        case Op::Drag:
            // Drag and Tap return nothing and turn cells into positions on the live board, so the
            // check has to come first. Direct callers must make it themselves.
            if (!live::HasBoard()) return Fail(c, "drag needs a level in play");
            // Relies on ints holding exactly the four numbers of the command; a SimCommand built
            // by hand must fill them too.
            Drag(c.ints[0], c.ints[1], c.ints[2], c.ints[3]);
            break;
        case Op::Tap:
            if (!live::HasBoard()) return Fail(c, "tap needs a level in play");
            Tap(c.ints[0], c.ints[1]);
            break;
        case Op::Back:
            Back();
            break;
        case Op::Press:
            if (!Press(c.name)) return Fail(c, "the button '" + c.name + "' is not shown now");
            break;
        case Op::Video:
            SetVideo(c.video);
            break;
        case Op::Print:
            switch (c.what) {
                case SimCommand::What::Board:
                    out_ << BoardText();
                    break;
                case SimCommand::What::Cells:
                    out_ << CellsText();
                    break;
                case SimCommand::What::State:
                    out_ << StateJson() << "\n";
                    break;
                case SimCommand::What::Log:
                    out_ << TakeLog();
                    break;
            }
            // Puts the printed text out before the next command runs.
            out_.flush();
            break;
        case Op::ExpectBoard:
        case Op::ExpectCells:
        case Op::ExpectState:
            if (!Expect(c)) return false;
            break;
    }
    return true;
}

// Compares with the game as it stands and steps no frame, so a script has to settle or wait first
// if the board is still moving.
bool Simulator::Expect(const SimCommand& c) {
    using Op = SimCommand::Op;
    if (c.op == Op::ExpectBoard) {
        const BoardLayout now = Board();
        if (now == c.board) return true;
        return Fail(c, "the board differs; expected\n" + FormatBoard(c.board) + "found\n" +
                           FormatBoard(now));
    }
    if (c.op == Op::ExpectCells) {
        const auto now = Cells();
        // Cells() counts from the bottom row, so the rows are flipped. With nine rows of seven,
        // the third code of the top row is ints[2] and goes to want[(9 - 1 - 0) * 7 + 2] =
        // want[58]; ints[58], in the bottom row, goes to want[2].
        std::array<int, 63> want{};
        // The rows were written top row first.
        for (int r = 0; r < BoardLayout::kRows; ++r)
            for (int x = 0; x < BoardLayout::kColumns; ++x)
                want[size_t((BoardLayout::kRows - 1 - r) * BoardLayout::kColumns + x)] =
                    c.ints[size_t(r * BoardLayout::kColumns + x)];
        if (now == want) return true;
        return Fail(c, "the cells differ; expected\n" + live::FormatCellCodes(want) + "found\n" +
                           live::FormatCellCodes(now));
    }
    // The expectation must be a JSON object, since keys exist only there.
    const auto want = nlohmann::json::parse(c.name, nullptr, false);
    const std::string nowText = StateJson();
    // The state is read back from its own printed text, so both sides have been through the same
    // number format. Values must then be equal with no tolerance, GameTime included.
    const auto now = nlohmann::json::parse(nowText, nullptr, false);
    // Only the keys the expectation names are compared, so a recording stays valid when the
    // state print learns a new field.
    for (auto it = want.begin(); it != want.end(); ++it)
        if (!now.contains(it.key()) || now[it.key()] != it.value())
            return Fail(
                c, "the state differs at \"" + it.key() + "\"; expected " + it.value().dump() +
                       ", found " +
                       (now.contains(it.key()) ? now[it.key()].dump() : std::string("nothing")));
    return true;
}

// --- the commands -------------------------------------------------------------------------

void Simulator::Step(int frames) {
    // Frames run one at a time so the video can be reloaded after each of them. A count of zero or
    // less does nothing.
    for (int i = 0; i < frames; ++i) {
        Headless::Step(1);
        ++frames_;
        ArmVideo();
    }
}

// Called after the command has done its work, so frames_ is already its end. A drag begun at frame
// 100 is recorded as 100 to 103, while a command that steps no frame has equal begin and end.
// Without a recorder, fill is not called at all.
void Simulator::Recorded(SimCommand::Op op, std::int64_t begin,
                         const std::function<void(SimCommand&)>& fill) {
    if (!recorder_) return;
    SimCommand c;
    c.op = op;
    fill(c);
    recorder_->Record(c, begin, frames_);
}

void Simulator::Seed(std::uint64_t seed) {
    Random::Seed(seed);
    Recorded(SimCommand::Op::Seed, frames_, [&](SimCommand& c) { c.seed = seed; });
}

// The codes wait for the next level start, and a second call before it replaces the first.
// StartLevel indexes them without a check, so a list that is not empty must hold all 63.
void Simulator::SetMapCodes(const std::vector<int>& codes) {
    pendingCodes_ = codes;
    Recorded(SimCommand::Op::MapCodes, frames_, [&](SimCommand& c) { c.ints = codes; });
}

// Mode 1 is arcade and 0 is classic, the values StartLevel stores in PLayerInfo::MODE.
void Simulator::StartArcade(int level) {
    StartLevel(1, level);
}
void Simulator::StartClassic(int level) {
    StartLevel(0, level);
}

// Map text, mode and player record are all put in place before the scene loads, so that it finds
// them while it builds.
void Simulator::StartLevel(int mode, int level) {
    const std::int64_t begin = frames_;
    if (!pendingCodes_.empty()) {
        std::string text;
        for (int r = 0; r < BoardLayout::kRows; ++r) {
            // Writes the codes as map text: commas between columns, one line per row, in the order
            // given and without the flip that Expect makes.
            for (int x = 0; x < BoardLayout::kColumns; ++x)
                text += (x ? "," : "") +
                        std::to_string(pendingCodes_[size_t(r * BoardLayout::kColumns + x)]);
            text += "\n";
        }
        // Classic has one map for all levels, arcade one per level. Emptying the pending codes
        // does not withdraw the override, so starting that level again in the same Simulator still
        // uses them.
        TextResources::Override(mode == 1 ? "Maps/" + std::to_string(level) : "Maps/classic", text);
        pendingCodes_.clear();
    }
    // A scale left over from the previous level would change how much game time the frames below
    // produce.
    Time::timeScale = 1;
    PLayerInfo::MODE = std::uint8_t(mode);
    if (mode == 1) {
        PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(level);
    } else {
        // Classic gets a fresh record with the stored high score, or 0 when none is stored.
        auto record = std::make_shared<Player>();
        record->Level = level;
        record->HightScore = SettingsStore::Get().GetInt(PLayerInfo::KEY_CLASSIC_HISCORE, 0);
        PLayerInfo::MapPlayer = record;
    }
    Engine::Get().LoadSceneNow("PlayScene");
    // Until the level start hides the touch blocker: from then on the board takes touches.
    const int limit = int(kLevelStartLimit * 60);
    // At most 3.0 * 60 = 180 frames. The controller is looked up anew each time, as it may not
    // exist in the first ones. Reaching the limit is not reported as a failure.
    for (int i = 0; i < limit; ++i) {
        Step();
        const GameController* gc = GameController::action;
        if (gc && gc->NoSelect && !gc->NoSelect->activeSelf()) break;
    }
    // Only the level number is stored here; map codes were recorded by SetMapCodes before it.
    Recorded(mode == 1 ? SimCommand::Op::Arcade : SimCommand::Op::Classic, begin,
             [&](SimCommand& c) { c.number = level; });
}

bool Simulator::Layout(const BoardLayout& board) {
    // Checked before anything changes, so a refused layout leaves the game alone and is not
    // recorded.
    if (!live::HasBoard() || !GameController::action) return false;
    live::Layout(board);
    Recorded(SimCommand::Op::Board, frames_, [&](SimCommand& c) { c.board = board; });
    return true;
}

// Frames, Wait and Settle are not recorded as commands. The time they take shows in the recording
// as the gap before the next command's begin frame.
void Simulator::Frames(int n) {
    Step(n);
}

void Simulator::Wait(double seconds) {
    // Rounds up to whole frames: 0.06 s is 3.6 frames and runs 4. The small subtraction keeps a
    // product that lands a hair above a whole number from costing an extra frame.
    const double frames = std::ceil(seconds * 60.0 - 1e-6);
    Step(frames > 0 ? int(frames) : 0);
}

bool Simulator::BoardQuiet() {
    const GameController* gc = GameController::action;
    const JewelSpawner* sp = JewelSpawner::spawn;
    // Without a level there is nothing to wait for, so Settle returns at once.
    if (!gc || !sp) return true;
    if (sp->m_bIsRespawning || sp->CheckIsJewelsMoving()) return false;
    const SpawnController* drop = gc->drop;
    const NoMoreMoveController* nomove = drop ? drop->scriptNoMoreMoveC : nullptr;
    // An enabled component counts as pending work here, even when none of its sequences is
    // running. Parts that do not exist are passed over.
    if (drop && (drop->enabled || drop->RunningSequences())) return false;
    if (nomove && (nomove->enabled || nomove->RunningSequences())) return false;
    if (gc->RunningSequences() || sp->RunningSequences()) return false;
    if (GribManager::cell && GribManager::cell->RunningSequences()) return false;
    // Jewels run sequences of their own, which the checks on the managers do not cover.
    if (sp->JewelParent)
        for (const auto& child : sp->JewelParent->children())
            if (const JewelObj* j = child->Get<JewelObj>(); j && j->RunningSequences())
                return false;
    return true;
}

bool Simulator::Settle(double limit) {
    // The default of 30 s gives 1800 frames. The check comes before each step, so a quiet board
    // costs no frame, and the last line judges the board after the final step.
    const int frames = int(limit * 60);
    for (int i = 0; i < frames; ++i) {
        if (BoardQuiet()) return true;
        Step();
    }
    return BoardQuiet();
}

// A drag and a tap take three frames each, one per step of the finger: down, over the other
// cell (or held), up. The swap starts in the second frame of a drag.
void Simulator::Drag(int x1, int y1, int x2, int y2) {
    const std::int64_t begin = frames_;
    Headless::Press(live::CellWorld(x1, y1));
    Step();
    Headless::Move(live::CellWorld(x2, y2));
    Step();
    Headless::Release(live::CellWorld(x2, y2));
    Step();
    Recorded(SimCommand::Op::Drag, begin, [&](SimCommand& c) { c.ints = {x1, y1, x2, y2}; });
}

void Simulator::Tap(int x, int y) {
    const std::int64_t begin = frames_;
    // Worked out once, so the finger goes down and up at the same point.
    const Vec2 at = live::CellWorld(x, y);
    Headless::Press(at);
    Step();
    Step();
    Headless::Release(at);
    Step();
    Recorded(SimCommand::Op::Tap, begin, [&](SimCommand& c) { c.ints = {x, y}; });
}

void Simulator::Back() {
    const std::int64_t begin = frames_;
    // The key is only queued; the step after it lets the game handle it.
    Input::PushKey(Key::Back);
    Step();
    Recorded(SimCommand::Op::Back, begin, [](SimCommand&) {});
}

bool Simulator::ButtonShown(const std::string& name) {
    return FindButton(name) != nullptr;
}

bool Simulator::Press(const std::string& name) {
    UiButton* b = FindButton(name);
    if (!b) return false;
    const std::int64_t begin = frames_;
    // The click is queued and runs inside the Step below, in the hook set by the constructor. It
    // may destroy the button, so b must not be used after that step.
    g_pendingClicks.push_back(Handle<UiButton>(b));
    Step();
    Recorded(SimCommand::Op::Press, begin, [&](SimCommand& c) { c.name = name; });
    return true;
}

void Simulator::SetVideo(SimCommand::Video v) {
    video_ = v;
    // The primary network carries the outcome; the second network has nothing to show, so a
    // missing video is missing everywhere.
    if (videoNet_) videoNet_->SetReady(AdmobManager::kVideoPlacement, false);
    // Watch and skip both load a video and differ only in how showing it ends. None loads nothing,
    // so the outcome set for it does not come into play.
    if (!ads_) return;
    ads_->rewardedOutcome = v == SimCommand::Video::Watch ? FakeAdNetwork::ShowOutcome::Watched
                                                          : FakeAdNetwork::ShowOutcome::Closed;
    ads_->SetRewardedLoaded(v != SimCommand::Video::None);
    Recorded(SimCommand::Op::Video, frames_, [&](SimCommand& c) { c.video = v; });
}

void Simulator::ArmVideo() {
    // Each show uses its video up; the next one is there at once while the mode says so.
    if (ads_ && video_ != SimCommand::Video::None && !ads_->IsRewardedLoaded())
        ads_->SetRewardedLoaded(true);
}

// --- reading --------------------------------------------------------------------------------

BoardLayout Simulator::Board() const {
    return live::ReadJewels();
}
std::array<int, 63> Simulator::Cells() const {
    return live::ReadCellCodes();
}
std::string Simulator::BoardText() const {
    return FormatBoard(Board());
}
std::string Simulator::CellsText() const {
    return live::FormatCellCodes(Cells());
}

// Each key is always written, with null when the object that owns it does not exist, so an
// expectation can also ask for null. Keys keep the order they are added in, which makes equal
// states print equal text.
std::string Simulator::StateJson() const {
    nlohmann::ordered_json j;
    const GameController* gc = GameController::action;
    const Timer* t = Timer::timer;
    const EffectSpawner* fx = EffectSpawner::effect;
    const Supporter* sp = Supporter::sp;
    // The value is evaluated before the call, whatever `have` says. That is why each caller guards
    // its own pointer and passes a dummy of the right type.
    auto put = [&](const char* key, bool have, auto value) {
        if (have)
            j[key] = value;
        else
            j[key] = nullptr;
    };
    put("GameState", gc, gc ? gc->GameState : 0);
    put("GameTime", t, t ? double(t->GameTime) : 0.0);
    put("Score", PLayerInfo::Info != nullptr, PLayerInfo::Info ? PLayerInfo::Info->Score : 0);
    put("CellNotEmpty", gc, gc ? gc->CellNotEmpty : 0);
    put("m_iCellCount_Type1", gc, gc ? gc->m_iCellCount_Type1 : 0);
    put("m_iCellCount_Type2", gc, gc ? gc->m_iCellCount_Type2 : 0);
    put("m_iCellCount_Type3", gc, gc ? gc->m_iCellCount_Type3 : 0);
    put("m_iCellCountCur_Type1", gc, gc ? gc->m_iCellCountCur_Type1 : 0);
    put("m_iCellCountCur_Type2", gc, gc ? gc->m_iCellCountCur_Type2 : 0);
    put("m_iCellCountCur_Type3", gc, gc ? gc->m_iCellCountCur_Type3 : 0);
    put("isShowStar", gc, gc ? gc->isShowStar : false);
    put("isStar", gc, gc ? gc->isStar : false);
    put("ComboCount", fx, fx ? fx->ComboCount : 0);
    put("ThunderCount", fx, fx ? fx->ThunderCount : 0);
    put("m_iHintTime", sp, sp ? sp->m_iHintTime : 0);
    put("bIsRevived", t, t ? t->bIsRevived : false);
    put("Level", PLayerInfo::MapPlayer != nullptr,
        PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0);
    j["MODE"] = int(PLayerInfo::MODE);
    j["Scene"] = Engine::Get().ActiveScene();
    // An expectation that names Frame holds only when the script has run exactly as many frames.
    j["Frame"] = frames_;
    return j.dump();
}

std::string Simulator::TakeLog() {
    const auto& lines = Log::Lines();
    std::string s;
    if (logRead_ > lines.size()) logRead_ = 0;  // the log was cleared meanwhile
    // logRead_ remembers how far earlier calls got. With five lines and logRead_ at 3, this
    // returns the last two and leaves it at 5, so a second call returns nothing.
    for (; logRead_ < lines.size(); ++logRead_) s += lines[logRead_] + "\n";
    return s;
}

void Simulator::FinishRecording() {
    // The frame count goes along, so time that passed after the last command is kept. The recorder
    // stays attached until SetRecorder(nullptr).
    if (recorder_) recorder_->Finish(frames_, Board(), CellsText(), StateJson());
}

}  // namespace velmora::sim
