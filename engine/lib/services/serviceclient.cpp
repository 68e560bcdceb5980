// Service values and the clients' common error rule.
#include "services/serviceclient.h"

#include "convert.h"
#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

namespace zbk
{
    // Looks up values of the services document, joins them into request addresses and applies the
    // error rule the clients share. An absent key gives an empty text instead of an error, so a
    // caller that must tell absent from empty asks hasServiceValue(). On certain error codes the
    // login client is asked to reconnect before the listeners hear of the error.
    std::wstring getServiceValue(const ServiceValues& values, const std::string& key)
    {
        const auto found = values.find(key);
        return found == values.end() ? std::wstring() : found->second;
    }

    bool hasServiceValue(const ServiceValues& values, const std::string& key)
    {
        return values.find(key) != values.end();
    }

    std::string serviceUrl(const ServiceValues& values, const std::string& serviceKey, const std::string& path)
    {
        std::string base;
        std::string slug;
        wstringToString(base, getServiceValue(values, serviceKey));
        wstringToString(slug, getServiceValue(values, "applicationSlug"));
        // No separator is added: "B", "/game" and "/level" give "B/game/level", so each part must
        // bring its own slash.
        return base + slug + path;
    }

    void iServiceClient::reportError(int type, int code, const std::string& message)
    {
        if (code >= 106 && code <= 108)
            reconnectLogin();
        m_errorListeners.invoke(type, code, message);
    }

    void iServiceClient::reconnectLogin()
    {
        // getClient() is used, not getConfiguredClient(), so a login client that is not ready is
        // reached too. The cast gives null both for an absent client and for one of another class.
        if (cServiceManager* manager = getServiceManager())
            if (auto* login = dynamic_cast<cLoginClient*>(manager->getClient(names::kLogin)))
                login->reconnect();
    }
}
