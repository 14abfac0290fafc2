#pragma once
// std::bit_cast under the name BitCast: libc++ 14 (the browser build's) lacks it, while its
// compiler has the builtin that std::bit_cast is made of everywhere else.
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

namespace velmora {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace velmora
