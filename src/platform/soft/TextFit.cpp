#include "platform/soft/TextFit.h"

#include <algorithm>
#include <cmath>

namespace velmora::soft {

std::string FirstChars(const std::string& text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == chars) break;
    }
    return text.substr(0, i);
}

std::size_t CountChars(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Bounded(TextMeasure& m, std::string text, int wrapWidth) {
    if (text.size() > kMaxTextBytes) text = FirstChars(text, kMaxTextBytes);
    const int lineSkip = std::max(1, m.LineSkip());
    for (int round = 0; round < 8 && !text.empty(); ++round) {
        int w = 0;
        if (!m.Width(text, &w)) return {};
        double over = 0;  // how many times too big the picture would be
        if (wrapWidth <= 0) {
            over = double(w) / kMaxTextSide;
        } else {
            // Every break adds a line; words longer than the width are broken too, so the
            // lines of the whole width are an estimate from below. Two more for slack.
            const double lines =
                std::count(text.begin(), text.end(), '\n') + double(w) / double(wrapWidth) + 2;
            over = lines * lineSkip / kMaxTextSide;
        }
        if (over <= 1) return text;
        text = FirstChars(text, std::size_t(double(CountChars(text)) / over * 0.9));
    }
    return text;
}

int TextPx(const DrawItem& d) {
    return std::max(4, int(std::lround(d.fontPx)));
}

int OutlinePx(const DrawItem& d, int px) {
    return d.outline.a > 0 ? std::max(1, int(std::lround(px * 0.08f))) : 0;
}

const std::string& FitText(const DrawItem& d, int px, TextMeasure& m, std::string& storage,
                           int* wrapWidth) {
    // Only what the box can show is laid out: as many lines as fit its height, each at most
    // as many characters as the narrowest glyphs (about a fifth of the size) fill its width,
    // and a little more so that the last line still runs to the edge.
    const std::string* text = &d.text;
    if (d.w > 0 && d.h > 0) {
        const int lines = std::max(1, int(d.h / float(std::max(1, m.LineSkip()))));
        const std::size_t perLine = std::size_t(d.w / (px * 0.2f)) + 2;
        const std::size_t most = std::size_t(lines + 1) * perLine;
        if (d.text.size() > most && CountChars(d.text) > most) {
            storage = FirstChars(d.text, most);
            text = &storage;
        }
    }
    *wrapWidth = 0;
    bool multi = text->find('\n') != std::string::npos;
    if ((multi || d.h >= px * 2.2f) && d.w > 0) {
        // A box with room for several lines wraps; a one-line box never does.
        int tw = 0;
        if (text->size() > kMaxTextBytes)
            tw = kMaxTextSide;  // far too wide, whatever the glyphs
        else
            m.Width(*text, &tw);
        if (multi || tw > d.w) *wrapWidth = std::max(1, int(std::lround(d.w)));
    }
    return *text;
}

void PlaceText(const DrawItem& d, int px, int w, int h, float* x, float* y) {
    float left = d.cx - d.w * 0.5f;
    float tx = d.align == TextAlign::Left    ? left
               : d.align == TextAlign::Right ? d.cx + d.w * 0.5f - float(w)
                                             : d.cx - float(w) * 0.5f;
    *x = std::round(tx);
    const bool taller = d.h > 0 && float(h) > d.h + float(px);
    *y = std::round(taller ? d.cy - d.h * 0.5f : d.cy - float(h) * 0.5f);
}

bool HeldClip(const DrawItem& d, int w, int h, PixelRect* box) {
    const float px = std::max(4.0f, d.fontPx);
    if (!(d.w > 0 && d.h > 0 && (float(h) > d.h + px || float(w) > d.w + 2 * px))) return false;
    *box = {d.cx - d.w * 0.5f - px, d.cy - d.h * 0.5f - px * 0.25f, d.w + 2 * px, d.h + px * 0.5f};
    return true;
}

}  // namespace velmora::soft
