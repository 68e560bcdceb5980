// Typed member reads of the services' JSON replies.
#include "services/jsonmembers.h"

namespace zbk::json
{
    const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name)
    {
        if (!object.IsObject())
            return nullptr;
        const auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    bool readInt(const rapidjson::Value& object, const char* name, int& value)
    {
        const rapidjson::Value* member = findMember(object, name);
        if (!member || !member->IsInt())
            return false;
        value = member->GetInt();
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
        if (!readInt(document, "errorCode", code))
            return false;
        message.clear();
        readString(document, "errorMessage", message);
        return true;
    }
}
