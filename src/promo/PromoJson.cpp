#include "promo/PromoJson.h"
#include "platform/compat/Charconv.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/OutsideText.h"

namespace velmora {

namespace {

std::string Trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<double> Number(const nlohmann::json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    std::string text = Trimmed(v.get<std::string>());
    double d = 0;
    auto [end, ec] = FromChars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// How long each member may be, and whether a longer one is cut (a text shown to the player)
// or emptied (a package, an address or a number: a cut one would name something else).
struct Limit {
    std::size_t bytes;
    bool cut;
};

Limit TextLimit(const std::string& member) {
    static constexpr std::pair<const char*, Limit> kLimits[] = {
        {"name", {OutsideText::kName, true}},       {"description", {OutsideText::kLine, true}},
        {"version", {OutsideText::kVersion, true}}, {"icon_url", {OutsideText::kAddress, false}},
        {"ss_url", {OutsideText::kAddress, false}}, {"package", {OutsideText::kPackage, false}},
    };
    for (auto& [name, limit] : kLimits)
        if (member == name) return limit;
    // "version_code", "index", "ads_power", "ads_native" and anything unknown
    return {OutsideText::kVersion, false};
}

}  // namespace

int PromoJson::CutTexts(nlohmann::json& list) {
    if (!list.is_object()) return 0;
    auto data = list.find("data");
    if (data == list.end() || !data->is_array()) return 0;
    int cut = 0;
    for (auto& entry : *data) {
        if (!entry.is_object()) continue;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!it->is_string()) continue;
            auto& text = it->get_ref<std::string&>();
            const Limit limit = TextLimit(it.key());
            if (text.size() <= limit.bytes) continue;
            if (limit.cut)
                OutsideText::CutInPlace(text, limit.bytes);
            else
                text.clear();
            ++cut;
        }
    }
    return cut;
}

std::optional<nlohmann::json> PromoJson::Parse(const std::string& text) {
    // No exceptions: a broken document is an ordinary answer from the network.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::string PromoJson::Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned() || it->is_boolean()) return it->dump();
    if (it->is_number_float()) return it->dump();
    return {};
}

std::optional<int> PromoJson::Int(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        // Saturate rather than wrap: a huge code still compares as huge.
        if (it->is_number_unsigned()) {
            auto u = it->get<std::uint64_t>();
            return u > std::uint64_t(INT_MAX) ? INT_MAX : static_cast<int>(u);
        }
        auto i = it->get<std::int64_t>();
        if (i > INT_MAX) return INT_MAX;
        if (i < INT_MIN) return INT_MIN;
        return static_cast<int>(i);
    }
    if (it->is_number_float()) {
        double d = it->get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        if (d >= double(INT_MAX)) return INT_MAX;
        if (d <= double(INT_MIN)) return INT_MIN;
        return static_cast<int>(d);
    }
    if (!it->is_string()) return std::nullopt;
    std::string text = Trimmed(it->get<std::string>());
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return text[0] == '-' ? INT_MIN : INT_MAX;
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float PromoJson::ListVersion(const nlohmann::json& document) {
    if (!document.is_object()) return 0.0f;
    auto version = document.find("version");
    if (version == document.end() || !version->is_object()) return 0.0f;
    auto ver = version->find("ver");
    if (ver == version->end()) return 0.0f;
    auto d = Number(*ver);
    if (!d) return 0.0f;
    // Beyond a float it would be stored as the largest one, and every later list would be
    // refused as older: no version the server could mean, so none at all.
    if (std::fabs(*d) > double(FLT_MAX)) return 0.0f;
    return static_cast<float>(*d);
}

}  // namespace velmora
