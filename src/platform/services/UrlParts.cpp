/*
 * Splits an absolute address into its parts and joins them again. Parse works from left to right,
 * cutting each part off the front of what remains, and gives nullopt as soon as a part breaks its
 * rules. It also evens out spellings: the scheme becomes lower case, an empty path becomes "/",
 * dot segments go and the port loses leading zeros. Text may therefore differ from the address
 * that was parsed.
 */
#include "platform/services/UrlParts.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velmora {
namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "/a/./b/../c" -> "/a/c": how a browser and libcurl read the path, so two spellings of one
// path are one address.
std::string RemoveDotSegments(std::string_view in) {
    std::vector<std::string_view> out;
    bool trailingSlash = false;
    std::size_t i = 1;  // past the leading slash
    // Running up to i == size lets the empty segment after a final slash through, so "/a/" gives
    // "a" and "" and keeps its slash.
    while (i <= in.size()) {
        std::size_t end = in.find('/', i);
        if (end == std::string_view::npos) end = in.size();
        std::string_view seg = in.substr(i, end - i);
        const bool last = end == in.size();
        if (seg == ".") {
            trailingSlash = last;
        } else if (seg == "..") {
            // At the root there is nothing to drop, so "/../a" becomes "/a".
            if (!out.empty()) out.pop_back();
            // A final "." or ".." names a folder: "/a/b/.." becomes "/a/", not "/a".
            trailingSlash = last;
        } else {
            out.push_back(seg);
            trailingSlash = false;
        }
        i = end + 1;
    }
    std::string path;
    for (std::string_view seg : out) {
        path += '/';
        path += seg;
    }
    if (path.empty() || trailingSlash) path += '/';
    return path;
}

}  // namespace

std::optional<UrlParts> UrlParts::Parse(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Only 0x21 to 0x7e pass. Spaces, line breaks and non-ASCII text must arrive
        // percent-escaped.
        if (u <= 0x20 || u >= 0x7f) return std::nullopt;
    }
    UrlParts p;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return std::nullopt;
    for (char c : url.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        p.scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view rest = url.substr(colon + 3);
    // min turns "not found" into the full length, for an address that ends after its host.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);
    // A browser reads a backslash as a slash: "https://a.example\@b.example/" is a.example
    // there and b.example to a reader that does not, so neither reading is taken.
    if (authority.find('\\') != std::string_view::npos) return std::nullopt;

    // The last '@' ends the login but its first ':' splits it: "u:a:b@h" gives user "u", password
    // "a:b" and host "h".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        std::string_view userinfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        const std::size_t split = userinfo.find(':');
        p.user = std::string(userinfo.substr(0, split));
        if (split != std::string_view::npos) p.password = std::string(userinfo.substr(split + 1));
    }
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // The shortest form let through is like "[::]", with the bracket at index 3. Only the
        // characters are checked, not whether they form a real IPv6 address. The brackets stay
        // part of host.
        if (close == std::string_view::npos || close < 3) return std::nullopt;
        for (char c : authority.substr(1, close - 1))
            if (!IsHex(c) && c != ':' && c != '.') return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t c = authority.find(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty() && (!port.empty() || !p.user.empty() || !p.password.empty()))
        return std::nullopt;
    if (host.empty() || host.front() != '[') {
        for (char c : host)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_' && c != '~')
                return std::nullopt;
    }
    p.host = std::string(host);
    if (!port.empty()) {
        // Both checks come before stoi, which would throw on text without digits or on a number
        // too big for int; five digits reach 99999 at most.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return std::nullopt;
        // Written back from the number, so "0443" becomes "443".
        p.port = std::to_string(number);
    }

    std::string_view path = rest.substr(0, std::min(rest.find_first_of("?#"), rest.size()));
    rest.remove_prefix(path.size());
    p.path = path.empty() ? std::string("/") : RemoveDotSegments(path);
    if (!rest.empty() && rest.front() == '?') {
        const std::size_t hash = std::min(rest.find('#'), rest.size());
        // The count leaves out the '?': in "?a=1#x" the '#' is at 4, so 3 characters, "a=1", are
        // taken. A lone "?" gives a query that is present but empty, and Text writes it back.
        p.query = std::string(rest.substr(1, hash - 1));
        rest.remove_prefix(hash);
    }
    if (!rest.empty()) p.fragment = std::string(rest.substr(1));  // rest starts with '#'
    return p;
}

std::string UrlParts::Text() const {
    std::string out = scheme + "://";
    if (!user.empty() || !password.empty()) {
        out += user;
        if (!password.empty()) out += ":" + password;
        out += '@';
    }
    out += Loggable().substr(scheme.size() + 3);
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

std::string UrlParts::Loggable() const {
    // Login, query and fragment stay out, since they may carry passwords or tokens.
    std::string out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    return out + path;
}

int UrlParts::PortNumber() const {
    // Parse leaves only digits here; a port set by hand must keep to that or stoi throws.
    if (!port.empty()) return std::stoi(port);
    if (scheme == "https") return 443;
    if (scheme == "http") return 80;
    // 0 stands for a scheme with no default port known here.
    return 0;
}

}  // namespace velmora
