// The login client's configuration.
#include "services/loginclient.h"

namespace zbk
{
    void cLoginClient::configure(const ServiceValues& values)
    {
        m_loginUrl = serviceUrl(values, "loginService", "/login/simple");
        m_registrationUrl = serviceUrl(values, "loginService", "/register/simple");
        m_bindingUrl = serviceUrl(values, "loginService", "/bind_social_network");
        m_ready = true;
    }

    void cLoginClient::reset()
    {
        m_ready = false;
        m_sessionKey.clear();
    }
}
