// The mobile-service client: logs the player in to the mobile service with a password made from
// the application secret, and serves as the service of further clients whose addresses the
// login reply hands out ("urls"), signing their requests with the session and the secret.
#pragma once

#include "services/service.h"
#include "services/serviceclient.h"

#include <memory>
#include <string>

namespace zbk
{
    namespace transports
    {
        class cSha1Signer;
    }

    // The login retry countdown shared by every mobile-service client, in seconds; 1 at start.
    float& mobileLoginCountdown();

    // Settings of the application secret the login password and the signatures are made with.
    inline constexpr const char* kMobileSecretSection = "zbk";
    inline constexpr const char* kMobileSecretKey = "mobile_app_secret";

    class cMobileServiceClient : public iServiceClient, public iService
    {
    public:
        static constexpr int kRequestLogin = 0;
        static constexpr float kRetrySeconds = 10.0f;

        // The secret from the settings (the built-in default when absent or empty), the device
        // id of the platform, a transport of its own.
        cMobileServiceClient();
        ~cMobileServiceClient() override;

        // The login URL from "mobileService" (+ "login_player"), kept as the own "mobileService"
        // value; the signer from the secret; every nested client configured.
        void configure(const ServiceValues& values) override;
        // No session, no user; not configured; the own values emptied and every nested client
        // reset and deleted, its running requests dropped.
        void reset() override;
        // The login retry while no session exists and the network is present, then the own
        // service's step (transport, nested clients).
        void update(float elapsedSeconds) override;
        bool isReady() const override { return m_configured; }

        // Sends the login unless there is no URL, no suid, no configuration or already a
        // session; the arguments are kept for the retries either way.
        void login(const std::string& suid, const std::string& name, const std::string& photoUrl,
                   const std::string& location, const std::string& language, int platform, int socialNetwork);
        // The reply callback of the login; the context is the client.
        static void responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);

        // A nested client is configured at once when this client is configured.
        void registerClient(const std::string& name, iServiceClient* client) override;
        void setSigningKey(const std::string& key) override;
        void clearSigningKey() override;
        // "sid" with a session, "uid" with a user, then "sig" over everything so far.
        void addCommonParams(transports::RequestParams& params) override;

        // The login password of a suid: URL-safe Base64 of its HMAC-SHA1 under the secret.
        std::string passwordOf(const std::string& suid) const;

        bool isLoggedIn() const { return m_loggedIn; }
        const std::string& getLoginUrl() const { return m_loginUrl; }
        const std::string& getSessionId() const { return m_sessionId; }
        int getUserId() const { return m_userId; }
        const std::string& getDeviceId() const { return m_deviceId; }

        // Told after every login reply that is not an error.
        zbq::delegates::cMultiDelegate<> loginListeners;
        // Told the error code after an error reply or an empty or unparsable body.
        zbq::delegates::cMultiDelegate<int> loginErrorListeners;

    private:
        void applyLogin(const rapidjson::Document& document);
        void onError(int code, const std::string& message);
        void configureClients();

        bool m_configured = false;
        bool m_loggedIn = false;
        std::string m_loginUrl;
        std::string m_appSecret;
        std::string m_deviceId;
        std::string m_sessionId;
        std::string m_suid;
        int m_userId = -1;
        std::string m_name;
        std::string m_location;
        std::string m_language;
        std::string m_photoUrl;
        int m_platform = 4;
        int m_socialNetwork = 1;
        std::unique_ptr<transports::cSha1Signer> m_signer;
    };
}
