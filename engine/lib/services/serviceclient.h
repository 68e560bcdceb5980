// The base of every online-services client: configured from the services document, stepped
// every frame while configured, reset before deletion; errors go to its error listeners.
#pragma once

#include "delegates.h"

#include <map>
#include <string>

namespace zbk
{
    class iService;

    // The services document's values by name.
    using ServiceValues = std::map<std::string, std::wstring>;

    // A copy of the value of the key; empty when absent.
    std::wstring getServiceValue(const ServiceValues& values, const std::string& key);
    // Whether the document named the key.
    bool hasServiceValue(const ServiceValues& values, const std::string& key);
    // The first word of each value, in UTF-8, joined: a request URL (service + slug + path).
    std::string serviceUrl(const ServiceValues& values, const std::string& serviceKey, const std::string& path);

    // Error listeners: (request type, error code, message).
    using ErrorListeners = zbq::delegates::cMultiDelegate<int, int, std::string>;

    class iServiceClient
    {
    public:
        // Deletes the error listeners' delegates.
        virtual ~iServiceClient() = default;
        // Takes URLs and settings from the services document.
        virtual void configure(const ServiceValues& values) = 0;
        // Forgets the configuration.
        virtual void reset() = 0;
        // Frame step, only while configured.
        virtual void update(float elapsedSeconds) = 0;
        // True once configured.
        virtual bool isReady() const = 0;
        // The error listeners, for adding and removing delegates.
        virtual ErrorListeners& getErrorListeners() { return m_errorListeners; }

        // Codes 106, 107 and 108 (session lost) make the "login" client connect again first;
        // then the error listeners hear (type, code, message).
        void reportError(int type, int code, const std::string& message);
        // Asks the manager's "login" client, when there is one, to connect again (paced as its own
        // retries are).
        static void reconnectLogin();

        // The service that registered the client; null until then.
        iService* getService() const { return m_service; }
        void setService(iService* service) { m_service = service; }

    protected:
        ErrorListeners m_errorListeners;
        iService* m_service = nullptr;
    };
}
