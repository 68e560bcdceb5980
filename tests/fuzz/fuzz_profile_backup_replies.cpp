// Fuzzes the profile-backup client's replies: the first byte chooses the request the reply answers
// (the list, a get, a save, or a type the client never sends), the rest is the body. Whatever the
// bytes, nothing is sent, a list delivers only whole entries with a decimal id, a get delivers
// only an object with both its texts, and each reply is heard at most once.
#include "services/profilebackupclient.h"
#include "services/transports/httptransport.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    struct sHeard
    {
        int replies = 0;

        void list(const std::vector<zbk::sSavedProfileInfo>& profiles)
        {
            ++replies;
            for (const zbk::sSavedProfileInfo& info : profiles)
            {
                const std::string& id = info.profileId;
                if (id.empty() || id.find_first_not_of("-0123456789") != std::string::npos)
                    std::abort();
            }
        }
        void profile(const rapidjson::Value* const& root)
        {
            ++replies;
            if (!root || !root->IsObject() || !root->HasMember("profile_hash") || !root->HasMember("profile_data"))
                std::abort();
        }
        void saved(const int&) { ++replies; }
        void error(const int&, const int&, const std::string&) { ++replies; }
    };

    sHeard s_heard;

    zbk::cProfileBackupClient& client()
    {
        static auto* made = []
        {
            auto* backup = new zbk::cProfileBackupClient();
            backup->configure({{"backupService", L"https://127.0.0.1/backup"}, {"applicationSlug", L"/fuzz"}});
            backup->getListListeners().add(zbq::delegates::newDelegate(&s_heard, &sHeard::list));
            backup->getProfileListeners().add(zbq::delegates::newDelegate(&s_heard, &sHeard::profile));
            backup->getSavedListeners().add(zbq::delegates::newDelegate(&s_heard, &sHeard::saved));
            backup->getErrorListeners().add(zbq::delegates::newDelegate(&s_heard, &sHeard::error));
            return backup;
        }();
        return *made;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    zbk::cProfileBackupClient& backup = client();
    const int type = data[0] % 4;
    zbk::transports::sHttpRequest request(type, &zbk::cProfileBackupClient::onReply, &backup);
    request.m_body.assign(data + 1, data + size);
    s_heard.replies = 0;
    zbk::cProfileBackupClient::onReply(&request, &request.m_body, &backup);
    if (s_heard.replies > 1 || request.m_body.size() != size - 1)
        std::abort();
    return 0;
}
