// Wide text of a UTF-8 value held in a document. The shared decoder skips a leading byte-order
// mark, which inside a document is an ordinary character (U+FEFF) that must survive.
#pragma once

#include "textencoding.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Engine
{
    // memcpy for the short names, values and pieces of text most elements have, without the
    // call; returns the position after the copy.
    [[gnu::always_inline]] inline unsigned char* copyShort(unsigned char* at, const char* from, size_t length)
    {
        if (length >= 8 && length <= 16)
        {
            std::memcpy(at, from, 8);
            std::memcpy(at + length - 8, from + length - 8, 8);
        }
        else if (length >= 4 && length < 8)
        {
            std::memcpy(at, from, 4);
            std::memcpy(at + length - 4, from + length - 4, 4);
        }
        else if (length < 4)
        {
            for (size_t i = 0; i < length; ++i)
                at[i] = static_cast<unsigned char>(from[i]);
        }
        else
            std::memcpy(at, from, length);
        return at + length;
    }

    // True when no byte has its high bit set, looked at eight bytes at a time.
    inline bool isAsciiText(const char* text, size_t length)
    {
        constexpr uint64_t kHigh = 0x8080808080808080ull;
        uint64_t bits = 0;
        size_t at = 0;
        for (; at + 8 <= length; at += 8)
        {
            uint64_t word;
            std::memcpy(&word, text + at, 8);
            bits |= word;
        }
        const size_t rest = length - at;
        if (rest >= 4)
        {
            // Two overlapping four-byte pieces cover the rest.
            uint32_t front;
            uint32_t back;
            std::memcpy(&front, text + at, 4);
            std::memcpy(&back, text + length - 4, 4);
            bits |= front | back;
        }
        else
            for (; at < length; ++at)
                bits |= static_cast<unsigned char>(text[at]);
        return (bits & kHigh) == 0;
    }

    inline std::wstring documentTextToWide(const char* utf8, size_t length)
    {
        // Every leading mark is handed over as U+FEFF, so that none is left for the decoder to drop.
        size_t marks = 0;
        while (length - marks * 3 >= 3 && static_cast<unsigned char>(utf8[marks * 3]) == 0xEF &&
               static_cast<unsigned char>(utf8[marks * 3 + 1]) == 0xBB &&
               static_cast<unsigned char>(utf8[marks * 3 + 2]) == 0xBF)
            ++marks;
        if (marks == 0)
        {
            // Most values are plain ASCII: each byte is its own character.
            size_t ascii = 0;
            while (ascii < length && static_cast<unsigned char>(utf8[ascii]) < 0x80)
                ++ascii;
            if (ascii == length)
                return std::wstring(utf8, utf8 + length);
            return decodeUtf8(utf8, length);
        }
        return std::wstring(marks, L'\uFEFF') + decodeUtf8(utf8 + marks * 3, length - marks * 3);
    }

    inline std::wstring documentTextToWide(const std::string& utf8)
    {
        return documentTextToWide(utf8.data(), utf8.size());
    }
}
