/*
 * Maps a video result to a fixed lower-case word; a value outside the three enumerators gives
 * "unknown".
 */
#include "platform/services/VideoNetwork.h"

namespace velmora {

const char* VideoResultName(VideoResult result) {
    switch (result) {
        case VideoResult::Finished:
            return "finished";
        case VideoResult::Skipped:
            return "skipped";
        case VideoResult::Failed:
            return "failed";
    }
    return "unknown";
}

}  // namespace velmora
