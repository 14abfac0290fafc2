/*
 * Fetches the studio's app list and fills the three promotion catalogues from it. IEStart asks for
 * the list's version, then either downloads a new list and stores it or falls back to the stored
 * or built-in one. PrepareLoadInfoListApp sizes the catalogues and calls LoadPicture for every
 * item, and each item is written only when its picture is settled. The server object and the
 * catalogues share one GameObject that outlives scene changes.
 */
#include "promo/ControllerServer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Picture.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "promo/AGAssetsStorage.h"
#include "promo/BuiltInAppList.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/NAVAssetsStorage.h"
#include "promo/PromoAddress.h"
#include "promo/PromoArt.h"
#include "promo/PromoJson.h"

namespace velmora {

using nlohmann::json;

// Shared by the waiting sequence and the web callback, so it stays alive until both have let go of
// it.
struct ControllerServer::Download {
    bool done = false;
    WebAnswer answer;
};

namespace {

// A list document is an object whose "data" is an array of entries; anything else (a
// broken answer, an error page) is not used and never stored. Its texts come back cut to
// the lengths the panels can show; `cut` counts the ones that were longer.
std::optional<json> ReadList(const std::string& text, int* cut = nullptr) {
    auto doc = PromoJson::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto data = doc->find("data");
    if (data == doc->end() || !data->is_array()) return std::nullopt;
    // Cuts the texts inside doc itself, so the caller receives the shortened version.
    const int n = PromoJson::CutTexts(*doc);
    if (cut) *cut = n;
    return doc;
}

// A missing or unreadable number counts as 0, which means not promoted.
bool InPromotion(const json& entry, const char* key) {
    return PromoJson::Int(entry, key).value_or(0) > 0;
}

}  // namespace

GameObject* ControllerServer::Create() {
    // A second call returns the living object, so its catalogues are not replaced by empty ones.
    if (Instance) return &Instance->gameObject();
    Engine::AwakeBatch batch;
    auto* obj = GameObject::Create("ControllerServer");
    obj->AddComponent<ControllerServer>();
    // The catalogues stay beside the server object, so the panels of every later scene
    // find them filled.
    obj->AddComponent<AGAssetsStorage>();
    obj->AddComponent<NAVAssetsStorage>();
    obj->AddComponent<MGAssetsStorage>();
    return obj;
}

void ControllerServer::Awake() {
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    // Must be set before any picture is requested, because LoadPicture takes it as the fallback. A
    // picture assigned beforehand is kept.
    if (m_spriteDefault < 0) m_spriteDefault = PromoArt::DefaultPicture();
}

void ControllerServer::Start() {
    if (Instance != this) return;  // a later copy on its way out
    StartSequence(IERun());
}

void ControllerServer::OnDestroy() {
    // A duplicate destroyed in Awake must not clear the pointer to the real server.
    if (Instance == this) Instance = nullptr;
}

Seq ControllerServer::IERun() {
    co_await IEStart();
    // Reached on every way out of IEStart, failures included. It says that the list check is over,
    // not that the pictures have arrived.
    m_bCheckDone = true;
}

std::shared_ptr<ControllerServer::Download> ControllerServer::Request(const char* path) {
    auto download = std::make_shared<Download>();
    WebClient* web = Services::Get().web.get();
    // Finishes the request at once with an error, so the sequence waiting for done does not hang.
    if (!web || !PlatformSettings::Current().Online()) {
        download->answer.error = web ? "offline" : "no web client";
        download->done = true;
        return download;
    }
    // The answer arrives on the main thread while frames go on; the sequence looks for it
    // once per frame.
    web->GetText(JoinUrl(PlatformSettings::Current().serverUrl, path),
                 [download](WebAnswer answer) {
                     download->answer = std::move(answer);
                     download->done = true;
                 });
    return download;
}

Seq ControllerServer::IEStart() {
    auto& store = SettingsStore::Get();
    // A store without this key reads as "Yes", so the built-in list is saved on the first run,
    // before anything below may need a stored list.
    if (store.GetString(DataManager::KEY_FIRST_TIME, "Yes") == "Yes") {
        store.SetString(DataManager::KEY_FIRST_TIME, "No");
        DataManager::SaveDefaultDataListApp();
    }

    auto version = Request(kVersionPath);
    auto versionDone = [version] { return version->done; };
    co_await WaitUntil(versionDone);
    if (!version->answer.ok) {
        UseStoredList();
        co_return;
    }
    auto document = PromoJson::Parse(version->answer.body);
    if (!document) {
        // As good as no answer: the list we have stays in use.
        Log::Line("ControllerServer: the version answer is not JSON");
        UseStoredList();
        co_return;
    }
    const float ver = PromoJson::ListVersion(*document);

    if (!DataManager::CompareVersionApp(ver)) {
        Log::Line("--- Go here for previous version");
        UseStoredList();
        co_return;
    }
    Log::Line("--- Go here for update");
    auto list = Request(kListPath);
    auto listDone = [list] { return list->done; };
    co_await WaitUntil(listDone);
    std::optional<json> parsed;
    int cut = 0;
    if (list->answer.ok) {
        parsed = ReadList(list->answer.body, &cut);
        if (!parsed) Log::Line("ControllerServer: the list answer is not an app list");
    }
    // The three earlier exits used the stored list; from here on only a list that passed ReadList
    // goes further.
    if (!parsed) {
        Log::Line("Error when request data from server!");
        co_return;
    }
    m_jsonListApp = std::move(*parsed);
    // The list is stored as it came, unless texts had to be cut: then the cut list is stored,
    // so an overlong text never reaches the store or a later run.
    if (cut) {
        Log::Line("ControllerServer: " + std::to_string(cut) +
                  " texts of the list were too long and were cut");
        DataManager::SaveServerData2Client(ver, m_jsonListApp.dump());
    } else {
        // The version is saved only together with a list that could be read, so a failed download
        // cannot leave a new version number beside an old list.
        DataManager::SaveServerData2Client(ver, list->answer.body);
    }
    PrepareLoadInfoListApp();
}

// Tries the stored list, then the built-in one. Should neither be readable, an empty object goes
// on and the catalogues are made with no items.
void ControllerServer::UseStoredList() {
    int cut = 0;
    auto list = ReadList(DataManager::GetClientDataListApp(), &cut);
    if (cut)
        Log::Line("ControllerServer: " + std::to_string(cut) +
                  " texts of the stored list were too long and were cut");
    if (!list) {
        Log::Line("ControllerServer: the stored list is unreadable, using the built-in one");
        list = ReadList(BuiltInAppList::Text());
    }
    m_jsonListApp = list ? std::move(*list) : json::object();
    PrepareLoadInfoListApp();
}

void ControllerServer::PrepareLoadInfoListApp() {
    // Static because data points at it whenever the document has no usable array.
    static const json kNone = json::array();
    const json* data = &kNone;
    if (m_jsonListApp.is_object()) {
        auto it = m_jsonListApp.find("data");
        if (it != m_jsonListApp.end() && it->is_array()) data = &*it;
    }
    const std::string own = PromoAddress::OwnPackage();
    if (static_cast<int>(data->size()) > kMaxEntries)
        Log::Line("ControllerServer: the list has " + std::to_string(data->size()) +
                  " entries, only the first " + std::to_string(kMaxEntries) + " are used");
    const auto first = data->begin();
    // Both passes stop at this same end, so the entries counted are the entries loaded.
    const auto last =
        static_cast<int>(data->size()) > kMaxEntries ? first + kMaxEntries : data->end();

    // First pass: this app's newest version, and how big each catalogue will be.
    iCountSS_AG = iCountSS_NAV = iCountSS_MG = 0;
    for (auto it = first; it != last; ++it) {
        const json& entry = *it;
        if (!entry.is_object()) continue;
        const std::string package = PromoJson::Text(entry, "package");
        if (package == own) {
            std::string version = PromoJson::Text(entry, "version");
            // The text "null" is treated like a missing value, so the version known before is
            // kept.
            if (!version.empty() && version != "null") m_strServerVersion_AND = version;
            std::string code = PromoJson::Text(entry, "version_code");
            if (!code.empty() && code != "null") {
                if (auto value = PromoJson::Int(entry, "version_code"))
                    m_iServerVersionCode_AND = *value;
                else
                    Log::Line("ControllerServer: this app's version code is not a number");
            }
        }
        // The second pass must repeat these tests exactly. If it accepted more entries than were
        // counted here, their indexes would lie past the end of the catalogue.
        if (package == "null") continue;
        ++iCountSS_MG;  // this app is listed among the more games too
        if (package != own) {
            if (InPromotion(entry, "ads_power")) ++iCountSS_AG;
            if (InPromotion(entry, "ads_native")) ++iCountSS_NAV;
        }
    }

    if (AGAssetsStorage::Instance) AGAssetsStorage::Instance->CreateArrayStructItems(iCountSS_AG);
    if (NAVAssetsStorage::Instance)
        NAVAssetsStorage::Instance->CreateArrayStructItems(iCountSS_NAV);
    if (MGAssetsStorage::Instance) MGAssetsStorage::Instance->CreateArrayStructItems(iCountSS_MG);
    // The counters now serve as the next free index. With this app, a game promoted in both panels
    // and an unpromoted one, the first pass counts 1, 1 and 3; the second gives the promoted game
    // index 0 in both panels and 1 among the more games.
    iCountSS_AG = iCountSS_NAV = iCountSS_MG = 0;

    // Second pass: each item fills when its picture download ends, in whatever order.
    Handle<AGAssetsStorage> ag(AGAssetsStorage::Instance);
    // Handles, because a catalogue may be destroyed before its downloads end; the callbacks test
    // them before writing.
    Handle<NAVAssetsStorage> nav(NAVAssetsStorage::Instance);
    Handle<MGAssetsStorage> mg(MGAssetsStorage::Instance);
    for (auto it = first; it != last; ++it) {
        const json& entry = *it;
        if (!entry.is_object()) continue;
        const std::string package = PromoJson::Text(entry, "package");
        if (package == "null") continue;
        const std::string name = PromoJson::Text(entry, "name");
        if (package != own && InPromotion(entry, "ads_power")) {
            // The index is fixed now and captured by value, so an item keeps its list position
            // however late its picture arrives.
            int i = iCountSS_AG++;
            LoadPicture(
                PromoJson::Text(entry, "ss_url"), i,
                [ag, i, name, package](int picture) {
                    if (ag) ag->SetDataForStruct(i, picture, name, package);
                },
                "ag", name);
        }
        if (package != own && InPromotion(entry, "ads_native")) {
            int i = iCountSS_NAV++;
            LoadPicture(
                PromoJson::Text(entry, "ss_url"), i,
                [nav, i, name, package](int picture) {
                    if (nav) nav->SetDataForStruct(i, picture, name, package);
                },
                "nav", name);
        }
        int i = iCountSS_MG++;
        LoadPicture(
            PromoJson::Text(entry, "icon_url"), i,
            [mg, i, name, description = PromoJson::Text(entry, "description"),
             package](int picture) {
                if (mg) mg->SetDataForStruct(i, picture, name, description, package);
            },
            "mg", name);
    }
}

namespace {

// `p` scaled down (a box filter) so that neither side passes `side`; as it is when it fits.
// The world size stays: pixels per unit shrink with the pixels.
Picture FitTo(const Picture& p, int side) {
    if (p.w <= side && p.h <= side) return p;
    // The longer side decides for both, which keeps the proportions. With side 256, a 1024x512
    // picture gives k = 0.25 and becomes 256x128, and 100 pixels per unit become 25.
    const double k = double(side) / std::max(p.w, p.h);
    Picture out = p;
    // A very long, thin picture could round down to 0 pixels; at least one is kept.
    out.w = std::max(1, int(p.w * k));
    out.h = std::max(1, int(p.h * k));
    out.pixelsPerUnit = float(p.pixelsPerUnit * double(out.w) / p.w);
    out.px.assign(std::size_t(out.w) * std::size_t(out.h), 0);
    for (int y = 0; y < out.h; ++y) {
        // Rows y0 up to but not including y1 of the source make one output row. Shrinking 5 rows
        // to 2 gives 0-1 and 2-4, with no gap or overlap. The 64-bit product cannot overflow, and
        // y0 + 1 guarantees at least one row to average.
        const int y0 = int(std::int64_t(y) * p.h / out.h),
                  y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * p.h / out.h));
        for (int x = 0; x < out.w; ++x) {
            const int x0 = int(std::int64_t(x) * p.w / out.w),
                      x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * p.w / out.w));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Rgba c = p.px[std::size_t(sy) * std::size_t(p.w) + std::size_t(sx)];
                    // Each of the four 8-bit channels is summed by itself, so none spills into its
                    // neighbour.
                    for (int ch = 0; ch < 4; ++ch) sum[ch] += (c >> (8 * ch)) & 0xFFu;
                }
            const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
            Rgba c = 0;
            // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 12 / 4 =
            // 3, where plain division would give 2.
            for (int ch = 0; ch < 4; ++ch) c |= Rgba((sum[ch] + n / 2) / n) << (8 * ch);
            out.px[std::size_t(y) * std::size_t(out.w) + std::size_t(x)] = c;
        }
    }
    return out;
}

}  // namespace

