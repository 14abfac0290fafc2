#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Behaviour.h"
#include "platform/render/Picture.h"

namespace velmora {

class AGAssetsStorage;
class NAVAssetsStorage;
class MGAssetsStorage;

// Once per run of the app: asks the game's server whether a newer promoted-app list exists,
// keeps the list in the settings store (the built-in one on the first launch), takes this
// app's newest version from it and prepares the three promotion catalogues, whose pictures
// then download one by one. Persistent single instance; the catalogues live on its object.
class ControllerServer : public Behaviour {
  public:
    static inline ControllerServer* Instance = nullptr;
    static constexpr const char* kVersionPath = "GetVersion.php";
    static constexpr const char* kListPath = "GetListApp.php";
    // Bounds on what a list from the network can make us hold: the studio lists a couple
    // of dozen games, so more entries or bigger pictures than these are not a real list.
    static constexpr int kMaxEntries = 100;
    static constexpr int kMaxPictureSide = 1024;
    // Pictures are kept at the size they are shown: the more-games icons are drawn about
    // 110 px wide, the promotion banners at most the screen's width. All of them together
    // stay within a budget; a picture beyond it shows the default one.
    static constexpr int kIconSide = 256;
    static constexpr int kBannerSide = kMaxPictureSide;
    static constexpr std::size_t kPictureBudgetBytes = 32u << 20;

    int m_spriteDefault = -1;  // PictureBank id for a failed download
    std::string m_strServerVersion_AND = "1.1.01";
    int m_iServerVersionCode_AND = 1;
    int iCountSS_AG = 0;
    int iCountSS_NAV = 0;
    int iCountSS_MG = 0;
    nlohmann::json m_jsonListApp;  // the list in use

    // The persistent object with this behaviour and the three catalogues; the running one
    // when it exists already.
    static GameObject* Create();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The version check and list download; ends when the catalogues are prepared (or the
    // list download has failed).
    Seq IEStart();
    // Counts, creates and starts filling the three catalogues from m_jsonListApp.
    void PrepareLoadInfoListApp();

    // For whoever waits on the check (tests, tools): the start sequence has ended.
    bool CheckDone() const { return m_bCheckDone; }
    // Picture downloads started and not yet ended.
    int PendingPictures() const { return m_nPendingPictures; }
    // Bytes of pixels the catalogues' pictures hold.
    std::size_t PictureBytes() const { return m_nPictureBytes; }

  private:
    struct Download;
    Seq IERun();
    std::shared_ptr<Download> Request(const char* path);
    void UseStoredList();
    // `name` is the app's: offline, its built-in picture stands in for the download.
    void LoadPicture(const std::string& url, int entry, std::function<void(int picture)> fill,
                     const char* kind, const std::string& name);
    int KeepPicture(const std::string& url, const Picture& decoded, int side, const char* kind);

    // One download per address: the uses waiting for it, and the pictures made from it.
    struct Waiting {
        int side;
        const char* kind;
        std::function<void(int picture)> fill;
    };
    std::map<std::string, std::vector<Waiting>> m_mapWaiting;
    std::map<std::pair<std::string, int>, int> m_mapPictures;  // (address, side) -> bank id

    bool m_bCheckDone = false;
    int m_nPendingPictures = 0;
    std::size_t m_nPictureBytes = 0;
    bool m_bBudgetSaid = false;
};

}  // namespace velmora
