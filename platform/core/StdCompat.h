#pragma once
// Where the standard libraries the game is built with differ, under one name. The browser
// build's libc++ 13 still ships the coroutine types in <experimental/coroutine> (its compiler
// takes that form too) and has no std::bit_cast and no floating-point std::from_chars or
// std::to_chars; GCC's library has them all in their standard form.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace hex::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace hex::coro
#else
#include <experimental/coroutine>
namespace hex::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace hex::coro
#endif

namespace hex::compat {

// std::bit_cast: the same bits read as another trivially copyable type of the same size.
template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// std::from_chars for float and double in its general format, through strtof/strtod where the
// library lacks it. The game's builds run in the "C" locale, where both read the same numbers;
// what strtod takes and from_chars does not (leading space, '+', hex) is refused or cut short
// as from_chars would.
template <class Float>
std::from_chars_result fromCharsByStrtod(const char* first, const char* last, Float& value) {
    static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
    if (first == last || *first == ' ' || (*first >= '\t' && *first <= '\r') || *first == '+')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = text[0] == '-' ? Float(-0.0) : Float(0.0); // from_chars reads the "0" and stops
        return {first + (digits - text.c_str()) + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    const Float parsed = std::is_same_v<Float, float> ? Float(std::strtof(text.c_str(), &end))
                                                      : Float(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

template <class Number> std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<Number>)
        return fromCharsByStrtod(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

// std::to_chars for a float, shortest round trip, through snprintf where the library lacks it:
// the fewest significant digits (up to the 9 that always suffice) that read back as the same
// float. The digits are those of from_chars' shortest form; the layout ("1e+20", "0.0001") may
// differ, which readers of the text do not mind.
inline std::to_chars_result toCharsBySnprintf(char* first, char* last, float value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
#if !defined(__cpp_lib_to_chars)
    return toCharsBySnprintf(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

} // namespace hex::compat
