// UTF-8, UTF-16LE and XML-escaping conversions.
#include "textencoding.h"

#include <cstdint>

namespace Engine
{
    namespace
    {
        // Converts text between wide strings, UTF-8 and UTF-16LE bytes, and escapes or unescapes
        // five XML characters. Wide text is handled as one code point per wchar_t, so the type
        // must be wide enough for values above U+FFFF. Wide values past U+10FFFF and malformed
        // UTF-8 become U+FFFD, while lone surrogate halves pass through. The public functions are
        // mostly thin wrappers over encodeUtf8, decodeUtf8 and the two XML templates, which serve
        // narrow and wide strings alike.
        constexpr char32_t kReplacement = 0xFFFD;

        // Picks the shortest form for the value, six bits to a continuation byte. U+20AC takes
        // three bytes: E2, 82, AC. The caller must keep c within U+10FFFF, since the last branch
        // has no upper check.
        template <class S>
        void appendUtf8(S& out, char32_t c)
        {
            if (c < 0x80)
                out.push_back(static_cast<char>(c));
            else if (c < 0x800)
            {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
            else if (c < 0x10000)
            {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
            else
            {
                out.push_back(static_cast<char>(0xF0 | (c >> 18)));
                out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }

        // One row pairs a character with its XML reference; the same table drives both directions.
        struct sEntity
        {
            char character;
            const char* reference;
        };

        // Table order: ampersand first, so later rows' ampersands are not escaped twice.
        constexpr sEntity kEntities[] = {
            {'&', "&amp;"}, {'\'', "&apos;"}, {'>', "&gt;"}, {'<', "&lt;"}, {'"', "&quot;"},
        };

        // Reads the source once and does not look again at what it wrote, so the ampersands it
        // inserts stay single. Text that is already escaped is escaped again: "&lt;" becomes
        // "&amp;lt;".
        template <class S>
        S escapeAny(const S& text)
        {
            S out;
            out.reserve(text.size());
            for (auto ch : text)
            {
                bool replaced = false;
                for (const auto& e : kEntities)
                {
                    if (ch == static_cast<typename S::value_type>(e.character))
                    {
                        for (const char* r = e.reference; *r; ++r)
                            out.push_back(static_cast<typename S::value_type>(*r));
                        replaced = true;
                        break;
                    }
                }
                if (!replaced)
                    out.push_back(ch);
            }
            return out;
        }

        // One pass from the left: every recognised reference becomes its character and scanning
        // goes on after it, which equals applying the rows with "&amp;" last.
        template <class S>
        S unescapeAny(const S& text)
        {
            S out;
            out.reserve(text.size());
            const size_t n = text.size();
            for (size_t i = 0; i < n;)
            {
                if (text[i] == static_cast<typename S::value_type>('&'))
                {
                    bool matched = false;
                    for (const auto& e : kEntities)
                    {
                        size_t len = 0;
                        while (e.reference[len])
                            ++len;
                        // Skips a reference longer than the text that remains, which keeps the
                        // comparison below inside the string. A final "&gt" without its semicolon
                        // is therefore copied as it stands.
                        if (i + len > n)
                            continue;
                        size_t k = 0;
                        while (k < len && text[i + k] == static_cast<typename S::value_type>(e.reference[k]))
                            ++k;
                        if (k == len)
                        {
                            out.push_back(static_cast<typename S::value_type>(e.character));
                            // Jumps past the whole reference so that its result is not read again:
                            // "&amp;lt;" becomes "&lt;" and not "<".
                            i += len;
                            matched = true;
                            break;
                        }
                    }
                    if (matched)
                        continue;
                }
                // Reached by ordinary characters and by an ampersand that starts no known
                // reference, such as a numeric one; both are kept.
                out.push_back(text[i]);
                ++i;
            }
            return out;
        }
    }

    // Encodes exactly count wide characters without looking for a terminator. Surrogate pairs are
    // not joined here: each half becomes its own three-byte sequence.
    std::string encodeUtf8(const wchar_t* text, size_t count)
    {
        std::string out;
        out.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            char32_t c = static_cast<char32_t>(text[i]);
            // Zero characters are dropped rather than ending the text, so the output holds no zero
            // bytes.
            if (c == 0)
                continue;
            // Also catches negative values where wchar_t is signed, since the cast turns them into
            // huge ones.
            if (c > 0x10FFFF)
                c = kReplacement;
            appendUtf8(out, c);
        }
        return out;
    }

    namespace
    {
        // The continuation bytes a lead byte needs, or -1 for a byte that starts no sequence
        // (a stray continuation byte, the overlong leads C0 and C1, and F5 to FF).
        int continuationCount(unsigned lead)
        {
            if (lead < 0x80)
                return 0;
            if (lead >= 0xC2 && lead < 0xE0)
                return 1;
            if (lead >= 0xE0 && lead < 0xF0)
                return 2;
            if (lead >= 0xF0 && lead < 0xF5)
                return 3;
            return -1;
        }

        // The range the first continuation byte must fall in, which rules out overlong forms and
        // values past U+10FFFF. ED A0 to ED BF (the surrogate halves) stay open: encodeUtf8
        // writes a lone half that way and decoding must give it back.
        bool firstContinuationFits(unsigned lead, unsigned next)
        {
            // A lower second byte would spell a value under U+0800, which fits in two bytes; E0 A0
            // 80 is exactly U+0800.
            if (lead == 0xE0)
                return next >= 0xA0 && next <= 0xBF;
            // The same rule for four bytes: F0 90 80 80 is U+10000, and anything lower fits in
            // three.
            if (lead == 0xF0)
                return next >= 0x90 && next <= 0xBF;
            // F4 8F BF BF is U+10FFFF, the last code point.
            if (lead == 0xF4)
                return next >= 0x80 && next <= 0x8F;
            return next >= 0x80 && next <= 0xBF;
        }
    }

    // Decodes count bytes and keeps embedded zeros, unlike encodeUtf8, so a round trip from UTF-8
    // can lose them.
    std::wstring decodeUtf8(const char* bytes, size_t count)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes);
        size_t i = 0;
        // A leading byte order mark is skipped; the same three bytes later in the text decode to
        // an ordinary U+FEFF.
        if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            i = 3;
        std::wstring out;
        out.reserve(count - i);
        while (i < count)
        {
            const unsigned lead = b[i];
            const int extra = continuationCount(lead);
            if (extra < 0)
            {
                out.push_back(static_cast<wchar_t>(kReplacement));
                ++i;
                continue;
            }
            // Take continuation bytes while they fit; the first misfit ends an invalid sequence,
            // which gives one U+FFFD for its maximal subpart, and decoding starts afresh there.
            static constexpr uint32_t kLeadMasks[] = {0x7F, 0x1F, 0x0F, 0x07};
            // Strips the length marker from the lead byte. For E2 82 AC the value runs 0x2, 0x82,
            // 0x20AC as the loop shifts in six bits at a time.
            uint32_t value = lead & kLeadMasks[extra];
            int taken = 0;
            while (taken < extra && i + 1 + taken < count)
            {
                const unsigned next = b[i + 1 + taken];
                // The first continuation byte alone has a range that depends on the lead; later
                // ones need just the 10 bit pattern on top.
                const bool fits = taken == 0 ? firstContinuationFits(lead, next) : (next & 0xC0) == 0x80;
                if (!fits)
                    break;
                value = value << 6 | (next & 0x3F);
                ++taken;
            }
            if (taken == extra)
                out.push_back(static_cast<wchar_t>(value));
            else if (i + 1 + taken >= count)
                break; // a sequence cut short by the end of the input produces nothing
            else
                out.push_back(static_cast<wchar_t>(kReplacement));
            // Steps over the lead and the accepted bytes but not the misfit, which may start a
            // character of its own: E2 82 41 gives U+FFFD and then 'A'.
            i += 1 + taken;
        }
        return out;
    }

