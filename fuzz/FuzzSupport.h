#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Shared by the fuzz targets: a quiet engine log and checks that stop the run with a
// readable reason, so a broken property shows up as a crash the fuzzer keeps.
namespace velmora::fuzz {

// Once per process: no log echo to stderr, no log file.
void Quiet();
// Before every input: forget the lines the last input logged (they would pile up).
void NextInput();
// The input as text, every byte kept.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
[[noreturn]] void Fail(const char* file, int line, const char* what);

}  // namespace velmora::fuzz

#define FUZZ_CHECK(cond)                                               \
    do {                                                               \
        if (!(cond)) ::velmora::fuzz::Fail(__FILE__, __LINE__, #cond); \
    } while (0)
