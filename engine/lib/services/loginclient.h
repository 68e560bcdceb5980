// The login client as far as the service manager needs it: its construction and configuration,
// the session key the manager sends as "sid", and the reconnect the other clients ask for.
#pragma once

#include "services/serviceclient.h"

#include <string>

namespace zbk
{
    class cLoginClient : public iServiceClient
    {
    public:
        // userId: the player's known user id, 0 for none; platform is sent as "platform".
        cLoginClient(int userId, int platform) : m_platform(platform), m_userId(userId) {}
        ~cLoginClient() override = default;

        // Login, registration and binding URLs from "loginService" + "applicationSlug"; ready.
        void configure(const ServiceValues& values) override;
        // Forgets the configuration and the session.
        void reset() override;
        void update(float) override {}
        bool isReady() const override { return m_ready; }

        void setDeviceId(const std::string& deviceId) { m_deviceId = deviceId; }
        const std::string& getDeviceId() const { return m_deviceId; }
        int getPlatform() const { return m_platform; }
        int getUserId() const { return m_userId; }
        // Empty while not logged in.
        const std::string& getSessionKey() const { return m_sessionKey; }
        // Logs in again (or registers); not built yet, so nothing is sent.
        void connect() {}

        const std::string& getLoginUrl() const { return m_loginUrl; }
        const std::string& getRegistrationUrl() const { return m_registrationUrl; }
        const std::string& getBindingUrl() const { return m_bindingUrl; }

    private:
        bool m_ready = false;
        std::string m_loginUrl;
        std::string m_registrationUrl;
        std::string m_bindingUrl;
        std::string m_deviceId;
        int m_platform = 0;
        int m_userId = 0;
        std::string m_sessionKey;
    };
}
