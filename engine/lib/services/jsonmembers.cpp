// Typed member reads of the services' JSON replies.
#include "services/jsonmembers.h"

#include <algorithm>
#include <climits>

namespace zbk::json
{
    // Every reader below looks its member up through this, so a reply or array element that is not
    // an object reads as one lacking the member. The pointer leads into the object's own storage.
    const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name)
    {
        // FindMember requires an object, so this test has to come first.
        if (!object.IsObject())
            return nullptr;
        const auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    bool readInt(const rapidjson::Value& object, const char* name, int& value, int lo, int hi)
    {
        const rapidjson::Value* member = findMember(object, name);
        // A failed read leaves value untouched, so the caller's default stands; 3.0 fails too,
        // being stored as a double.
        if (!member || !member->IsInt())
            return false;
        // Needs lo <= hi; with -50400..50400, 60000 reads as 50400.
        value = std::clamp(member->GetInt(), lo, hi);
        return true;
    }

    bool readDouble(const rapidjson::Value& object, const char* name, double& value, double lo, double hi)
    {
        const rapidjson::Value* member = findMember(object, name);
        if (!member || !member->IsNumber())
            return false;
        value = std::clamp(member->GetDouble(), lo, hi);
        return true;
    }

    bool readString(const rapidjson::Value& object, const char* name, std::string& value)
    {
        const rapidjson::Value* member = findMember(object, name);
        if (!member || !member->IsString())
            return false;
        value.assign(member->GetString(), member->GetStringLength());
        return true;
    }

    bool readError(const rapidjson::Value& document, int& code, std::string& message)
    {
        // Error codes are only compared with known ones: any int is one.
        if (!readInt(document, "errorCode", code, INT_MIN, INT_MAX))
            return false;
        // readString writes nothing on failure, so old text would otherwise remain.
        message.clear();
        readString(document, "errorMessage", message);
        return true;
    }
}
