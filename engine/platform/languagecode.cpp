// The user's language as the game's string tables name it, from the POSIX locale variables.
#include "platform/platform.h"

#include "texthelpers.h"

#include <cstdlib>

namespace Engine::platform
{
    std::string languageCodeFromLocale(const std::string& locale)
    {
        // "de_DE.UTF-8", "de.UTF-8", "de@euro", "zh-CN": the language comes first.
        std::string language = locale.substr(0, locale.find_first_of("_.@-"));
        stringToLower(language);
        static const char* const kKnown[] = {"de", "es", "fr", "hu", "it", "ja", "ko", "ru"};
        for (const char* known : kKnown)
            if (language == known)
                return language;
        // Every Chinese locale gets the simplified tables, as the game has no others.
        if (language == "zh")
            return "zh-Hans";
        return "en";
    }

    std::string getLanguageCode()
    {
        // POSIX order for messages: LC_ALL overrides LC_MESSAGES, which overrides LANG.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* value = std::getenv(name);
            if (value && *value)
                return languageCodeFromLocale(value);
        }
        return "en";
    }
}
