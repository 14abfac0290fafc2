#include "promo/PromoAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "platform/services/System.h"
#include "platform/services/UrlPolicy.h"
#include "progress/ServicesHooks.h"

namespace velmora {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Visible ASCII only, and no backslash: some parsers read it as a slash, which is how an
// address that looks like our server's can be made to lead elsewhere.
bool PlainAddress(std::string_view url) {
    if (url.empty() || url.size() > UrlPolicy::kMaxLength) return false;
    return std::all_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '\\';
    });
}

}  // namespace

bool PromoAddress::IsStorePackage(std::string_view package) {
    return UrlPolicy::IsPackageId(package);
}

bool PromoAddress::OpenStorePage(const std::string& package, std::string_view who) {
    if (!IsStorePackage(package)) {
        Log::Line(std::string(who) + ": not a store package name (" +
                  std::to_string(package.size()) + " characters), nothing opened");
        return false;
    }
    ServicesHooks::Get().OpenUrl(StorePageUrl(package));
    return true;
}

std::string PromoAddress::Origin(std::string_view base) {
    if (!PlainAddress(base)) return {};
    std::size_t sep = base.find("://");
    if (sep == std::string_view::npos) return {};
    std::string scheme = Lower(base.substr(0, sep));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view rest = base.substr(sep + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user name in the base would let "http://ourhost@elsewhere" pass for our host.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    return scheme + "://" + Lower(authority);
}

bool PromoAddress::PictureAllowed(std::string_view url, std::string_view serverBase) {
    if (!PlainAddress(url)) return false;
    if (Lower(url.substr(0, 8)) == "https://" && UrlPolicy::Check(url)) return true;
    std::string origin = Origin(serverBase);
    if (origin.empty() || url.size() <= origin.size()) return false;
    // The origin must end where the path begins, so "http://127.0.0.1:8080.evil" or
    // "http://127.0.0.1:8080@evil" never match "http://127.0.0.1:8080".
    return Lower(url.substr(0, origin.size())) == origin && url[origin.size()] == '/';
}

std::string PromoAddress::OwnPackage() {
    if (auto* system = Services::Get().system.get()) return system->PackageId();
    return PlatformSettings::Current().packageId;
}

bool PromoAddress::PictureAllowed(std::string_view url) {
    return PictureAllowed(url, PlatformSettings::Current().serverUrl);
}

}  // namespace velmora
