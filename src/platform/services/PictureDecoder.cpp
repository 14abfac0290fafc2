/*
 * Reads a picture's format and size from its header bytes, then has the installed codec decode the
 * pixels. Decode checks the size twice, once from the header before the codec does any work and
 * again on the decoded result. The codec is a shared atomic pointer that is not owned here, so it
 * must outlive its use.
 */
#include "platform/services/PictureDecoder.h"

#include <atomic>
#include <cstring>

namespace velmora {
namespace {

unsigned Byte(std::string_view b, std::size_t i) {
    // Plain char may be signed; the cast keeps 0xFF at 255 instead of -1.
    return static_cast<unsigned char>(b[i]);
}

// Reads four bytes, highest first: 00 00 01 E0 gives 480. The caller must make sure i + 3 is
// inside the data.
unsigned long Be32(std::string_view b, std::size_t i) {
    return (static_cast<unsigned long>(Byte(b, i)) << 24) | (Byte(b, i + 1) << 16) |
           (Byte(b, i + 2) << 8) | Byte(b, i + 3);
}

unsigned Be16(std::string_view b, std::size_t i) {
    return (Byte(b, i) << 8) | Byte(b, i + 1);
}

PictureDecoder::Header SniffPng(std::string_view b) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4), so the reads at 16 and 20 stay in bounds.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return {};
    if (b.substr(12, 4) != "IHDR") return {};
    return {PictureDecoder::Format::Png, static_cast<long long>(Be32(b, 16)),
            static_cast<long long>(Be32(b, 20))};
}

PictureDecoder::Header SniffJpeg(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return {};
    std::size_t i = 2;
    // Walk the segments up to the first frame header, which holds the size.
    while (i + 4 <= b.size()) {
        if (Byte(b, i) != 0xFF) return {};
        unsigned marker = Byte(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            i += 2;
            continue;
        }
        // Compressed data follows a scan marker and cannot be walked by segment lengths, so the
        // search ends here.
        if (marker == 0xD9 || marker == 0xDA) return {};  // image data before any frame header
        unsigned length = Be16(b, i + 2);
        if (length < 2) return {};
        // C0 to CF are frame headers except C4, C8 and CC, which carry no picture size.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The loop guarantees only four bytes, while the size fields reach i + 8. Height is
            // stored before width.
            if (i + 9 > b.size()) return {};
            return {PictureDecoder::Format::Jpeg, static_cast<long long>(Be16(b, i + 7)),
                    static_cast<long long>(Be16(b, i + 5))};
        }
        // The length counts its own two bytes but not the marker's two: length 16 moves on by 18.
        // A length below 2 was rejected above.
        i += 2 + length;
    }
    return {};
}

std::atomic<const PictureCodec*> installed{nullptr};

}  // namespace

PictureDecoder::Header PictureDecoder::Sniff(std::string_view bytes) {
    Header h = SniffPng(bytes);
    return h.format != Format::Unknown ? h : SniffJpeg(bytes);
}

bool PictureDecoder::Decode(std::string_view bytes, int maxSide, Picture& out, std::string& error) {
    Header h = Sniff(bytes);
    if (h.format == Format::Unknown) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    // The limit applies to each side and is inclusive: with maxSide 1024, 1024x1024 passes and
    // 1025x10 does not.
    if (h.width <= 0 || h.height <= 0 || h.width > maxSide || h.height > maxSide) {
        error = "picture of " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                " is over the limit of " + std::to_string(maxSide);
        return false;
    }
    const PictureCodec* codec = installed.load();
    if (!codec) {
        error = "no picture decoder in this build";
        return false;
    }
    // Decoding into a local leaves out untouched on every failure path.
    Picture decoded;
    if (!codec->Decode(bytes, h.format, decoded, error)) return false;
    // The header may lie about the size the pixels really have.
    bool fits = decoded.w > 0 && decoded.h > 0 && decoded.w <= maxSide && decoded.h <= maxSide &&
                decoded.px.size() == static_cast<std::size_t>(decoded.w) * decoded.h;
    if (!fits) {
        error = "decoded picture is over the limit";
        return false;
    }
    out.w = decoded.w;
    out.h = decoded.h;
    out.px = std::move(decoded.px);
    return true;
}

void PictureDecoder::InstallCodec(const PictureCodec* codec) {
    installed.store(codec);
}

const PictureCodec* PictureDecoder::InstalledCodec() {
    return installed.load();
}

// Passes the call on to the installed codec, and does nothing when there is none.
void PictureDecoder::ThreadEnds() {
    if (const PictureCodec* codec = installed.load()) codec->ThreadEnds();
}

}  // namespace velmora