int ControllerServer::KeepPicture(const std::string& url, const Picture& decoded, int side,
                                  const char* kind) {
    // The side is part of the key, since one address may be needed both as a small icon and as a
    // larger banner. The two banner panels share one picture.
    const auto key = std::make_pair(url, side);
    if (auto it = m_mapPictures.find(key); it != m_mapPictures.end()) return it->second;
    Picture shown = FitTo(decoded, side);
    const std::size_t bytes = shown.px.size() * sizeof(Rgba);
    // The budget counts pixels after shrinking. A refused picture is not remembered, and a smaller
    // one that comes later may still fit.
    if (m_nPictureBytes + bytes > kPictureBudgetBytes) {
        if (!m_bBudgetSaid)
            Log::Line("ControllerServer: the promotion pictures are over their budget of " +
                      std::to_string(kPictureBudgetBytes >> 20) + " MB, the rest show the default");
        m_bBudgetSaid = true;
        return m_spriteDefault;
    }
    m_nPictureBytes += bytes;
    // The number is the count of pictures kept so far, which makes each name different: the first
    // might be promo_mg_0.
    shown.name = std::string("promo_") + kind + "_" + std::to_string(m_mapPictures.size());
    shown.pivotX = shown.pivotY = 0.5f;
    const int id = PictureBank::Get().Add(std::move(shown));
    m_mapPictures.emplace(key, id);
    return id;
}

