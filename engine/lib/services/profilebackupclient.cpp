// The profile backup client's requests, replies and errors.
#include "services/profilebackupclient.h"

#include "convert.h"
#include "debug.h"
#include "platform/platform.h"
#include "services/jsonmembers.h"
#include "services/loginclient.h"
#include "services/savedprofile.h"
#include "services/service.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "textencoding.h"

namespace zbk
{
    namespace
    {
        // Replies shorter than this go to the trace whole.
        constexpr size_t kTracedReply = 800;
    }

    // The requests below send to these URLs as they stand, so configure has to run before the
    // first of them. A second call replaces all three, while reset clears the ready flag and
    // leaves them in place.
    void cProfileBackupClient::configure(const ServiceValues& values)
    {
        m_configured = true;
        m_listProfilesUrl = serviceUrl(values, "backupService", "/list_profiles");
        m_getProfileUrl = serviceUrl(values, "backupService", "/get_profile");
        m_saveProfileUrl = serviceUrl(values, "backupService", "/save_profile");
    }

    // The result is the service's own answer about the request; the profiles themselves arrive
    // through onReply and the list listeners.
    bool cProfileBackupClient::listProfiles()
    {
        if (!m_service)
            return false;
        transports::RequestParams params;
        transports::addTextParam(params, "app_id", Engine::platform::getPackageId());
        // kRequestList is the type that onReply reads back from the request and readReply switches
        // on. The client travels as an untyped context pointer, so it has to be still alive when
        // onReply runs.
        return m_service->get(m_listProfilesUrl, kRequestList, &cProfileBackupClient::onReply, this, std::move(params));
    }

    // Takes the id in the text form that readSavedProfileInfo puts into a list entry, so an
    // entry's profileId can be passed here unchanged.
    bool cProfileBackupClient::getProfile(const std::string& profileId)
    {
        if (!m_service)
            return false;
        transports::RequestParams params;
        transports::addTextParam(params, "app_id", Engine::platform::getPackageId());
        transports::addTextParam(params, "profile_id", profileId);
        return m_service->get(m_getProfileUrl, kRequestGet, &cProfileBackupClient::onReply, this, std::move(params));
    }

    bool cProfileBackupClient::saveProfile(const std::wstring& humanName, int score, const iSavedProfile& profile)
    {
        if (!m_service)
            return false;
        if (!profile.isValid())
        {
            // A partial profile would later be restored over the whole one.
            Engine::debugLog("cProfileBackupClient: an incomplete profile is not saved");
            return false;
        }
        sSavedProfileRecord record = profile.serialize();
        // cSavedProfile leaves the digest empty when the data is empty; testing both also holds
        // any other iSavedProfile to a complete record.
        if (record.data.empty() || record.digest.empty())
        {
            Engine::debugLog("cProfileBackupClient: the profile could not be packed; nothing is saved");
            return false;
        }
        transports::RequestParams params;
        transports::addTextParam(params, "app_id", Engine::platform::getPackageId());
        transports::addTextParam(params, "human_name", Engine::wideToUtf8(humanName));
        transports::addTextParam(params, "score", intToString(score));
        transports::addTextParam(params, "profile_hash", record.digest);
        // The compressed block is binary, so it goes in as bytes and not through addTextParam. It
        // is moved out of the record here, so record.data must not be read after this line.
        params.emplace("profile_data", transports::sRequestParam(std::move(record.data)));
        return m_service->post(m_saveProfileUrl, kRequestSave, &cProfileBackupClient::onReply, this, std::move(params));
    }

