// The profile backup client: lists the profiles the backup service keeps for the application,
// fetches one and saves one, handing each result to its listeners.
#pragma once

#include "services/serviceclient.h"
#include "services/transports/httptransport.h"

#include <string>
#include <vector>

namespace zbk
{
    class iSavedProfile;

    // One stored profile of a list reply.
    struct sSavedProfileInfo
    {
        std::wstring humanName;
        std::string updated;
        std::string created;
        // The decimal text of the integer "profile_id".
        std::string profileId;
        int score = 0;
    };

    using SavedProfileListListeners = zbq::delegates::cMultiDelegate<std::vector<sSavedProfileInfo>>;
    // The reply object of a get, to build a cSavedProfile from; valid only during the call.
    using SavedProfileListeners = zbq::delegates::cMultiDelegate<const rapidjson::Value*>;
    // The id the service gave a saved profile.
    using ProfileSavedListeners = zbq::delegates::cMultiDelegate<int>;

    class cProfileBackupClient : public iServiceClient
    {
    public:
        static constexpr int kRequestList = 0;
        static constexpr int kRequestGet = 1;
        static constexpr int kRequestSave = 2;

        ~cProfileBackupClient() override = default;

        // The three URLs from "backupService" + "applicationSlug"; configured whatever they hold.
        void configure(const ServiceValues& values) override;
        void reset() override { m_configured = false; }
        void update(float) override {}
        bool isReady() const override { return m_configured; }

        // The requests; nothing is sent without a service. False when nothing was sent.
        bool listProfiles();
        bool getProfile(const std::string& profileId);
        // Refused (false, nothing sent) for an invalid profile or one whose serialisation failed.
        bool saveProfile(const std::wstring& humanName, int score, const iSavedProfile& profile);

        // The reply callback of the three requests; the context is the client.
        static void onReply(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);
        // Delivers a reply that is not an error; members of another type count as absent.
        void readReply(int type, const rapidjson::Value& root);
        // Traces the error; 106-108 make the login client log in again; then the error listeners.
        void reportError(int type, int code, const std::string& message);

        // An object holding the five members of a list element, each of its type.
        static bool isValidSavedProfileInfo(const rapidjson::Value& element);
        static sSavedProfileInfo readSavedProfileInfo(const rapidjson::Value& element);

        SavedProfileListListeners& getListListeners() { return m_listListeners; }
        SavedProfileListeners& getProfileListeners() { return m_profileListeners; }
        ProfileSavedListeners& getSavedListeners() { return m_savedListeners; }

        const std::string& getListProfilesUrl() const { return m_listProfilesUrl; }
        const std::string& getGetProfileUrl() const { return m_getProfileUrl; }
        const std::string& getSaveProfileUrl() const { return m_saveProfileUrl; }

    private:
        bool m_configured = false;
        std::string m_listProfilesUrl;
        std::string m_getProfileUrl;
        std::string m_saveProfileUrl;
        SavedProfileListListeners m_listListeners;
        SavedProfileListeners m_profileListeners;
        ProfileSavedListeners m_savedListeners;
    };
}