// Calls fill at once when no download is needed or possible, otherwise when the answer comes.
// Fallbacks go through fill too, because it also writes the item's name and package; without the
// call the slot would stay empty.
void ControllerServer::LoadPicture(const std::string& url, int entry,
                                   std::function<void(int picture)> fill, const char* kind,
                                   const std::string& appName) {
    const int fallback = m_spriteDefault;
    if (!PlatformSettings::Current().Online()) {
        // No server to ask: the app's own picture, painted here, instead of a grey card.
        fill(PromoArt::AppPicture(appName, std::string(kind) != "mg"));
        return;
    }
    if (!PromoAddress::PictureAllowed(url)) {
        // "no" is how the list says there is no picture; anything else was refused.
        if (!url.empty() && url != "no")
            Log::Line(std::string("ControllerServer: picture address of ") + kind + " item " +
                      std::to_string(entry) + " refused (https or the game's server only)");
        fill(fallback);
        return;
    }
    WebClient* web = Services::Get().web.get();
    if (!web) {
        fill(fallback);
        return;
    }
    const int side = std::string_view(kind) == "mg" ? kIconSide : kBannerSide;
    // Counts uses, not downloads: two items waiting for one address add 2, and the callback takes
    // 1 off for each.
    ++m_nPendingPictures;
    // An address already asked for is not downloaded again: its answer fills every use.
    auto& waiting = m_mapWaiting[url];
    waiting.push_back({side, kind, std::move(fill)});
    // More than one waiting use means that the request is already under way. A game in both
    // promotion panels asks twice for its banner, but only the first call gets past this line.
    if (waiting.size() > 1) return;
    Handle<ControllerServer> self(this);
    web->GetPicture(url, [self, url, fallback](PictureAnswer answer) {
        // The server may have been destroyed during the download; its waiting uses went with it.
        if (!self) return;
        // The uses are taken out and the entry erased before any fill runs, so a later request for
        // this address starts afresh and does not join a finished one.
        auto uses = std::move(self->m_mapWaiting[url]);
        self->m_mapWaiting.erase(url);
        // A picture over the limit on either side is not shrunk; all its uses get the default.
        const bool tooBig =
            answer.ok && (answer.picture.w > kMaxPictureSide || answer.picture.h > kMaxPictureSide);
        if (tooBig)
            Log::Line("ControllerServer: a picture of " + std::to_string(answer.picture.w) + "x" +
                      std::to_string(answer.picture.h) + " is over the limit of " +
                      std::to_string(kMaxPictureSide));
        // Set before KeepPicture, because FitTo scales this value along with the pixels.
        answer.picture.pixelsPerUnit = 100.0f;
        for (auto& use : uses) {
            const int picture = answer.ok && !tooBig
                                    ? self->KeepPicture(url, answer.picture, use.side, use.kind)
                                    : fallback;
            use.fill(picture);
            if (self) --self->m_nPendingPictures;
        }
    });
}

}  // namespace velmora