    // A static member, so that it can be passed as a plain function pointer; the client comes back
    // through the context. An empty, unparsable or error body ends in reportError, any other in
    // readReply.
    void cProfileBackupClient::onReply(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        auto* client = static_cast<cProfileBackupClient*>(context);
        if (!client || !request || !body)
            return;
        const int type = request->m_type;
        // The body is an argument to "%s" and not the format itself, so percent signs in a reply
        // are printed as they are. A body of 799 bytes is traced, one of 800 is not.
        if (body->size() < kTracedReply)
            Engine::debugLog("%s", std::string(body->begin(), body->end()).c_str());
        rapidjson::Document document;
        if (body->empty())
        {
            client->reportError(type, 0, "Unknown error");
            return;
        }
        if (!transports::parseJsonReply(*body, document))
        {
            Engine::debugLog("JSON parse error:%d", static_cast<int>(document.GetParseError()));
            client->reportError(type, 0, "Unknown error");
            return;
        }
        int code = 0;
        std::string message;
        // An error object is valid JSON too, so it has to be sorted out before readReply, which
        // would take it for a reply of the wrong shape.
        if (json::readError(document, code, message))
            client->reportError(type, code, message);
        else
            client->readReply(type, document);
    }

    void cProfileBackupClient::readReply(int type, const rapidjson::Value& root)
    {
        switch (type)
        {
        case kRequestList:
        {
            if (!root.IsArray())
            {
                ZBK_ASSERT_MESSAGE("list of saved profiles response is not an array");
                return;
            }
            std::vector<sSavedProfileInfo> profiles;
            for (const rapidjson::Value& element : root.GetArray())
            {
                // A bad element is left out and the rest still delivered: three elements with one
                // invalid give the listeners a list of two. An empty array gives them an empty
                // list.
                if (isValidSavedProfileInfo(element))
                    profiles.push_back(readSavedProfileInfo(element));
                else
                    ZBK_ASSERT_MESSAGE("invalid json description of saved profile");
            }
            m_listListeners.invoke(profiles);
            return;
        }
        case kRequestGet:
        {
            std::string text;
            // Both reads land in the same text because only the presence of the two strings
            // matters here. The listeners get the whole object and decode it themselves, for
            // example through the cSavedProfile constructor.
            if (json::readString(root, "profile_hash", text) && json::readString(root, "profile_data", text))
                m_profileListeners.invoke(&root);
            return;
        }
        case kRequestSave:
        {
            int id = 0;
            // A profile id is only shown and sent back: any int is one.
            if (json::readInt(root, "profile_id", id, INT_MIN, INT_MAX))
                m_savedListeners.invoke(id);
            return;
        }
        default:
            ZBK_ASSERT_MESSAGE("unknown response for cProfileBackupClient");
        }
    }

    // Has the same name as the base method, so the call at the end must stay qualified; without
    // iServiceClient:: it would call itself without end.
    void cProfileBackupClient::reportError(int type, int code, const std::string& message)
    {
        Engine::debugLog("cProfileBackupClient error: %d (%s), type: %d", code, message.c_str(), type);
        // The base reports to the listeners after making the login client connect again on
        // 106-108; 2001 is told only.
        iServiceClient::reportError(type, code, message);
    }

    bool cProfileBackupClient::isValidSavedProfileInfo(const rapidjson::Value& element)
    {
        std::string text;
        int number = 0;
        // IsObject stands first, so the member reads are not run on a number, text or array
        // element. The values read are thrown away; readSavedProfileInfo reads them again.
        return element.IsObject() && json::readString(element, "human_name", text) &&
               json::readString(element, "updated", text) && json::readString(element, "created", text) &&
               json::readInt(element, "profile_id", number, INT_MIN, INT_MAX) &&
               json::readInt(element, "score", number, 0, INT_MAX);
    }

    // The results of the reads are not looked at, so the element must have passed
    // isValidSavedProfileInfo first, as it has in readReply.
    sSavedProfileInfo cProfileBackupClient::readSavedProfileInfo(const rapidjson::Value& element)
    {
        sSavedProfileInfo info;
        std::string name;
        json::readString(element, "human_name", name);
        info.humanName = Engine::utf8ToWide(name);
        json::readString(element, "updated", info.updated);
        json::readString(element, "created", info.created);
        int id = 0;
        json::readInt(element, "profile_id", id, INT_MIN, INT_MAX);
        info.profileId = intToString(id);
        json::readInt(element, "score", info.score, 0, INT_MAX);
        return info;
    }
}
