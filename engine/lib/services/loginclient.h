// The login client: registers a new user or logs a known one in, keeps the session key the
// manager sends as "sid" with every request, binds social-network accounts, and reconnects while
// it holds no session.
#pragma once

#include "services/serviceclient.h"
#include "services/transports/httptransport.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zbk
{
    struct sUserInfoEntry
    {
        std::string lang;
        int utc_offset = 0;
    };

    // The user record of the last binding reply.
    struct sUserInfo
    {
        int user_id = 0;
        std::vector<sUserInfoEntry> user_info;
        // Network type (1 to 5) to the account id on that network.
        std::map<int, std::string> social_accounts;
    };

    using SessionKeyListeners = zbq::delegates::cMultiDelegate<std::string>;
    // (user id, session key): the key is empty after a binding that changed the user id.
    using UserIdListeners = zbq::delegates::cMultiDelegate<int, std::string>;
    using UserInfoListeners = zbq::delegates::cMultiDelegate<sUserInfo>;

    // The reconnect countdown shared by every login client of the program, in seconds; 1 at
    // start. Tests set it back.
    float& loginReconnectCountdown();

    class cLoginClient : public iServiceClient
    {
    public:
        static constexpr int kRequestLogin = 0;
        static constexpr int kRequestRegistration = 1;
        static constexpr int kRequestBinding = 2;
        // Seconds between reconnects while no session key is held.
        static constexpr float kReconnectSeconds = 10.0f;
        // A binding left unanswered this many times in a row is given up until it is asked for
        // again. Logins and registrations are never given up: a session is what every other
        // client needs.
        static constexpr int kMaxTriesInARow = 5;

        // userId: the player's known user id, 0 for none; platform is sent as "platform".
        cLoginClient(int userId, int platform) : m_platform(platform), m_userId(userId) {}
        ~cLoginClient() override;

        // Login, registration and binding URLs from "loginService" + "applicationSlug"; ready;
        // then connects at once.
        void configure(const ServiceValues& values) override;
        // Not ready, not logged in; the session key and the user id stay.
        void reset() override;
        // While no session key is held and the network is present, runs the program-wide
        // countdown and connects when it falls below 0.
        void update(float elapsedSeconds) override;
        bool isReady() const override { return m_ready; }

        // Logs in with a known user id, or registers without one. Nothing is sent while a login
        // or registration is still on its way, or before the URLs are known.
        void connect();
        // connect as the client's own retry (after a refusal, an ended session, the countdown,
        // another client's ended session): a request the server refused before goes again only
        // once a pause since the last refusal has passed, which grows with each refusal in a row
        // (the first at once, then 2, 4, 8 seconds of updates) up to kReconnectSeconds, where it
        // stays until a session comes.
        void reconnect();
        // The requests; nothing without an owner. False when nothing was sent.
        bool login(int userId, const std::string& deviceId, int platform);
        bool registration(const std::string& deviceId, int platform);
        // Binds an account; before a session exists the error listeners hear (2, -1, "User not
        // logged") and nothing is sent yet. A binding the server has not answered (not sent for
        // want of a session, or its request failed on the way, which empties the session) goes
        // out again with the next session, so a login that had to be repeated ends with the
        // account bound as a first one does; a reply or a refusal by the server ends it. Each
        // time it goes unanswered in a row it waits longer (as reconnect), and after
        // kMaxTriesInARow it is given up.
        bool bindSocialNetwork(int networkType, const std::string& networkUserId);

        void setDeviceId(const std::string& deviceId) { m_deviceId = deviceId; }
        const std::string& getDeviceId() const { return m_deviceId; }
        void setPlatform(int platform) { m_platform = platform; }
        int getPlatform() const { return m_platform; }
        int getLoggedIn() const { return m_loggedIn; }
        int getUserId() const { return m_userId; }
        // Empty while not logged in.
        const std::string& getSessionKey() const { return m_sessionKey; }
        const sUserInfo& getUserInfo() const { return m_userInfo; }
        // True while a login or registration waits for its answer.
        bool isConnecting() const { return m_connecting; }
        // True while a binding waits for its answer.
        bool isBinding() const { return m_bindingSent; }

        SessionKeyListeners& getSessionKeyListeners() { return m_sessionKeyListeners; }
        UserIdListeners& getUserIdListeners() { return m_userIdListeners; }
        // Never raised by the client.
        UserInfoListeners& getUserInfoChangeListeners() { return m_userInfoChangeListeners; }
        UserInfoListeners& getUserInfoListeners() { return m_userInfoListeners; }

        const std::string& getLoginUrl() const { return m_loginUrl; }
        const std::string& getRegistrationUrl() const { return m_registrationUrl; }
        const std::string& getBindingUrl() const { return m_bindingUrl; }

        // The reply callback of the three requests; the context is the client.
        static void responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);
        // Applies a reply that is not an error; members of a wrong type count as absent. Then
        // stores the user id under "zbk"/"user_id".
        void onResponse(int type, const rapidjson::Document& document);
        // Empties the session key; 1003 forgets the user id and registers anew (for a binding it
        // logs in again), 1005 logs in again (neither is told to the listeners); 106-108
        // reconnect, then the listeners hear it, as does every other code. Each reconnect is
        // paced as reconnect says.
        void onError(int type, int code, const std::string& message);

    private:
        struct sBinding
        {
            int networkType = 0;
            std::string networkUserId;
        };

        bool send(const std::string& url, int type, transports::RequestParams params);
        void readBinding(const rapidjson::Document& document);
        // A session has arrived: the binding still waiting for an answer goes out, unless its
        // request is on its way or it waits out its pause.
        void sendPendingBinding();
        // A session arrived: the logins and registrations start their count of refusals anew.
        void onSession();
        // A binding's error: a verdict ends it; an unanswered one waits longer before it goes
        // again, and is given up after kMaxTriesInARow.
        void countBindingFailure(int code);
        // The request connect would send now.
        int nextConnectType() const;

        bool m_ready = false;
        std::string m_loginUrl;
        std::string m_registrationUrl;
        std::string m_bindingUrl;
        std::string m_deviceId;
        int m_platform = 0;
        int m_userId = 0;
        std::string m_sessionKey;
        sUserInfo m_userInfo;
        int m_loggedIn = 0;
        bool m_connecting = false;
        // The binding asked for last, until the server has answered it.
        std::optional<sBinding> m_pendingBinding;
        bool m_bindingSent = false;
        // Failures in a row of each request type: refusals by the server of the logins and
        // registrations (a session ends the row), unanswered bindings (an answer ends it).
        std::array<int, 3> m_failuresInARow{};
        // Seconds of updates before a refused connect, respectively the pending binding, may go
        // again; m_connectDue: a connect waits for its pause to end; m_sinceRefusal: seconds of
        // updates since the last refused login or registration.
        float m_connectPause = 0.0f;
        float m_sinceRefusal = 0.0f;
        float m_bindingPause = 0.0f;
        bool m_connectDue = false;
        SessionKeyListeners m_sessionKeyListeners;
        UserIdListeners m_userIdListeners;
        UserInfoListeners m_userInfoChangeListeners;
        UserInfoListeners m_userInfoListeners;
    };
}
