/*
 * Text and picture answers both end in one template, which queues a closure on the lifeline. That
 * closure logs a failure, then moves the shared answer into the callback. Pictures are decoded
 * before queueing.
 */
#include "platform/services/WebDelivery.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/UrlParts.h"

namespace velmora {

namespace {

std::string Where(const std::string& url) {
    std::optional<UrlParts> p = UrlParts::Parse(url);
    std::string where = p ? p->Loggable() : std::string();
    // Covers both an address that does not parse and an empty loggable part.
    return where.empty() ? "(bad address)" : where;
}

template <class Answer>
void Post(const Lifeline& lifeline, const std::string& url, std::shared_ptr<Answer> result,
          std::function<void(Answer)> done) {
    // The text for the log is built now, so the closure keeps no reference to url.
    lifeline.Post([done = std::move(done), result, where = Where(url)] {
        if (!result->ok) Log::Line("WebClient: GET " + where + " failed: " + result->error);
        if (done) done(std::move(*result));
    });
}

}  // namespace

void PostTextAnswer(const Lifeline& lifeline, const std::string& url, WebAnswer answer,
                    std::function<void(WebAnswer)> done) {
    Post(lifeline, url, std::make_shared<WebAnswer>(std::move(answer)), std::move(done));
}

void PostPictureAnswer(const Lifeline& lifeline, const std::string& url, WebAnswer answer,
                       int maxPictureSide, std::function<void(PictureAnswer)> done) {
    auto result = std::make_shared<PictureAnswer>();
    result->status = answer.status;
    // A 200 answer whose body does not decode keeps status 200 while ok stays false.
    if (!answer.ok) {
        result->error = answer.error;
    } else if (PictureDecoder::Decode(answer.body, maxPictureSide, result->picture,
                                      result->error)) {
        result->ok = true;
    }
    Post(lifeline, url, std::move(result), std::move(done));
}

}  // namespace velmora
