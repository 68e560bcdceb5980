// Fuzzes a received saved profile. An input starting with '{' is the reply text itself; any other
// input is taken as the compressed block and sent with its true digest in Base64, so inflation
// and the entries are reached. Whatever the bytes, a profile is either valid with safe names or
// holds nothing.
#include "services/savedprofile.h"
#include "services/transports/base64.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rapidjson::Document reply;
    if (size > 0 && data[0] == '{')
    {
        reply.Parse(reinterpret_cast<const char*>(data), size);
        if (reply.HasParseError())
            return 0;
    }
    else
    {
        const std::vector<uint8_t> block(data, data + size);
        const std::string hash = zbk::savedProfileDigest(block);
        const std::string text = zbk::base64Encode(block.data(), block.size());
        reply.SetObject();
        reply.AddMember("profile_hash", rapidjson::Value(hash.c_str(), reply.GetAllocator()), reply.GetAllocator());
        reply.AddMember("profile_data", rapidjson::Value(text.c_str(), reply.GetAllocator()), reply.GetAllocator());
    }
    const zbk::cSavedProfile profile(reply);
    if (!profile.isValid() && !profile.getFiles().empty())
        std::abort();
    size_t total = 0;
    for (const auto& file : profile.getFiles())
    {
        if (!zbk::isSafeProfileFileName(file->getName()))
            std::abort();
        total += file->getName().size() + file->getData().size();
    }
    if (total > zbk::kMaxUnpackedProfile)
        std::abort();
    // What was read packs back to a block that reads as the same files.
    if (profile.isValid())
    {
        const zbk::sSavedProfileRecord record = profile.serialize();
        rapidjson::Document again;
        again.SetObject();
        const std::string text = zbk::base64Encode(record.data.data(), record.data.size());
        again.AddMember("profile_hash", rapidjson::Value(record.digest.c_str(), again.GetAllocator()), again.GetAllocator());
        again.AddMember("profile_data", rapidjson::Value(text.c_str(), again.GetAllocator()), again.GetAllocator());
        const zbk::cSavedProfile back(again);
        if (!back.isValid() || back.getFiles().size() != profile.getFiles().size())
            std::abort();
    }
    return 0;
}
