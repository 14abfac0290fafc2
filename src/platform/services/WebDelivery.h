#pragma once
#include <functional>
#include <string>

#include "platform/services/Lifeline.h"
#include "platform/services/WebClient.h"

namespace velmora {

// How every web client hands a finished GET back to the game: the callback runs later on
// the main thread, guarded by the client's lifeline, and a failure is logged first with
// the address's loggable part only (no query texts in the log). A picture answer is
// decoded here, on the thread that finished the request, within the side limit.
void PostTextAnswer(const Lifeline& lifeline, const std::string& url, WebAnswer answer,
                    std::function<void(WebAnswer)> done);
void PostPictureAnswer(const Lifeline& lifeline, const std::string& url, WebAnswer answer,
                       int maxPictureSide, std::function<void(PictureAnswer)> done);

}  // namespace velmora
