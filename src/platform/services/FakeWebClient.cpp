/*
 * Serves web requests from a table of routes keyed by exact address. GetText and GetPicture wrap
 * their work in a closure and pass it to Answer, which records the request and either posts the
 * closure to the main thread or holds it for Release or ReleaseAll. The route is read only when
 * the closure runs, so changes made to the table before then affect requests already under way.
 */
#include "platform/services/FakeWebClient.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace velmora {

void FakeWebClient::SetText(const std::string& url, std::string body, int status) {
    Route r;
    // Only 2xx counts as success: 204 is ok, while 404 fails with the error "HTTP 404".
    r.ok = status >= 200 && status <= 299;
    r.status = status;
    r.body = std::move(body);
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    routes_[url] = std::move(r);
}

void FakeWebClient::SetPicture(const std::string& url, Picture picture) {
    // A new Route already means ok with status 200, so only the picture needs setting.
    Route r;
    r.picture = std::move(picture);
    routes_[url] = std::move(r);
}

void FakeWebClient::SetFailure(const std::string& url, std::string error, int status) {
    Route r;
    r.ok = false;
    r.status = status;
    r.error = std::move(error);
    routes_[url] = std::move(r);
}

void FakeWebClient::Remove(const std::string& url) {
    routes_.erase(url);
}

int FakeWebClient::CountRequests(const std::string& url) const {
    return static_cast<int>(std::count(requests.begin(), requests.end(), url));
}

FakeWebClient::Route FakeWebClient::Lookup(const std::string& url) const {
    auto it = routes_.find(url);
    if (it != routes_.end()) return it->second;
    // An unknown address gets status 0, meaning no HTTP answer came at all, unlike a route set
    // with 404.
    Route none;
    none.ok = false;
    none.status = 0;
    none.error = "could not connect";
    return none;
}

void FakeWebClient::Answer(const std::string& url, std::function<void()> deliver) {
    requests.push_back(url);
    if (hold) {
        held_.push_back({url, std::move(deliver)});
    } else {
        lifeline_.Post(std::move(deliver));
    }
}

void FakeWebClient::GetText(const std::string& url, std::function<void(WebAnswer)> done) {
    Answer(url, [this, url, done = std::move(done)] {
        Route r = Lookup(url);  // looked up when answered: a test may change it meanwhile
        WebAnswer a;
        a.ok = r.ok;
        a.status = r.status;
        a.error = r.error;
        // The body of a failed route is withheld; the caller sees only the status and error.
        if (r.ok) a.body = r.body;
        if (!a.ok) Log::Line("WebClient: GET " + url + " failed: " + a.error);
        if (done) done(std::move(a));
    });
}

void FakeWebClient::GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) {
    Answer(url, [this, url, done = std::move(done)] {
        Route r = Lookup(url);
        PictureAnswer a;
        a.status = r.status;
        a.error = r.error;
        // A route can succeed as a request and still fail as a picture: an empty picture gives ok
        // false but keeps status 200.
        a.ok = r.ok && r.picture.w > 0 && r.picture.h > 0;
        if (r.ok && !a.ok) a.error = "not a PNG or JPEG picture";
        if (a.ok) a.picture = r.picture;
        if (!a.ok) Log::Line("WebClient: GET " + url + " failed: " + a.error);
        if (done) done(std::move(a));
    });
}

bool FakeWebClient::Release(const std::string& url) {
    // Requests are held in order of arrival, so the first match is the oldest one for this
    // address.
    auto it = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.url == url; });
    if (it == held_.end()) return false;
    // Releasing only posts the answer; the callback runs when the main thread gets to it. The
    // closure must be moved out before erase invalidates the iterator.
    lifeline_.Post(std::move(it->deliver));
    held_.erase(it);
    return true;
}

int FakeWebClient::ReleaseAll() {
    int n = static_cast<int>(held_.size());
    for (auto& h : held_) lifeline_.Post(std::move(h.deliver));
    held_.clear();
    return n;
}

}  // namespace velmora
