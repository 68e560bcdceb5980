// The open profile's files as the backup service hands them back, for the shell tests that
// restart the game on a backup.
#pragma once

#include "common/profilebackup.h"
#include "services/savedprofile.h"
#include "services/transports/base64.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>

namespace shelltest
{
    // The saved profile of the current files, as the backup service would hand it back.
    inline std::unique_ptr<zbk::cSavedProfile> backupOfCurrentFiles()
    {
        const zbk::sSavedProfileRecord record = zbk::cSavedProfile(profileBackupFiles(true)).serialize();
        rapidjson::Document reply;
        reply.SetObject();
        const std::string data = zbk::base64Encode(record.data.data(), record.data.size());
        reply.AddMember("profile_hash", rapidjson::Value(record.digest.c_str(), reply.GetAllocator()), reply.GetAllocator());
        reply.AddMember("profile_data", rapidjson::Value(data.c_str(), reply.GetAllocator()), reply.GetAllocator());
        return std::make_unique<zbk::cSavedProfile>(reply);
    }
}
