// Reply bodies and int-or-text numbers of the tournament services.
#include "services/replyjson.h"

#include "boundedconvert.h"
#include "services/jsonmembers.h"
#include "services/transports/httptransport.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zbk::json
{
    bool readReplyBody(std::vector<uint8_t>& body, rapidjson::Document& document, int& code, std::string& message)
    {
        if (body.empty() || !transports::parseJsonReply(body, document))
        {
            code = 0;
            message = "Unknown error";
            return false;
        }
        return !readError(document, code, message);
    }

    bool readIntOrText(const rapidjson::Value& object, const char* name, int& value, int min, int max)
    {
        if (readInt(object, name, value, min, max))
            return true;
        std::string text;
        if (!readString(object, name, text))
            return false;
        // The reader leaves the number as it was for an empty or unreadable text; one past either
        // end of 0..INT_MAX is held just past it, and counts as absent.
        constexpr int64_t kUnread = std::numeric_limits<int64_t>::min();
        int64_t wide = kUnread;
        stringToInt64Within(wide, text, -1, int64_t{std::numeric_limits<int>::max()} + 1);
        if (wide == kUnread)
            return true;
        if (wide < 0 || wide > std::numeric_limits<int>::max())
            return false;
        value = std::clamp(static_cast<int>(wide), min, max);
        return true;
    }
}
