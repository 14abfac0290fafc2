#pragma once
#include <string>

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
// buttons).
class Timer : public Behaviour {
  public:
    static inline Timer* timer = nullptr;
    static constexpr float MAX_TIME = 270.0f;  // every level's clock and every cap on it
    static constexpr int ClassicBaseScore = 5000;
    static constexpr int LAST_LEVEL = 500;  // the world map's last level
    static constexpr float WARN_TIME = 30.0f;

    float GameTime = MAX_TIME;
    float _time = MAX_TIME;
    int ScoreStack = 0;
    bool startplus = false;
    bool bIsRevived = false;
    UiImage* Timebar = nullptr;
    ScrollBar* m_pScrollBar = nullptr;
    GameObject* objTimebarWarn = nullptr;
    GameObject* NoSelect = nullptr;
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
    GameObject* Nomove = nullptr;
    TimeLine m_pTimeLine_Start;
    TimeLine m_pTimeLine_End;
    TimerUpdate* update = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- clock and state --------------------------------------------------------------------
    void TimeTick(bool b);
    void Tick();
    void timebarprocess(float time);
    void ScoreBarProcess(int score);
    Seq IEScoreBarProcess();
    void Pause();
    void Resume();
    // The back key in the level: the topmost panel's own way out, else the pause panel.
    void Back();
    void DisableJewel(bool b);
    void ShowAdsNow(ShowAdsMenu eType);
    void Music(UiImage* button);
    bool IsShowRateAtLevel();
    // Interstitial placements of the end of a level (the ads facade shows them).
    void ShowAdsNow(int eType);

    // --- end of the level -------------------------------------------------------------------
    void Win();
    Seq IEShowTxLevelComplete();
    Seq IEExpAllSpecialJewels();
    Seq IEShowTxBonusTime();
    Seq IETimeToScore();
    Seq IEWin();
    void Lost();
    Seq DisableAll();
    void ClassicLvUp();
    Seq UpLevel();
    void NextLevel_PlayScene();
    // The win sequence has begun: from then on nothing restarts the clock, offers a revive
    // or loses the level.
    bool IsWinning() const { return winning_; }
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
