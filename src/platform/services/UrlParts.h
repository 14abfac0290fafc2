#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// An absolute address split into its parts, "scheme://user:password@host:port/path?query#frag",
// read strictly: the scheme and "://" spelled out, a host of letters, digits and "-._~" (or an
// IPv6 address in brackets), a port of digits up to 65535, no spaces or control characters
// anywhere. The address policy and both web clients (libcurl's and the browser's) read
// addresses through this one parser, so they agree on what an address names.
struct UrlParts {
    std::string scheme;  // lower case
    std::string user, password;
    std::string host;  // as written (brackets kept for IPv6); empty in "file:///a"
    std::string port;  // digits without leading zeros; empty when none was written
    std::string path;  // "/" when none was written; "." and ".." segments resolved
    std::optional<std::string> query, fragment;

    // nullopt for anything that is not such an address.
    static std::optional<UrlParts> Parse(std::string_view url);
    // The whole address in its normal form (parsing it again gives the same parts).
    std::string Text() const;
    // Scheme, host, port and path only: what a log may show without the query's texts.
    std::string Loggable() const;
    // The port, or the scheme's own (443, 80) when none was written; 0 for other schemes.
    int PortNumber() const;
};

}  // namespace velmora
