// The address checks that stand between the network and the browser or the store: any
// text as an address from the app list, a picture address, or a package name.
#include <cctype>
#include <string>

#include "FuzzSupport.h"
#include "platform/services/UrlPolicy.h"
#include "promo/PromoAddress.h"

using namespace velmora;

namespace {
bool Plain(const std::string& s) {
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string url = fuzz::Text(data, size);

    if (auto checked = UrlPolicy::Check(url)) {
        // Only the store page or an https address, printable, and stable when checked again.
        const std::string store = UrlPolicy::kStorePrefix;
        FUZZ_CHECK(checked->rfind(store, 0) == 0 || checked->rfind("https://", 0) == 0);
        FUZZ_CHECK(Plain(*checked));
        if (checked->rfind(store, 0) == 0)
            FUZZ_CHECK(UrlPolicy::IsPackageId(std::string_view(*checked).substr(store.size())));
        FUZZ_CHECK(UrlPolicy::Check(*checked) == checked);
        const std::string desktop = UrlPolicy::DesktopAddress(*checked);
        FUZZ_CHECK(desktop.rfind("https://", 0) == 0);
    }
    if (UrlPolicy::IsPackageId(url)) {
        FUZZ_CHECK(UrlPolicy::Check(UrlPolicy::kStorePrefix + url).has_value());
    }
    // A picture address on the game's own server must really be on it.
    const std::string base = "http://127.0.0.1:8080/api/";
    std::string head = url.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (PromoAddress::PictureAllowed(url, base) && head != "https://") {
        const std::string origin = "http://127.0.0.1:8080";
        std::string start = url.substr(0, origin.size());
        for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        FUZZ_CHECK(start == origin);
        FUZZ_CHECK(url.size() > origin.size() && url[origin.size()] == '/');
        FUZZ_CHECK(Plain(url) && url.find('\\') == std::string::npos);
    }
    return 0;
}
