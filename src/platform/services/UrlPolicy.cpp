#include "platform/services/UrlPolicy.h"

#include <algorithm>
#include <cctype>

#include "platform/services/CurlLibrary.h"

namespace velmora {
namespace {

std::string Part(const CurlLibrary& curl, CURLU* h, CURLUPart part) {
    char* text = nullptr;
    std::string out;
    if (curl.urlGet(h, part, &text, 0) == CURLUE_OK && text) out = text;
    curl.freeText(text);
    return out;
}

}  // namespace

bool UrlPolicy::IsPackageId(std::string_view id) {
    if (id.size() < 2 || id.size() > 255) return false;
    // Dot-separated names, none of them empty: ".." (or a leading or trailing dot) names no
    // package, and read as a path it climbs out of the store's page.
    if (id.front() == '.' || id.back() == '.' || id.find("..") != std::string_view::npos)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

std::optional<std::string> UrlPolicy::Check(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return std::nullopt;
    auto printable = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u > 0x20 && u < 0x7f;  // no spaces, controls or raw non-ASCII bytes
        });
    };
    if (!printable(url)) return std::nullopt;

    std::string_view store(kStorePrefix);
    if (url.substr(0, store.size()) == store) {
        if (!IsPackageId(url.substr(store.size()))) return std::nullopt;
        return std::string(url);
    }

    // The address must spell out "https://host"; the parser would forgive a missing or
    // extra slash, and a forgiving reading is exactly what a crafted address relies on.
    std::string head(url.substr(0, 9));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (head.size() < 9 || head.compare(0, 8, "https://") != 0 || head[8] == '/')
        return std::nullopt;
    // No escapes in the host: the parser decodes them, and "%31%32%37.0.0.1" or "%31333"
    // come out as another host than the one written, sometimes only on a second reading.
    std::string_view authority = url.substr(8, url.find_first_of("/?#", 8) - 8);
    if (authority.find('%') != std::string_view::npos) return std::nullopt;

    const CurlLibrary* curl = CurlLibrary::Get();
    CURLU* h = curl ? curl->url() : nullptr;
    if (!h) return std::nullopt;
    std::optional<std::string> result;
    std::string text(url);
    if (curl->urlSet(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
        Part(*curl, h, CURLUPART_SCHEME) == "https" && !Part(*curl, h, CURLUPART_HOST).empty() &&
        Part(*curl, h, CURLUPART_USER).empty() && Part(*curl, h, CURLUPART_PASSWORD).empty()) {
        std::string normal = Part(*curl, h, CURLUPART_URL);
        // The parser decodes a percent-escaped host ("%ff" becomes a raw byte), so the
        // normal form is checked again: what we open must be what we would have accepted.
        if (normal.rfind("https://", 0) == 0 && printable(normal)) result = std::move(normal);
    }
    curl->urlCleanup(h);
    return result;
}

std::string UrlPolicy::DesktopAddress(const std::string& checked) {
    std::string_view store(kStorePrefix);
    if (checked.compare(0, store.size(), store) == 0) {
        return kStoreWebPrefix + checked.substr(store.size());
    }
    return checked;
}

}  // namespace velmora
