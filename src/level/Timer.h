#pragma once
#include <string>

#include "board/LevelFlow.h"
#include "platform/core/Behaviour.h"

namespace velmora {

class UiImage;
class ScrollBar;
class Animator;
class TimerUpdate;

enum class ShowAdsMenu;  // the interstitial placements (progress/LevelServices.h)

// An authored animation played on its own object: the level's start and end timelines.
struct TimeLine {
    Animator* animator = nullptr;
    std::string clip;
    void Play() const;
};

// The keeper of the level in play: the arcade clock, the classic score bar, pause and
// resume, and the end of the level (win, loss, revive, classic level-up, the end panels'
// buttons). The round below reaches it as LevelFlow, which holds the clock's time.
class Timer final : public Behaviour, public LevelFlow {
  public:
    static inline Timer* timer = nullptr;
    static constexpr int LAST_LEVEL = 500;  // the world map's last level
    static constexpr float WARN_TIME = 30.0f;

    float _time = MAX_TIME;
    int ScoreStack = 0;
    bool startplus = false;
    bool bIsRevived = false;
    UiImage* Timebar = nullptr;
    ScrollBar* m_pScrollBar = nullptr;
    GameObject* objTimebarWarn = nullptr;
    GameObject* PauseUI = nullptr;
    GameObject* WinUI = nullptr;
    GameObject* LoseUI = nullptr;
    GameObject* HelpUI = nullptr;
    GameObject* ReviveMenuUI = nullptr;
    GameObject* objRatePopup = nullptr;
    GameObject* WinFrame = nullptr;   // carries the clip "MenuOut"
    GameObject* LoseFrame = nullptr;  // carries the clip "MenuOut"
    GameObject* objTxLevelComplete = nullptr;
    GameObject* objTxBonusTime = nullptr;
    TimeLine m_pTimeLine_Start;
    TimeLine m_pTimeLine_End;
    TimerUpdate* update = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- clock and state --------------------------------------------------------------------
    void TimeTick(bool b) override;
    void Tick();
    void timebarprocess(float time);
    void ScoreBarProcess(int score) override;
    Seq IEScoreBarProcess();
    void Pause();
    void Resume();
    void Back() override;
    void DisableJewel(bool b);
    void ShowAdsNow(ShowAdsMenu eType);
    void Music(UiImage* button);
    bool IsShowRateAtLevel();
    // Interstitial placements of the end of a level (the ads facade shows them).
    void ShowAdsNow(int eType);

    // --- end of the level -------------------------------------------------------------------
    void Win() override;
    Seq IEShowTxLevelComplete();
    Seq IEExpAllSpecialJewels();
    Seq IEShowTxBonusTime();
    Seq IETimeToScore();
    Seq IEWin();
    void Lost() override;
    Seq DisableAll();
    void ClassicLvUp() override;
    Seq UpLevel();
    void NextLevel_PlayScene() override;
    bool IsWinning() const override { return winning_; }
    // The time left when the star came home; the time bonus is worth exactly this.
    float TimeAtWin() const { return timeAtWin_; }

    // --- the end panels' buttons ------------------------------------------------------------
    void Restart(const std::string& strName);
    void Home(const std::string& strName);
    void Next();
    Seq IERestart();
    Seq IEHome();
    Seq IENextLevel();

  private:
    Seq IEPlayTimeLineStart();
    Seq IEShowMenuHelp();
    Seq IEShowMenuRate();
    void PlayMenuOut(const std::string& strName);
    void TimebarWarn(bool on);
    // The celebration goes on from where it stood once every panel is closed.
    Seq WhilePaused();
    bool winning_ = false;  // the win sequence has begun: it runs once per level
    float timeAtWin_ = 0;
};

}  // namespace velmora
