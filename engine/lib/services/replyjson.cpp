// Reply bodies and int-or-text numbers of the tournament services.
#include "services/replyjson.h"

#include "convert.h"
#include "services/jsonmembers.h"
#include "services/transports/httptransport.h"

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

    bool readIntOrText(const rapidjson::Value& object, const char* name, int& value)
    {
        if (readInt(object, name, value))
            return true;
        std::string text;
        if (!readString(object, name, text))
            return false;
        // The reader leaves the number as it was for an empty or unreadable text.
        unsigned int number = value >= 0 ? static_cast<unsigned int>(value) : 0u;
        stringToUInt(number, text);
        if (number > static_cast<unsigned int>(std::numeric_limits<int>::max()))
            return false;
        value = static_cast<int>(number);
        return true;
    }
}
