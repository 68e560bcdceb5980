// The root of the online-services library: owns the transport, downloads the services document,
// keeps its values, configures and steps the registered clients, and sends their requests with
// the common parameters added.
#pragma once

#include "services/serviceclient.h"
#include "services/transports/httptransport.h"

#include <map>
#include <string>

namespace Engine
{
    class iXML;
}

namespace zbk
{
    class iService;
    using ServiceListeners = zbq::delegates::cMultiDelegate<iService*>;

    class iService
    {
    public:
        iService();
        // Deletes the transport (running requests go uncalled), then resets and deletes every
        // client.
        virtual ~iService();
        iService(const iService&) = delete;
        iService& operator=(const iService&) = delete;

        // Asks for the services document at the URL (https only); without a network, a retry
        // after the retry delay. An empty URL only cancels a pending retry.
        virtual void downloadServices(const std::string& url);
        // Stores every child of the root by name, configures the clients not yet configured and
        // tells the listeners.
        virtual void readServicesDocument(Engine::iXML& document);
        // Polls the transport, steps the configured clients, runs the retry countdown.
        virtual void update(float elapsedSeconds);
        // Takes the client under the name, replacing (resetting and deleting) an older one; a
        // null client changes nothing.
        virtual void registerClient(const std::string& name, iServiceClient* client);
        // Resets and deletes the client of the name; its running requests are dropped.
        virtual void unregisterClient(const std::string& name);
        virtual iServiceClient* getClient(const std::string& name) const;
        // The client of the name when it is configured, else null.
        virtual iServiceClient* getConfiguredClient(const std::string& name) const;
        virtual ServiceListeners& getListeners() { return m_listeners; }
        virtual void setSigningKey(const std::string& key) = 0;
        virtual void clearSigningKey() = 0;
        // Adds the session id and the signature.
        virtual void addCommonParams(transports::RequestParams& params) = 0;
        // Percent-encodes the texts that begin with "http://" or "https://".
        virtual void escapeUrlParams(transports::RequestParams& params);
        // The senders: false when nothing was sent (no transport, not an https URL, refused).
        virtual bool post(const std::string& url, int type, transports::ResponseCallback callback, void* context,
                          transports::RequestParams params);
        virtual bool get(const std::string& url, int type, transports::ResponseCallback callback, void* context);
        virtual bool get(const std::string& url, int type, transports::ResponseCallback callback, void* context,
                         transports::RequestParams params);

        const ServiceValues& getValues() const { return m_values; }
        float getRetryTimer() const { return m_retryTimer; }
        transports::iHttpTransport* getTransport() const { return m_transport; }

        // The reply callback of the services document; the context is the service.
        static void acceptServicesDocument(transports::sHttpRequest* request, std::vector<uint8_t>* body,
                                           void* context);

    protected:
        // Refuses what may not be sent, then adds the common parameters and, with escapeUrls (a
        // form's values), escapes URL values; false when the request must not go.
        bool prepareRequest(const std::string& url, int type, transports::RequestParams& params, bool escapeUrls);

        std::map<std::string, iServiceClient*> m_clients;
        transports::iHttpTransport* m_transport = nullptr;
        ServiceValues m_values;
        ServiceListeners m_listeners;
        std::string m_servicesUrl;
        float m_retryDelay = 6.0f;
        float m_retryTimer = 0.0f;
    };

    // True for an https address: session ids and signatures never travel in the clear.
    bool isSecureUrl(const std::string& url);
}
