#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Lifeline.h"
#include "platform/services/WebClient.h"

namespace velmora {

// The web client on libcurl. Requests queue for a few worker threads; each answer is
// checked, pictures are decoded there too, and the result is posted to the main thread.
// Rules every request follows:
// - only http and https addresses; a redirect must keep the scheme of the request;
// - TLS certificates and host names are verified;
// - connect and total timeouts, and a size limit checked against Content-Length and
//   again while the body arrives (also after decompression);
// - any status outside 2xx is a failure.
// Destroying the client aborts requests under way, drops queued ones and joins the
// workers; no callback runs after that.
class CurlWebClient : public WebClient {
  public:
    explicit CurlWebClient(WebLimits limits = {}, int workers = 2);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void GetText(const std::string& url, std::function<void(WebAnswer)> done) override;
    void GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) override;

    const WebLimits& Limits() const { return limits_; }

    // The address as it may appear in a log: scheme, host, port and path only, so
    // query texts never reach the log. Empty for an address that does not parse.
    static std::string LoggableUrl(const std::string& url);

  private:
    struct Job {
        std::string url;
        bool picture = false;
        std::function<void(WebAnswer)> textDone;
        std::function<void(PictureAnswer)> pictureDone;
    };

    void Enqueue(Job job);
    void WorkerLoop();
    WebAnswer Fetch(const std::string& url, std::size_t maxBytes);
    void Deliver(Job& job, WebAnswer answer);

    WebLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::atomic<bool> stopping_{false};
    // Pictures are decoded on these threads too; each tells the picture codec when it
    // ends (PictureDecoder::ThreadEnds), since a codec may keep per-thread state.
    std::vector<std::thread> workers_;
    Lifeline lifeline_;
};

}  // namespace velmora