    void wideToUtf8(const std::wstring& wide, std::string& out) { out = encodeUtf8(wide.data(), wide.size()); }
    void utf8ToWide(const std::string& utf8, std::wstring& out) { out = decodeUtf8(utf8.data(), utf8.size()); }
    std::string wideToUtf8(const std::wstring& wide) { return encodeUtf8(wide.data(), wide.size()); }
    std::wstring utf8ToWide(const std::string& utf8) { return decodeUtf8(utf8.data(), utf8.size()); }

    // Writes the low byte first, with no byte order mark or terminator. Zeros and lone surrogate
    // halves are written as they are.
    std::string wideToUtf16le(const std::wstring& wide)
    {
        std::string out;
        out.reserve(wide.size() * 2);
        auto put = [&out](uint32_t unit) {
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>((unit >> 8) & 0xFF));
        };
        for (wchar_t w : wide)
        {
            uint32_t c = static_cast<uint32_t>(w);
            if (c > 0x10FFFF)
                c = kReplacement;
            if (c >= 0x10000)
            {
                // Splits the 20 bits above 0x10000 into two halves of ten. U+1F600 leaves 0xF600,
                // giving D83D and DE00, stored as 3D D8 00 DE.
                c -= 0x10000;
                put(0xD800 + (c >> 10));
                put(0xDC00 + (c & 0x3FF));
            }
            else
                put(c);
        }
        return out;
    }

    // An odd last byte is ignored by the halving below. A byte order mark is kept as a character.
    std::wstring utf16leToWide(const char* bytes, size_t count)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes);
        const size_t units = count / 2;
        std::wstring out;
        out.reserve(units);
        for (size_t i = 0; i < units; ++i)
        {
            uint32_t u = b[2 * i] | (b[2 * i + 1] << 8);
            // The bound on i guarantees that a following unit exists before its bytes are read. A
            // high half without a low one falls through and is stored unchanged.
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < units)
            {
                const uint32_t low = b[2 * i + 2] | (b[2 * i + 3] << 8);
                if (low >= 0xDC00 && low < 0xE000)
                {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    // The low half has been used up, so the loop must not visit it again.
                    ++i;
                }
            }
            out.push_back(static_cast<wchar_t>(u));
        }
        return out;
    }

    std::string escapeXml(const std::string& text) { return escapeAny(text); }
    std::wstring escapeXmlW(const std::wstring& text) { return escapeAny(text); }
    std::string unescapeXml(const std::string& text) { return unescapeAny(text); }
    std::wstring unescapeXmlW(const std::wstring& text) { return unescapeAny(text); }
}
