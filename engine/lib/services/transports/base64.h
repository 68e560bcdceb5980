// Base64 of RFC 4648 in its standard and URL-safe alphabets, and an in-place replace-all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zbk
{
    // The standard alphabet, "A".."Z", "a".."z", "0".."9", "+", "/".
    extern const std::string kBase64Alphabet;

    // The bytes in the standard alphabet, "="-padded to a multiple of four characters.
    std::string base64Encode(const uint8_t* data, size_t length);
    // The bytes of the text up to its first "=" or first character outside the alphabet; a final
    // group of two or three characters gives one or two bytes. Never fails.
    std::vector<uint8_t> base64Decode(const std::string& text);
    // base64Encode of the 20 digest bytes with "+" as "-" and "/" as "_"; the padding stays.
    std::string base64UrlEncode(const uint8_t* digest);
    // Replaces every occurrence of pattern in text, scanning on after each replacement.
    void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
}
