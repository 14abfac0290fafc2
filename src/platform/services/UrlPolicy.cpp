#include "platform/services/UrlPolicy.h"

#include <algorithm>
#include <cctype>

#include "platform/services/UrlParts.h"

namespace velmora {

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

    // The address must spell out "https://host"; a browser would forgive a missing or
    // extra slash, and a forgiving reading is exactly what a crafted address relies on.
    std::string head(url.substr(0, 9));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (head.size() < 9 || head.compare(0, 8, "https://") != 0 || head[8] == '/')
        return std::nullopt;
    // No escapes in the host: a browser decodes them, and "%31%32%37.0.0.1" or "%31333" come
    // out as another host than the one written, sometimes only on a second reading.
    std::string_view authority = url.substr(8, url.find_first_of("/?#", 8) - 8);
    if (authority.find('%') != std::string_view::npos) return std::nullopt;

    std::optional<UrlParts> parts = UrlParts::Parse(url);
    if (!parts || parts->scheme != "https" || parts->host.empty() || !parts->user.empty() ||
        !parts->password.empty())
        return std::nullopt;
    std::string normal = parts->Text();
    // What we open must be what we would have accepted, checked once more on the text itself.
    if (normal.rfind("https://", 0) != 0 || !printable(normal)) return std::nullopt;
    return normal;
}

std::string UrlPolicy::DesktopAddress(const std::string& checked) {
    std::string_view store(kStorePrefix);
    if (checked.compare(0, store.size(), store) == 0) {
        return kStoreWebPrefix + checked.substr(store.size());
    }
    return checked;
}

}  // namespace velmora
