#pragma once
// Floating-point std::from_chars and shortest std::to_chars under the names FromChars and
// ToChars. libc++ 14 (the browser build's) has them only for integers, so there they are
// built from strtod/strtof and snprintf, with the same results for what the game reads and
// writes: decimal numbers with an optional exponent, "inf" and "nan"; no leading blank or
// plus sign; the shortest text that reads back as the same float, in fixed notation unless
// scientific is shorter. The fallback is compiled everywhere so the desktop tests can hold
// it against the standard library's own.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace velmora {

namespace compat {

template <class T>
std::from_chars_result ParseFloat(const char* first, const char* last, T& out) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would take a blank, a plus sign or a hex number; from_chars takes none of them
    // (a hex number reads as its leading 0 alone).
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        out = *first == '-' ? T(-0.0) : T(0);
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);  // strtod needs the end marked
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) {
        v = std::strtof(text.c_str(), &end);
    } else {
        v = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod also says ERANGE for a subnormal result, which from_chars takes as it is.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {stop, std::errc::result_out_of_range};
    out = v;
    return {stop, std::errc()};
}

// "1.50000e+20" -> "1.5e+20"; to_chars writes no trailing zeros and a two-digit exponent.
inline std::string TrimScientific(const std::string& text) {
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 2);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    while (exponent.size() > 2 && exponent[0] == '0') exponent.erase(0, 1);
    return mantissa + "e" + text[e + 1] + exponent;
}

inline std::string ShortestFloat(float v) {
    if (v != v) return std::signbit(v) ? "-nan" : "nan";
    char buf[80];
    std::string sci, fixed;
    // The fewest significant digits that read back as `v`...
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(v));
        sci = buf;
        if (std::strtof(buf, nullptr) == v) break;
    }
    sci = TrimScientific(sci);
    // ...and the fewest decimals in fixed notation, which wins a tie.
    for (int decimals = 0; decimals <= 60; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
        fixed = buf;
        if (std::strtof(buf, nullptr) == v) break;
    }
    return fixed.size() <= sci.size() ? fixed : sci;
}

}  // namespace compat

inline std::from_chars_result FromChars(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out);
#else
    return compat::ParseFloat(first, last, out);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, float& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out);
#else
    return compat::ParseFloat(first, last, out);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, float v) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, v);
#else
    const std::string text = compat::ShortestFloat(v);
    if (std::size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
#endif
}

}  // namespace velmora
