#include "platform/web/FetchWebClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/UrlParts.h"
#include "platform/services/WebDelivery.h"

namespace {

// (JavaScript, which clang-format would take apart.)
// clang-format off
// Emscripten's own close frees the request while its XMLHttpRequest goes on and later writes
// into the freed memory; aborting the XMLHttpRequest itself first ends it for good (this
// emcc's fetch has no abort handler, so no callback follows).
EM_JS(void, AbortRequest, (unsigned id), {
    if (typeof Fetch === 'undefined') return;
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
})
// Where the answer really came from, after the redirects the browser followed ('' unknown).
EM_JS(char*, AnswerAddress, (unsigned id), {
    if (typeof Fetch === 'undefined') return 0;
    var xhr = Fetch.xhrs[id - 1];
    var url = xhr && xhr.responseURL ? xhr.responseURL : "";
    var n = lengthBytesUTF8(url) + 1;
    var p = _malloc(n);
    stringToUTF8(url, p, n);
    return p;
})
// clang-format on

// Scheme, host and port, the way a browser tells one origin from another.
std::string Origin(const velmora::UrlParts& p) {
    std::string out = p.scheme + "://" + p.host + ":" + std::to_string(p.PortNumber());
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

namespace velmora::web {

struct FetchWebClient::Request {
    FetchWebClient* owner = nullptr;
    std::string url, origin;
    bool picture = false;
    std::size_t max = 0;
    bool tooBig = false;
    double startedMs = 0;
    std::function<void(WebAnswer)> textDone;
    std::function<void(PictureAnswer)> pictureDone;
    emscripten_fetch_t* fetch = nullptr;
};

FetchWebClient::FetchWebClient(WebLimits limits) : limits_(limits) {}

FetchWebClient::~FetchWebClient() {
    // An aborted request ends there, without another event: each is freed here.
    auto running = running_;
    running_.clear();
    for (Request* r : running) {
        if (r->fetch) {
            AbortRequest(r->fetch->id);
            r->fetch->__attributes.onerror = nullptr;
            emscripten_fetch_close(r->fetch);
        }
        delete r;
    }
}

void FetchWebClient::GetText(const std::string& url, std::function<void(WebAnswer)> done) {
    auto* r = new Request;
    r->url = url;
    r->textDone = std::move(done);
    Start(r);
}

void FetchWebClient::GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) {
    auto* r = new Request;
    r->url = url;
    r->picture = true;
    r->pictureDone = std::move(done);
    Start(r);
}

void FetchWebClient::Start(Request* r) {
    std::unique_ptr<Request> own(r);
    std::optional<UrlParts> p = UrlParts::Parse(r->url);
    if (!p || (p->scheme != "http" && p->scheme != "https") || p->host.empty()) {
        WebAnswer refused;
        const bool otherScheme = p && p->scheme != "http" && p->scheme != "https";
        refused.error =
            otherScheme ? "only http and https addresses are fetched" : "not a valid address";
        Deliver(*r, std::move(refused));  // still later, on the main thread
        return;
    }
    r->owner = this;
    r->origin = Origin(*p);
    r->max = r->picture ? limits_.maxPictureBytes : limits_.maxTextBytes;
    r->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(limits_.totalTimeoutMs);
    attr.onsuccess = &FetchWebClient::OnSuccess;
    attr.onerror = &FetchWebClient::OnError;
    attr.onprogress = &FetchWebClient::OnProgress;
    attr.userData = r;
    const std::string address = p->Text();
    running_.insert(own.release());
    emscripten_fetch_t* f = emscripten_fetch(&attr, address.c_str());
    if (running_.count(r)) r->fetch = f;  // unless it has already ended
}

void FetchWebClient::OnProgress(emscripten_fetch_t* f) {
    auto* r = static_cast<Request*>(f->userData);
    if (r->tooBig) return;
    // The announced length, then what has arrived so far.
    if (f->totalBytes > r->max || f->dataOffset + f->numBytes > r->max) {
        r->tooBig = true;
        AbortRequest(f->id);  // no event follows an abort: the request ends here
        OnSuccess(f);
    }
}

void FetchWebClient::OnSuccess(emscripten_fetch_t* f) {
    auto* r = static_cast<Request*>(f->userData);
    r->owner->Finish(r, f);
}

void FetchWebClient::OnError(emscripten_fetch_t* f) {
    OnSuccess(f);  // Finish tells the two apart by the status
}

void FetchWebClient::Finish(Request* r, emscripten_fetch_t* f) {
    std::unique_ptr<Request> own(r);
    running_.erase(r);
    WebAnswer answer;
    answer.status = f->status;
    const bool ok2xx = f->status >= 200 && f->status <= 299 && f->readyState == 4;
    if (r->tooBig || f->numBytes > r->max) {
        answer.error = "answer larger than " + std::to_string(r->max) + " bytes";
        answer.status = 0;
    } else if (f->status == 0) {
        answer.error = emscripten_get_now() - r->startedMs >= double(limits_.totalTimeoutMs)
                           ? "timed out"
                           : "could not connect";
    } else if (!ok2xx) {
        answer.error = "HTTP " + std::to_string(f->status);
    } else {
        char* from = AnswerAddress(f->id);
        std::optional<UrlParts> came = UrlParts::Parse(from ? from : "");
        std::free(from);
        if (came && Origin(*came) != r->origin) {
            answer.error = "redirect to another host refused";
        } else {
            answer.ok = true;
            answer.body.assign(f->data, std::size_t(f->numBytes));
        }
    }
    // Closing a finished request frees it; one that ended in an error would call the error
    // handler once more from the close.
    f->__attributes.onerror = nullptr;
    emscripten_fetch_close(f);
    Deliver(*r, std::move(answer));
}

void FetchWebClient::Deliver(Request& r, WebAnswer answer) {
    if (r.picture) {
        PostPictureAnswer(lifeline_, r.url, std::move(answer), limits_.maxPictureSide,
                          std::move(r.pictureDone));
    } else {
        PostTextAnswer(lifeline_, r.url, std::move(answer), std::move(r.textDone));
    }
}

}  // namespace velmora::web
