#pragma once
#include <string>
#include <string_view>

namespace velmora {

// What the promotion may do with addresses and package names that came from the network.
// The app list is outside input: a package name is only ever put into a store address when
// it has the form of a store package, and a picture is only fetched from https or from the
// game's own server.
class PromoAddress {
  public:
    // Letters, digits, '_' and '.', 2 to 255 of them.
    static bool IsStorePackage(std::string_view package);

    // Opens the store page of `package`. A name of any other form is logged (without
    // repeating it) and nothing is opened. `who` names the caller in the log line.
    static bool OpenStorePage(const std::string& package, std::string_view who);

    // An https address, or one on the configured server's own scheme, host and port.
    static bool PictureAllowed(std::string_view url);
    static bool PictureAllowed(std::string_view url, std::string_view serverBase);

    // This app's own package identifier (the system's, else the build's).
    static std::string OwnPackage();

    // "scheme://host[:port]" of an http or https base address, in lower case; empty when the
    // base is not one.
    static std::string Origin(std::string_view base);
};

}  // namespace velmora
