#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/Lifeline.h"
#include "platform/services/WebClient.h"

namespace velmora {

// The web client for tests: answers come from a table the test fills, by exact address.
// An address not in the table fails like a dead server. With `hold` on, answers wait
// until the test releases them, so it can finish downloads in any order it likes.
class FakeWebClient : public WebClient {
  public:
    struct Route {
        bool ok = true;
        int status = 200;
        std::string body;   // text answers
        Picture picture;    // picture answers
        std::string error;  // for failures
    };

    // --- chosen by the test ---
    bool hold = false;
    void SetText(const std::string& url, std::string body, int status = 200);
    void SetPicture(const std::string& url, Picture picture);
    void SetFailure(const std::string& url, std::string error, int status = 0);
    void Remove(const std::string& url);

    // --- what the game asked for, in order ---
    std::vector<std::string> requests;
    int CountRequests(const std::string& url) const;

    // --- driven by the test ---
    int Waiting() const { return static_cast<int>(held_.size()); }
    bool Release(const std::string& url);  // the oldest held request for url; false if none
    int ReleaseAll();

    void GetText(const std::string& url, std::function<void(WebAnswer)> done) override;
    void GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) override;

  private:
    struct Held {
        std::string url;
        std::function<void()> deliver;
    };
    Route Lookup(const std::string& url) const;
    void Answer(const std::string& url, std::function<void()> deliver);

    std::map<std::string, Route> routes_;
    std::vector<Held> held_;
    Lifeline lifeline_;
};

}  // namespace velmora
