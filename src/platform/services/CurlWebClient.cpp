/*
 * Fetches texts and pictures over HTTP on a small pool of worker threads. GetText and GetPicture
 * wrap the request in a Job, Enqueue checks its address and queues it, and a worker takes it
 * through Fetch and then Deliver, which posts the answer. The queue is guarded by the mutex, while
 * the stopping flag is also read without it, by running transfers and by workers after a fetch.
 * Destruction raises that flag, drops what is queued and joins the workers.
 */
#include "platform/services/CurlWebClient.h"

#ifdef __linux__
#include <pthread.h>
#endif

#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/UrlParts.h"
#include "platform/services/WebDelivery.h"

namespace velmora {
namespace {

std::optional<UrlParts> ParseUrl(const std::string& url) {
    return UrlParts::Parse(url);
}

// Gathers the body of one transfer. Each hop of a redirect has its own, so the body of a redirect
// answer never mixes with the final one.
struct Sink {
    std::string body;
    std::size_t max = 0;
    bool tooBig = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t len = size * count;
    // With a limit of 100 and 90 bytes held, a piece of 20 is refused whole and the transfer ends;
    // a piece of 10 still fits.
    if (sink->body.size() + len > sink->max) {
        sink->tooBig = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body.append(data, len);
    return len;
}

// Curl calls this during a transfer, and a non-zero result aborts it. Destruction therefore need
// not wait for the time limit of a slow request.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string Reason(CURLcode rc, const Sink& sink) {
    switch (rc) {
        case CURLE_FILESIZE_EXCEEDED:
            return "answer larger than " + std::to_string(sink.max) + " bytes";
        case CURLE_WRITE_ERROR:
            // Curl reports a stop from WriteBody as a plain write error; the flag tells the size
            // limit from other causes.
            return sink.tooBig ? "answer larger than " + std::to_string(sink.max) + " bytes"
                               : "write error";
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_COULDNT_CONNECT:
            return "could not connect";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "host not found";
        // The first address was checked before the request, so this comes from a redirect.
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "redirect to another scheme refused";
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects";
        case CURLE_ABORTED_BY_CALLBACK:
            return "cancelled";
        default:
            // The table cannot be null here, since a result code comes only from a transfer made
            // through it.
            return CurlLibrary::Get()->easyStrerror(rc);
    }
}

}  // namespace

CurlWebClient::CurlWebClient(WebLimits limits, int workers) : limits_(limits) {
    if (workers < 1) workers = 1;
    for (int i = 0; i < workers; ++i) {
        // A thread that cannot be started is logged and left out. The client then works with fewer
        // workers, and with none Enqueue answers each request with an error.
        try {
            workers_.emplace_back([this] {
#ifdef __linux__
                pthread_setname_np(pthread_self(), "velmora-web");  // as shown by top and gdb
#endif
                WorkerLoop();
                PictureDecoder::ThreadEnds();
            });
        } catch (const std::system_error& e) {
            Log::Line(std::string("WebClient: cannot start a worker: ") + e.what());
        }
    }
}

CurlWebClient::~CurlWebClient() {
    {
        // The flag is set under the lock so that a worker between testing its wait condition and
        // falling asleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // The workers use this object's queue and limits, so it cannot go away before they have ended.
    for (std::thread& t : workers_) t.join();
}

// Gives an empty string for an address that cannot be parsed, so the raw text is not passed on to
// a log.
std::string CurlWebClient::LoggableUrl(const std::string& url) {
    std::optional<UrlParts> p = ParseUrl(url);
    return p ? p->Loggable() : std::string();
}

void CurlWebClient::GetText(const std::string& url, std::function<void(WebAnswer)> done) {
    Job job;
    job.url = url;
    job.textDone = std::move(done);
    Enqueue(std::move(job));
}

void CurlWebClient::GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) {
    Job job;
    job.url = url;
    job.picture = true;
    job.pictureDone = std::move(done);
    Enqueue(std::move(job));
}

// Refusals go through Deliver like real answers, so the caller hears of a bad address by the same
// route as of a failed fetch.
void CurlWebClient::Enqueue(Job job) {
    std::optional<UrlParts> p = ParseUrl(job.url);
    if (!p || (p->scheme != "http" && p->scheme != "https") || p->host.empty()) {
        WebAnswer refused;
        bool otherScheme = p && p->scheme != "http" && p->scheme != "https";
        refused.error =
            otherScheme ? "only http and https addresses are fetched" : "not a valid address";
        Deliver(job, std::move(refused));  // still later, on the main thread
        return;
    }
    // Without this a job would wait in the queue for ever, its callback never called.
    if (workers_.empty()) {
        WebAnswer none;
        none.error = "no worker to run the request";
        Deliver(job, std::move(none));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A job that arrives during shutdown is dropped without an answer.
        if (stopping_) return;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CurlWebClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            // The lock covers only the taking of a job; holding it during Fetch would block
            // Enqueue and the other workers for a whole transfer.
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping is tested before the queue, so shutdown wins over jobs still waiting.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        WebAnswer answer =
            Fetch(job.url, job.picture ? limits_.maxPictureBytes : limits_.maxTextBytes);
        if (stopping_) return;  // nobody is left to hear the answer
        Deliver(job, std::move(answer));
    }
}

namespace {

// Scheme, host and port, the way a browser tells one origin from another.
std::string Origin(const UrlParts& p) {
    std::string out = p.scheme + "://" + p.host + ":" + std::to_string(p.PortNumber());
    // Host names do not depend on case, so a redirect that only changes the case of the host stays
    // within the origin.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

WebAnswer CurlWebClient::Fetch(const std::string& first, std::size_t maxBytes) {
    WebAnswer answer;
    // Every redirect is compared with this first address, not with the hop before it.
    const UrlParts start = ParseUrl(first).value_or(UrlParts{});
    const std::string agent = "Velmora/" + PlatformSettings::FromBuild().versionText;
    // Redirects are followed here, one at a time, and only within the first address's origin
    // (scheme, host and port): the server's answers and pictures never come from a host the
    // address did not name, and an https request is never led to plain http.
    const auto began = std::chrono::steady_clock::now();
    std::string url = first;
    for (int hop = 0;; ++hop) {
        const long spent = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - began)
                                    .count());
        // All hops share one time budget: with 10000 ms in total and 4000 spent on the first hop,
        // the second gets 6000.
        const long left = long(limits_.totalTimeoutMs) - spent;
        // Curl takes a timeout of 0 as no limit at all, so a spent budget has to end here.
        if (left <= 0) {
            answer.error = "timed out";
            return answer;
        }
        const CurlLibrary* curl = CurlLibrary::Get();
        CURL* c = curl ? curl->easyInit() : nullptr;
        if (!c) {
            answer.error = "cannot start a request";
            return answer;
        }
        Sink sink;
        sink.max = maxBytes;
        curl->easySetopt(c, CURLOPT_URL, url.c_str());
        curl->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // Curl must hand back each redirect instead of following it, or the origin check below
        // would never see it.
        curl->easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl->easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl->easySetopt(c, CURLOPT_TIMEOUT_MS, left);
        // Keeps curl from using signals for its timeouts, which would not work safely with several
        // threads.
        curl->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
        curl->easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // This stops an answer whose announced size is too large before its body is read;
        // WriteBody catches one that announces no size or grows past the limit.
        curl->easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        curl->easySetopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
        curl->easySetopt(c, CURLOPT_WRITEDATA, &sink);
        // Curl calls the progress function only while progress is switched on, so CheckStop
        // depends on this line.
        curl->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
        curl->easySetopt(c, CURLOPT_XFERINFOFUNCTION, CheckStop);
        curl->easySetopt(c, CURLOPT_XFERINFODATA, &stopping_);
        curl->easySetopt(c, CURLOPT_USERAGENT, agent.c_str());
        curl->easySetopt(c, CURLOPT_ACCEPT_ENCODING, "");
        // The loopback host never goes through a proxy from the environment.
        curl->easySetopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

        CURLcode rc = curl->easyPerform(c);
        long status = 0;
        curl->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl->easyGetinfo(c, CURLINFO_REDIRECT_URL, &location);
        // The text belongs to the handle and is freed by the cleanup below, so it is copied first.
        const std::string next = location ? location : "";
        curl->easyCleanup(c);

        // Set before the error test, so a failed transfer still carries the status if one arrived.
        answer.status = static_cast<int>(status);
        if (rc != CURLE_OK) {
            answer.error = Reason(rc, sink);
            return answer;
        }
        // A 3xx answer that names no target falls through and is reported as an HTTP error.
        if (status >= 300 && status <= 399 && !next.empty()) {
            // With a limit of 3, hops 0, 1 and 2 may each follow a redirect, and one more at hop 3
            // is refused.
            if (hop >= limits_.maxRedirects) {
                answer.error = "too many redirects";
                return answer;
            }
            const std::optional<UrlParts> to = ParseUrl(next);
            // Tested apart from the origin only to give a more exact reason; the origin includes
            // the scheme too.
            if (!to || to->scheme != start.scheme) {
                answer.error = "redirect to another scheme refused";
                return answer;
            }
            if (Origin(*to) != Origin(start)) {
                answer.error = "redirect to another host refused";
                return answer;
            }
            url = next;
            continue;
        }
        // Only a 2xx status counts as success; for others the body is dropped and the error holds
        // the number, as in "HTTP 404".
        if (status < 200 || status > 299) {
            answer.error = "HTTP " + std::to_string(status);
        } else {
            answer.ok = true;
            answer.body = std::move(sink.body);
        }
        return answer;
    }
}

// Runs on the caller's thread for refusals and on a worker for fetched answers. The callback is
// moved out of the job, so a job can be delivered only once.
void CurlWebClient::Deliver(Job& job, WebAnswer answer) {
    if (job.picture) {
        PostPictureAnswer(lifeline_, job.url, std::move(answer), limits_.maxPictureSide,
                          std::move(job.pictureDone));
    } else {
        PostTextAnswer(lifeline_, job.url, std::move(answer), std::move(job.textDone));
    }
}

}  // namespace velmora
