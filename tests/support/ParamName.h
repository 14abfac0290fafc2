#pragma once
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::test {

// A parametrised case's name for gtest and ctest made from words that describe it: letters
// and digits kept, every other run of characters one underscore, at most `limit` long. Without
// a name gtest prints the case's bytes, which differ from build to build, so `ctest -R`
// could not pick a case.
inline std::string ParamName(std::string_view words, std::size_t limit = 48) {
    std::string out;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
        if (out.size() >= limit) break;
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "case" : out;
}

}  // namespace velmora::test
