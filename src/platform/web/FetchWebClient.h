#pragma once
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/services/Lifeline.h"
#include "platform/services/WebClient.h"

struct emscripten_fetch_t;

namespace velmora::web {

// The web client of the browser build, on the Fetch API (emscripten_fetch). The desktop
// client's rules, as far as a page can hold to them:
// - only http and https addresses (read by the same parser as the desktop's), with a host;
// - the total timeout, and the size limits checked against the announced length and again
//   against what arrived (a request over the limit is aborted);
// - an answer that a redirect brought from another origin (scheme, host, port) is refused;
//   the browser itself follows redirects and verifies TLS;
// - any status outside 2xx is a failure.
// Answers are posted to the main thread and run when the frame loop pumps; destroying the
// client aborts what is under way and no callback runs after that.
class FetchWebClient : public WebClient {
  public:
    explicit FetchWebClient(WebLimits limits = {});
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    void GetText(const std::string& url, std::function<void(WebAnswer)> done) override;
    void GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) override;

    const WebLimits& Limits() const { return limits_; }

  private:
    struct Request;
    void Start(Request* r);
    void Finish(Request* r, emscripten_fetch_t* f);
    void Deliver(Request& r, WebAnswer answer);

    static void OnSuccess(emscripten_fetch_t* f);
    static void OnError(emscripten_fetch_t* f);
    static void OnProgress(emscripten_fetch_t* f);

    WebLimits limits_;
    std::unordered_set<Request*> running_;
    Lifeline lifeline_;
};

}  // namespace velmora::web
