// Which URLs may go to the browser: http and https only, with a host, and nothing a receiving
// program could take for a second argument or a line break.
#include "platform/platform.h"

#include <cctype>

namespace Engine::platform
{
    namespace
    {
        bool startsWithNoCase(const std::string& text, const char* prefix)
        {
            size_t i = 0;
            for (; prefix[i]; ++i)
                if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                    return false;
            return true;
        }
    }

    bool isBrowserUrl(const std::string& url)
    {
        size_t rest = 0;
        if (startsWithNoCase(url, "https://"))
            rest = 8;
        else if (startsWithNoCase(url, "http://"))
            rest = 7;
        else
            return false;
        // Printable ASCII only: no space, control character or raw UTF-8 (they must come
        // percent-encoded).
        for (char c : url)
        {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u <= 0x20 || u >= 0x7F)
                return false;
        }
        // The host: after any user part, before any port, path, query or fragment.
        std::string authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
        const size_t at = authority.rfind('@');
        if (at != std::string::npos)
            authority.erase(0, at + 1);
        const size_t colon = authority.rfind(':');
        if (colon != std::string::npos && authority.find(']', colon) == std::string::npos)
            authority.erase(colon);
        return !authority.empty();
    }
}
