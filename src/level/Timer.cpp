/*
 * Runs one level from start to exit: the arcade clock, the classic score bar, pausing, and the
 * win, loss and scene-change steps. Tick drains GameTime and ends in the revive offer or in Lost.
 * Win starts a chain of sequences that blasts the special jewels, turns the time left into points
 * and opens the win panel. The state held by GameController and the winning_ flag decide which
 * steps may still happen, so that a win and a loss do not both run. Scene changes go through
 * ButtonActionController.
 */
#include "level/Timer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "audio/SoundController.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/PauseProtocol.h"
#include "level/TimerUpdate.h"
#include "platform/compat/Charconv.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/render/Animation.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/ButtonActionController.h"
#include "progress/CameraMovement.h"
#include "progress/Configure.h"
#include "progress/DataLoader.h"
#include "progress/LevelServices.h"
#include "progress/StoreKeys.h"

namespace velmora {

namespace {

// Without a controller the level counts as PLAYING, so the clock still runs, and SetState then has
// no effect.
int State() {
    return GameController::action ? GameController::action->GameState : PLAYING;
}

void SetState(int s) {
    if (GameController::action) GameController::action->GameState = s;
}

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

int Level() {
    return PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
}

// Shortest text that reads back as the same float ("12.5", "-3").
std::string FloatText(float v) {
    // 32 characters hold the shortest form of any float. The text is not null-terminated, so its
    // length comes from r.ptr.
    char buf[32];
    auto r = ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void ShowScore() {
    if (EffectSpawner::effect && PLayerInfo::Info)
        EffectSpawner::effect->SetScore(PLayerInfo::Info->Score);
}

}  // namespace

void TimeLine::Play() const {
    if (animator && animator->HasClip(clip)) animator->Play(clip);
}

void Timer::Awake() {
    timer = this;
    LevelFlow::current = this;
    if (!update) update = TimerUpdate::Instance;
}

void Timer::OnDestroy() {
    // Cleared only while they still point here, so a Timer that woke before this one was destroyed
    // keeps its registration.
    if (timer == this) timer = nullptr;
    if (LevelFlow::current == this) LevelFlow::current = nullptr;
}

void Timer::Start() {
    if (!update) update = TimerUpdate::Instance;
    // The starting GameTime becomes the full length of the bar, so it must be set before Start
    // runs.
    _time = GameTime;
    if (Timebar) Timebar->fillAmount = 0;
    if (m_pScrollBar) m_pScrollBar->value = 0;
    StartSequence(IEPlayTimeLineStart());
    if (PLayerInfo::MODE == 1 && Level() <= 3) StartSequence(IEShowMenuHelp());
    if (IsShowRateAtLevel()) StartSequence(IEShowMenuRate());
}

Seq Timer::IEPlayTimeLineStart() {
    co_await Wait(0.5f);
    m_pTimeLine_Start.Play();
}

Seq Timer::IEShowMenuHelp() {
    co_await Wait(2.0f);
    Show(HelpUI, true);
}

Seq Timer::IEShowMenuRate() {
    co_await Wait(1.8f);
    Show(objRatePopup, true);
}

bool Timer::IsShowRateAtLevel() {
    const int maxRate = Configure::instance ? Configure::instance->iMax_RateCount : 5;
    // A count equal to the limit still lets the popup show; only a higher one stops it. The levels
    // that ask are 20, 50, 100, 150 and so on.
    if (SettingsStore::Get().GetInt(store_keys::RATE_COUNT, 0) > maxRate) return false;
    const int level = Level();
    return level == 20 || (level >= 31 && level % 50 == 0);
}

// --- clock ----------------------------------------------------------------------------------

void Timer::TimeTick(bool b) {
    if (!update) update = TimerUpdate::Instance;
    // Outside arcade mode the updater stays off whatever is asked, since classic uses the bar for
    // its score.
    if (update) update->enabled = b && PLayerInfo::MODE == 1;
}

// The step that takes GameTime to zero or below only updates the bar; the next step in play acts
// on it. From 0.01 a step of 0.016 leaves -0.006, and the following Tick opens the revive offer or
// loses the level.
void Timer::Tick() {
    if (winning_) return;  // a won level keeps the time it was won with
    if (GameTime > 0 && State() == PLAYING) {
        GameTime -= Time::deltaTime;
        timebarprocess(GameTime);
        TimebarWarn(GameTime < WARN_TIME);
        return;
    }
    if (State() != PLAYING) return;
    if (!bIsRevived && PLayerInfo::MODE == 1) {
        // Set before the panel opens, so the offer comes once. If the player declines, the next
        // Tick in play finds the flag set and falls through to the loss.
        bIsRevived = true;
        Show(ReviveMenuUI, true);
        return;
    }
    SetState(LOST);
    GameTime = 0;
    Lost();
    if (update) update->enabled = false;
}

void Timer::TimebarWarn(bool on) {
    // Tick asks for this on every step, so the object is touched only when its state has to
    // change.
    if (objTimebarWarn && objTimebarWarn->activeSelf() != on) objTimebarWarn->SetActive(on);
}

void Timer::timebarprocess(float time) {
    // Before Start has set a length the bar reads empty instead of dividing by zero.
    const float f = _time > 0 ? time / _time : 0.0f;
    if (Timebar) Timebar->fillAmount = f;
    if (m_pScrollBar) m_pScrollBar->value = f;
}

// --- classic score bar ------------------------------------------------------------------------

void Timer::ScoreBarProcess(int score) {
    ScoreStack += score;
    // One sequence drains the stack; points that arrive while it runs are only added to ScoreStack
    // and picked up by its loop.
    if (startplus) return;
    startplus = true;
    StartSequence(IEScoreBarProcess());
}

Seq Timer::IEScoreBarProcess() {
    // Ten points a frame, so the bar visibly fills; it never passes the target, which is
    // what lets the next scoring event see "at target" and level up.
    while (ScoreStack > 0 && State() == PLAYING && PLayerInfo::Info) {
        ScoreStack -= 10;
        const int score = PLayerInfo::Info->Score + 10;
        const int target = Level() * ClassicBaseScore;
        // At level 2 with a base of 5000 the target is 10000: a score of 9995 would become 10005
        // and is cut to 10000.
        if (score >= target) {
            PLayerInfo::Info->Score = target;
            timebarprocess(_time);
            break;
        }
        PLayerInfo::Info->Score = score;
        const float f = float(score) / float(target);
        if (Timebar) Timebar->fillAmount = f;
        if (m_pScrollBar) m_pScrollBar->value = f;
        co_await NextFrame();
    }
    // A loop that ends because of a pause leaves the rest in ScoreStack. Clearing the flag lets
    // the next ScoreBarProcess call start a new run that drains it.
    startplus = false;
}

// --- pause ------------------------------------------------------------------------------------

void Timer::Pause() {
    ClickSound();
    // A level that is over has nothing to pause; the panel opens once.
    if (State() == WIN || State() == LOST || PauseProtocol::Holds(this)) return;
    PauseProtocol::Suspend(this, [this] { Resume(); });
    Show(NoSelect, true);
    if (PauseUI) PauseUI->SetAsLastSibling();  // over any panel already open
    Show(PauseUI, true);
}

void Timer::Resume() {
    ClickSound();
    // Resume may be asked for when the pause panel holds nothing; releasing then would be out of
    // step with Suspend.
    if (!PauseProtocol::Holds(this)) return;
    Show(PauseUI, false);
    // Play comes back only when no other panel holds it; otherwise the panel beneath is
    // what the player sees again.
    PauseProtocol::Release(this);
}

void Timer::Back() {
    // An open panel gets the back key first; only when none takes it, and the level is in play,
    // does it open the pause panel.
    if (PauseProtocol::Back()) return;
    if (State() == PLAYING) Pause();
}

void Timer::DisableJewel(bool b) {
    auto* sp = JewelSpawner::spawn;
    if (!sp) return;
    // With b true the star is left out and stays as it is; with b false it is treated like the
    // other jewels.
    JewelObj* star =
        (b && GameController::action) ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            JewelObj* j = sp->JewelGribScript(x, y).get();
            if (!j) continue;
            if (b && j == star) continue;
            // Jewels with a power are left alone; only plain ones are disabled.
            if (j->jewel.JewelPower == 0) j->JewelDisable();
        }
}

void Timer::ShowAdsNow(ShowAdsMenu eType) {
    LevelServices::Get().ShowInterstitialAds(eType);
}

void Timer::Music(UiImage* button) {
    if (ButtonActionController::Click) ButtonActionController::Click->BMusic(button);
}

// --- win --------------------------------------------------------------------------------------

void Timer::Win() {
    // A star that lands twice, or after the level was lost, wins nothing more.
    if (winning_ || State() == LOST || State() == WIN) return;
    // This flag, not the state, marks the win for now: Tick and Lost return on it, while the state
    // stays as it was until IEWin so that the player can still pause the bonus steps.
    winning_ = true;
    // The bonus is counted from this copy, so later changes to GameTime do not alter it.
    timeAtWin_ = GameTime;
    Show(NoSelect, true);
    TimebarWarn(false);
    if (TimerUpdate::Instance) TimerUpdate::Instance->disableUpdateTick();
    Log::Line("WIN");
    StartSequence(IEShowTxLevelComplete());
}

Seq Timer::IEShowTxLevelComplete() {
    Show(objTxLevelComplete, true);
    if (GameController::action) GameController::action->DisableSelector();
    co_await Wait(2.0f);
    co_await WhilePaused();
    co_await IEExpAllSpecialJewels();
}

namespace {

// Handles are kept because one jewel's blast can destroy others in the list before their turn
// comes.
std::vector<Handle<JewelObj>> FetchSpecials() {
    std::vector<Handle<JewelObj>> out;
    if (!JewelSpawner::spawn) return out;
    for (JewelObj* j : JewelSpawner::spawn->GetListSpecialJewels()) out.emplace_back(j);
    return out;
}

// Destroys every listed jewel of the kind that still stands on the board; an earlier pass
// may already have taken it with its blast.
void DestroyKind(const std::vector<Handle<JewelObj>>& list, bool (*kind)(int)) {
    for (const auto& h : list) {
        JewelObj* j = h.get();
        if (!j || !kind(j->jewel.JewelPower)) continue;
        if (JewelSpawner::spawn && JewelSpawner::spawn->CheckJewelBelongList(j)) j->Destroy();
    }
}

}  // namespace

// Each round counts the kinds on the board, sets them off kind by kind with a wait after each,
// then reads the board again. It ends when no special jewel is left; a board without any still
// passes through one round and its half-second wait.
Seq Timer::IEExpAllSpecialJewels() {
    Show(objTxLevelComplete, false);
    auto list = FetchSpecials();
    for (;;) {
        // The counts are taken before the first blast and only decide which passes run. A jewel
        // that is gone by its own pass is skipped in DestroyKind.
        int iCountType1 = 0, iCountType23 = 0, iCountType8 = 0;
        for (const auto& h : list) {
            if (!h) continue;
            const int p = h->jewel.JewelPower;
            if (p == Power::BOOM) ++iCountType1;
            if (IsLightning(p)) ++iCountType23;
            if (p == Power::MAGIC) ++iCountType8;
        }
        Log::Line("pListSpecialJewels.Count = " + std::to_string(list.size()));
        Log::Line("iCountType1: " + std::to_string(iCountType1));
        Log::Line("iCountType23: " + std::to_string(iCountType23));
        Log::Line("iCountType8: " + std::to_string(iCountType8));
        // Magic first: it takes a whole colour and is the biggest show; then the bombs,
        // then the lightnings.
        if (iCountType8 > 0) {
            DestroyKind(list, [](int p) { return p == Power::MAGIC; });
            co_await Wait(1.5f);
            co_await WhilePaused();
        }
        if (iCountType1 > 0) {
            DestroyKind(list, [](int p) { return p == Power::BOOM; });
            co_await Wait(1.5f);
            co_await WhilePaused();
        }
        if (iCountType23 > 0) {
            DestroyKind(list, IsLightning);
            co_await Wait(1.5f);
            co_await WhilePaused();
        }
        list.clear();
        list = FetchSpecials();
        co_await Wait(0.5f);
        co_await WhilePaused();
        if (list.empty()) break;
    }
    co_await IEShowTxBonusTime();
}

Seq Timer::IEShowTxBonusTime() {
    Show(objTxBonusTime, true);
    co_await Wait(1.7f);
    co_await WhilePaused();
    co_await IETimeToScore();
}

Seq Timer::IETimeToScore() {
    Show(objTxBonusTime, false);
    float t = timeAtWin_;
    // Two seconds become 1000 points per frame, and the rest is paid at 500 a second. With 7.5
    // seconds left, three frames give 3000 and the remaining 1.5 gives 750, 3750 in all.
    while (t >= 2) {
        co_await WhilePaused();
        if (PLayerInfo::Info) PLayerInfo::Info->Score += 1000;
        ShowScore();
        t -= 2;
        timebarprocess(t);
        co_await EndOfFrame();
    }
    if (PLayerInfo::Info) PLayerInfo::Info->Score += int(t * 500);
    timebarprocess(0);
    co_await Wait(0.05f);
    ShowScore();
    co_await IEWin();
}

// The win steps call this after their waits, because a wait can run out while a panel is open. It
// returns at once when play is not suspended.
Seq Timer::WhilePaused() {
    while (PauseProtocol::PlaySuspended()) co_await NextFrame();
}

Seq Timer::IEWin() {
    co_await Wait(2.0f);
    co_await WhilePaused();
    // From here on Pause refuses to open, and a second Win call is turned away by the state as
    // well.
    SetState(WIN);
    auto* gc = GameController::action;
    // The star may be gone or may not have been dropped, so its effect is optional and the win
    // goes on without it.
    Handle<JewelObj> star = gc ? gc->JewelStar : Handle<JewelObj>();
    if (star && EffectSpawner::effect)
        EffectSpawner::effect->StarWinEffect(star->gameObject().WorldPosition());
    if (SoundController::Sound) SoundController::Sound->Win();
    if (star) {
        if (GameObject* first = star->gameObject().Child(0)) first->SetActive(false);
    }
    ShowAdsNow(ShowAdsMenu::Win);
    co_await EndOfFrame();
    if (WinUI && !WinUI->activeSelf()) WinUI->SetActive(true);
}

// --- loss -------------------------------------------------------------------------------------

void Timer::Lost() {
    if (winning_) return;  // the star is home: the level is won whatever comes after
    SetState(LOST);
    Show(NoSelect, true);
    TimebarWarn(false);
    ShowScore();
    if (SoundController::Sound) SoundController::Sound->Lose();
    // The state and the input block are in place before the sequence starts, so nothing can be
    // played during its half second.
    StartSequence(DisableAll());
}

Seq Timer::DisableAll() {
    DisableJewel(false);
    ShowAdsNow(ShowAdsMenu::Lose);
    co_await Wait(0.5f);
    if (LoseUI && !LoseUI->activeSelf()) LoseUI->SetActive(true);
}

// --- classic level-up -------------------------------------------------------------------------

void Timer::ClassicLvUp() {
    // Leaving PLAYING also ends a running IEScoreBarProcess loop and keeps Pause from opening
    // during the change of level.
    SetState(WIN);
    Show(NoSelect, true);
    StartSequence(UpLevel());
}

Seq Timer::UpLevel() {
    DisableJewel(true);
    // Read before the wait, so the logged level and the one that follows it come from the same
    // value.
    const int level = Level();
    LevelServices::Get().orvane_AnalyticLogEvent_WIN(level);
    co_await Wait(1.0f);
    if (ButtonActionController::Click) ButtonActionController::Click->ClassicScene(level + 1);
}

// --- leaving the level ------------------------------------------------------------------------

void Timer::PlayMenuOut(const std::string& strName) {
    // Names other than "win" and "lose" have no frame to animate, and the caller goes on without
    // it.
    GameObject* frame = strName == "win" ? WinFrame : strName == "lose" ? LoseFrame : nullptr;
    if (!frame) return;
    if (auto* a = frame->Get<Animator>(); a && a->HasClip("MenuOut")) a->Play("MenuOut");
}

void Timer::Restart(const std::string& strName) {
    // Classic starts over from level 1 at once, without the closing animation; arcade replays the
    // current map record after it.
    if (PLayerInfo::MODE != 1) {
        if (ButtonActionController::Click) ButtonActionController::Click->ClassicScene(1);
        return;
    }
    if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
    m_pTimeLine_End.Play();
    PlayMenuOut(strName);
    StartSequence(IERestart());
}

Seq Timer::IERestart() {
    // The scene changes only after this second, which gives the closing timeline and the menu clip
    // time to be seen.
    co_await Wait(1.0f);
    if (ButtonActionController::Click)
        ButtonActionController::Click->ArcadeScene(PLayerInfo::MapPlayer);
}

void Timer::Home(const std::string& strName) {
    m_pTimeLine_End.Play();
    PlayMenuOut(strName);
    StartSequence(IEHome());
}

Seq Timer::IEHome() {
    co_await Wait(1.0f);
    if (ButtonActionController::Click) ButtonActionController::Click->SelectMap(PLayerInfo::MODE);
}

void Timer::Next() {
    m_pTimeLine_End.Play();
    PlayMenuOut("win");
    const int level = Level();
    if (level >= LAST_LEVEL) {
        // The last level has no next one: the map is where the player sees the finished world.
        CameraMovement::StarPointMoveIndex = -1;
        StartSequence(IEHome());
        return;
    }
    CameraMovement::StarPointMoveIndex = level;
    if (level < int(DataLoader::mappos.size())) {
        // Levels count from 1 and the list from 0, so index level is the next level's place: after
        // level 5, index 5 is the sixth entry. It is stored as the last map position.
        const Vec2 pos = DataLoader::mappos[level];
        auto& store = SettingsStore::Get();
        store.SetFloat(store_keys::LASTPOS, pos.y);
        store.SetFloat(store_keys::LASTPOSX, pos.x);
        Log::Line("---------------> X = " + FloatText(pos.x));
        Log::Line("---------------> Y = " + FloatText(pos.y));
    }
    StartSequence(IENextLevel());
}

Seq Timer::IENextLevel() {
    co_await Wait(0.2f);
    NextLevel_PlayScene();
}

void Timer::NextLevel_PlayScene() {
    const int level = Level();
    // The same offset applies to MyData, so the bound must be checked before the entry is read.
    // With no next entry the scene stays as it is.
    if (level >= Configure::MAX_LEVEL || level >= int(DataLoader::MyData.size())) return;
    if (ButtonActionController::Click)
        ButtonActionController::Click->ArcadeScene(DataLoader::MyData[level]);
}

}  // namespace velmora
