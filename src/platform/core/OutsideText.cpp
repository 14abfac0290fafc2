#include "platform/core/OutsideText.h"

namespace velmora::OutsideText {

namespace {

// Where a cut at `maxBytes` may fall: back to the start of the UTF-8 sequence it would split.
std::size_t CutPoint(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t end = maxBytes;
    // Continuation bytes are 10xxxxxx; a sequence is at most four bytes long.
    for (int back = 0; back < 4 && end > 0; ++back) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
        --end;
    }
    return end;
}

}  // namespace

std::string Cut(std::string_view text, std::size_t maxBytes) {
    return std::string(text.substr(0, CutPoint(text, maxBytes)));
}

bool CutInPlace(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return false;
    text.resize(CutPoint(text, maxBytes));
    return true;
}

}  // namespace velmora::OutsideText
