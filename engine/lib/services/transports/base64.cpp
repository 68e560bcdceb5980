// Base64 encoding and the decoder's stop rules.
#include "services/transports/base64.h"

#include "services/transports/sha1.h"

namespace zbk
{
    // Converts bytes to Base64 text and back through this one table: the encoder indexes it with a
    // 6-bit value, the decoder searches it for the position, so its order must not change. The URL
    // form is the standard text with two characters swapped afterwards.
    const std::string kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    std::string base64Encode(const uint8_t* data, size_t length)
    {
        std::string out;
        if (!data)
            return out;
        // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
        out.reserve((length + 2) / 3 * 4);
        size_t i = 0;
        for (; i + 3 <= length; i += 3)
        {
            // Bytes 77, 97, 110 join to 0x4D616E, which splits into 19, 22, 5, 46, or "TWFu".
            const uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
            for (int shift = 18; shift >= 0; shift -= 6)
                out.push_back(kBase64Alphabet[(group >> shift) & 63]);
        }
        const size_t left = length - i;
        if (left > 0)
        {
            uint32_t group = uint32_t(data[i]) << 16;
            if (left == 2)
                group |= uint32_t(data[i + 1]) << 8;
            out.push_back(kBase64Alphabet[(group >> 18) & 63]);
            out.push_back(kBase64Alphabet[(group >> 12) & 63]);
            // A single byte 77 gives 19, 16 and two pads, "TQ==".
            out.push_back(left == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=');
            out.push_back('=');
        }
        return out;
    }

    std::vector<uint8_t> base64Decode(const std::string& text)
    {
        std::vector<uint8_t> out;
        out.reserve(text.size() / 4 * 3 + 2);
        uint32_t group = 0;
        int bits = 0;
        for (const char c : text)
        {
            const size_t value = kBase64Alphabet.find(c);
            if (c == '=' || c == '\0' || value == std::string::npos)
                break;
            group = (group << 6) | static_cast<uint32_t>(value);
            bits += 6;
            if (bits >= 8)
            {
                bits -= 8;
                out.push_back(static_cast<uint8_t>(group >> bits));
                // Keeps just the bits not yet written, so group never outgrows 12 bits. For "TQ",
                // 1232 >> 4 gives 77 and the four left over are dropped.
                group &= (1u << bits) - 1;
            }
        }
        return out;
    }

    std::string base64UrlEncode(const uint8_t* digest)
    {
        std::string text = base64Encode(digest, crypto::cSha1::kDigestSize);
        replaceAll(text, "+", "-");
        replaceAll(text, "/", "_");
        return text;
    }

    void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
    {
        // An empty pattern matches at every position, so the loop would never end.
        if (pattern.empty())
            return;
        // The search resumes behind the inserted text, so replacing "a" with "aa" ends.
        for (size_t at = text.find(pattern); at != std::string::npos;
             at = text.find(pattern, at + replacement.size()))
            text.replace(at, pattern.size(), replacement);
    }
}
