// Percent-encoding of query names and values (RFC 3986 unreserved characters kept).
#include "net/query.h"

namespace Engine
{
    std::string percentEncode(const std::string& text)
    {
        static const char kHex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (const char c : text)
        {
            // Plain char may be signed; a negative value would give a negative index into kHex
            // after the shift below.
            const auto byte = static_cast<unsigned char>(c);
            const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                    (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                    byte == '~';
            if (unreserved)
            {
                out.push_back(c);
                continue;
            }
            // The bytes C3 A9 become "%C3%A9": C3 >> 4 is 12 and C3 & 0F is 3. A space becomes
            // "%20", not a plus sign.
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
        return out;
    }

    std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        std::string out;
        for (const auto& [name, value] : pairs)
        {
            // A pair adds at least its '=', so a non-empty out means one came before, even with an
            // empty name: ("", "1"), ("b c", "") gives "=1&b%20c=".
            if (!out.empty())
                out.push_back('&');
            out += percentEncode(name);
            out.push_back('=');
            out += percentEncode(value);
        }
        return out;
    }
}
