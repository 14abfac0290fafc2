/*
 * Gives each progression status its text and checks names, answering with the reason for a refusal
 * or with an empty string when the names pass.
 */
#include "platform/services/Analytics.h"

namespace velmora {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Start";
}

std::string AnalyticsNameProblem(const std::string& what, const std::string& name) {
    if (name.empty()) return what + " without a name";
    // The length is counted in bytes: 256 pass, 257 are refused.
    if (name.size() > 256) return what + " name longer than 256 characters";
    return {};
}

std::string ProgressionProblem(const std::vector<std::string>& names) {
    if (names.empty() || names.size() > 3) {
        return "progression needs one to three names, not " + std::to_string(names.size());
    }
    for (auto& n : names) {
        if (n.empty()) return "progression with an empty name";
    }
    return {};
}

}  // namespace velmora
