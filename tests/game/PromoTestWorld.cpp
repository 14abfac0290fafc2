/*
 * Builds two headless worlds that run the game's promo code: one fetches over real HTTP from a
 * server reading a folder below the world's data directory, the other gets its answers from a fake
 * web client. Both constructors set the server address and then install the services, so a test
 * prepares the answers, calls Launch and steps frames until the check is done. The destructors
 * take the engine's objects down before the services those objects use.
 */
#include "PromoTestWorld.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace velmora::test {

// Counts the caller before it blocks, so a test can see through Entered() that a request is being
// held. The predicate makes a gate opened earlier let the caller through at once. After 30 seconds
// the wait ends even with the gate shut, so a forgotten Open() cannot hang a server thread for
// good.
void Gate::Wait() {
    std::unique_lock lock(mutex);
    ++entered;
    cv.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
}

void Gate::Open() {
    {
        // The flag changes under the mutex, or a waiter that has just tested it could miss the
        // notification. The lock is released before notify_all so that woken threads do not block
        // on it.
        std::lock_guard lock(mutex);
        open = true;
    }
    cv.notify_all();
}

int Gate::Entered() {
    std::lock_guard lock(mutex);
    return entered;
}

PromoWorld::PromoWorld(WebLimits limits) : folder(world.DataDir() / "server") {
    std::filesystem::create_directories(folder / "pictures");
    server = std::make_unique<server::GameServer>(folder);
    // Port 0 lets the system choose, so Base() can be read for the address only after this.
    EXPECT_TRUE(server->Start("127.0.0.1", 0));
    PlatformSettings::Current().serverUrl = server->Base() + "/";
    // The client must be replaced before the next line moves the whole set into Services.
    fakes.services.web = std::make_unique<CurlWebClient>(limits);
    Services::Install(std::move(fakes.services));
    // Quitting becomes a count, so the test process lives on. The lambda holds this world, which
    // is why the destructor calls Restore().
    ServicesHooks::Get().Quit = [this] { ++quits; };
}

PromoWorld::~PromoWorld() {
    gate.Open();  // a held request must end before the server can stop
    Engine::Reset();
    ServicesHooks::Get().Restore();
    Services::Uninstall();
    PlatformSettings::Reset();
    server.reset();
}

// The total limit of 400 ms is far below the 30 s a Gate holds a request, so a stalled answer
// times out while the gate is still shut.
WebLimits PromoWorld::Quick() {
    WebLimits l;
    l.connectTimeoutMs = 2000;
    l.totalTimeoutMs = 400;
    return l;
}

void PromoWorld::Write(const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next request. Binary mode keeps picture bytes unchanged.
    std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << text;
}

void PromoWorld::Version(const std::string& ver) {
    // The text goes in without quotes: "7" gives the number 7, and a string value must bring its
    // own quotes.
    Write("version.json", R"({"version":{"ver":)" + ver + "}}");
}

void PromoWorld::List(const std::vector<json>& entries) {
    json doc = json::object();
    doc["data"] = json::array();
    for (const json& e : entries) doc["data"].push_back(e);
    Write("listapp.json", doc.dump());
}

void PromoWorld::Picture(const std::string& name, int motif) {
    Write("pictures/" + name, server::EncodePng(server::PaintIcon(motif, 40.0f * motif)));
}

std::string PromoWorld::PictureUrl(const std::string& name) const {
    return server->Base() + "/pictures/" + name;
}

std::string PromoWorld::ServedList() const {
    auto text = server::ReadFile(folder / "listapp.json");
    std::string out = text ? *text : "";
    // Searching again from the start ends because the inserted address holds no placeholder
    // itself; 8 is the placeholder's length.
    for (auto at = out.find("{{base}}"); at != std::string::npos; at = out.find("{{base}}"))
        out.replace(at, 8, server->Base());
    return out;
}

json PromoWorld::Entry(const std::string& package, const std::string& name, int power, int native,
                       const std::string& icon, const std::string& ss) {
    return {{"package", package},
            {"name", name},
            {"description", name + " in one line"},
            {"icon_url", icon},
            {"ss_url", ss},
            {"ads_power", std::to_string(power)},
            {"ads_native", std::to_string(native)}};
}

std::string PromoWorld::Own() {
    return PlatformSettings::Current().packageId;
}

// Configure and the sound controller are made only if absent, so a test may set up its own first.
void PromoWorld::Launch() {
    Engine::AwakeBatch batch;
    if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
    if (!SoundController::Sound) SoundController::Create();
    ControllerServer::Create();
}

// The log is emptied between the runs, so later log checks see the second run alone.
void PromoWorld::Relaunch() {
    Engine::Reset();
    Log::Clear();
    Launch();
}

bool PromoWorld::RunUntilDone(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        world.Step();
        auto* s = ControllerServer::Instance;
        // No pending pictures is not enough by itself: that also holds before any download has
        // begun.
        if (s && s->CheckDone() && s->PendingPictures() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Gives -1 when the storage object does not exist, which keeps that apart from an empty one with
// 0.
int PromoWorld::CountAG() {
    return AGAssetsStorage::Instance ? AGAssetsStorage::Instance->Count() : -1;
}

int PromoWorld::CountNAV() {
    return NAVAssetsStorage::Instance ? NAVAssetsStorage::Instance->Count() : -1;
}

int PromoWorld::CountMG() {
    return MGAssetsStorage::Instance ? MGAssetsStorage::Instance->Count() : -1;
}

FakePromoWorld::FakePromoWorld() {
    // Must equal the prefix used by Url(), or the game would ask for addresses that Serve() did
    // not fill.
    PlatformSettings::Current().serverUrl = "https://games.test/api/";
    Services::Install(std::move(fakes.services));
    ServicesHooks::Get().Quit = [this] { ++quits; };
}

FakePromoWorld::~FakePromoWorld() {
    Engine::Reset();
    ServicesHooks::Get().Restore();
    Services::Uninstall();
    PlatformSettings::Reset();
}

void FakePromoWorld::Serve(const std::string& ver, const std::vector<json>& entries) {
    web.SetText(Url("GetVersion.php"), R"({"version":{"ver":)" + ver + "}}");
    json doc = json::object();
    doc["data"] = json::array();
    for (const json& e : entries) doc["data"].push_back(e);
    web.SetText(Url("GetListApp.php"), doc.dump());
}

Picture FakePromoWorld::Pixels(int w, int h, Rgba colour) {
    Picture p;
    p.w = w;
    p.h = h;
    // Widening the width first keeps the product from overflowing int.
    p.px.assign(std::size_t(w) * h, colour);
    return p;
}

void FakePromoWorld::Launch() {
    Engine::AwakeBatch batch;
    if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
    if (!SoundController::Sound) SoundController::Create();
    ControllerServer::Create();
}

// Needs no sleep between frames, since the answers come from the fake client and not from a
// network.
bool FakePromoWorld::RunUntilDone(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        world.Step();
        auto* s = ControllerServer::Instance;
        if (s && s->CheckDone() && s->PendingPictures() == 0) return true;
    }
    return false;
}

// Ignores pending pictures, so a test can look at the state while downloads are still open.
bool FakePromoWorld::RunUntilChecked(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        world.Step();
        if (ControllerServer::Instance && ControllerServer::Instance->CheckDone()) return true;
    }
    return false;
}

}  // namespace velmora::test
