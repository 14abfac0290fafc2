/*
 * Keeps a configuration value as text and interprets it anew at each read. The readers trim
 * surrounding white space first, and numbers are written and parsed in the classic locale, so the
 * user's settings never change a decimal point.
 */
#include "platform/services/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace velmora {
namespace {

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool ParseDouble(const std::string& s, double& out) {
    // The C locale number format only; strtod would follow the user's locale.
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    // The whole text has to be used up: "12abc" reads 12 but is refused for what follows.
    return in && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

ConfigValue::ConfigValue(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // 17 significant digits bring back the same double when read again; 0.1 is written as
    // 0.10000000000000001.
    out.precision(17);
    out << v;
    text_ = out.str();
}

bool ConfigValue::AsBool() const {
    std::string t = Trimmed(text_);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

std::int64_t ConfigValue::AsLong() const {
    return Long().value_or(0);
}

std::optional<std::int64_t> ConfigValue::Long() const {
    std::string t = Trimmed(text_);
    if (t.empty()) return std::nullopt;
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars takes a minus sign but no plus.
    if (*b == '+') ++b;
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(b, e, whole);
    // "12.9" stops at the point, so it goes on to the decimal path below and gives 12.
    if (ec == std::errc() && end == e) return whole;
    // An integer too large for 64 bits ends here instead of being rounded through a double.
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    double d = 0;
    if (!ParseDouble(t, d) || !std::isfinite(d)) return std::nullopt;
    d = std::trunc(d);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

double ConfigValue::AsDouble() const {
    double d = 0;
    return ParseDouble(Trimmed(text_), d) && std::isfinite(d) ? d : 0.0;
}

}  // namespace velmora
