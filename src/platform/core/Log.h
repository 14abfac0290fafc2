#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Plain log lines to standard error and, once a file is set, to a log file. Tests read
// the lines back: several behaviours of the game are observable only through them.
class Log {
  public:
    static constexpr std::size_t kMaxLineBytes = 2000;  // longer lines keep their start
    static constexpr long kMaxFileBytes = 1024 * 1024;  // then the file becomes "<file>.1"
    static void Line(std::string_view text);
    // A line the person at the terminal must see (the game cannot go on): to standard error
    // even when the echo is off, and to the log like any other line.
    static void Problem(std::string_view text);
    static void SetFile(const std::string& path);  // empty: no file
    static void SetEcho(bool toStderr);            // off: tests, and the game without --verbose
    static const std::vector<std::string>& Lines();
    static void Clear();
    static bool Contains(std::string_view text);  // any line equal to text
    static int Count(std::string_view text);      // lines equal to text
};

}  // namespace velmora
