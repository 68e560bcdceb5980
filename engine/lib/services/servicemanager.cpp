// The service manager's signing and common parameters, and the library's entry functions.
#include "services/servicemanager.h"

#include "platform/platform.h"
#include "services/loginclient.h"
#include "services/mobileserviceclient.h"
#include "services/partytournamentclient.h"
#include "services/servertime.h"
#include "services/tournamentclient.h"
#include "services/transports/servicenames.h"
#include "services/transports/sha1signer.h"

namespace zbk
{
    namespace
    {
        // Holds the library's single manager and the functions that build, step, replace and
        // delete it. createServiceManager() installs a manager, gives it a key, registers the
        // chosen clients and then asks for the services document. From then on
        // updateServiceManager() has to be called regularly, since it drives the transport and the
        // clients. The manager adds the session id and signature to each request the base class
        // prepares.
        cServiceManager* g_manager = nullptr;
    }

    cServiceManager::cServiceManager() = default;

    cServiceManager::~cServiceManager()
    {
        m_signer.reset();
    }

    void cServiceManager::setSigningKey(const std::string& key)
    {
        m_signer = std::make_unique<transports::cSha1Signer>(key);
    }

    void cServiceManager::clearSigningKey()
    {
        m_signer.reset();
    }

    void cServiceManager::addCommonParams(transports::RequestParams& params)
    {
        // Until the login client is configured and has a session key, requests go out without
        // "sid".
        if (auto* login = dynamic_cast<cLoginClient*>(getConfiguredClient(names::kLogin)))
            if (!login->getSessionKey().empty())
                transports::addTextParam(params, "sid", login->getSessionKey());
        // The signature is worked out from the parameters as they stand here, so "sid" must
        // already be in, and "sig" does not cover itself.
        if (m_signer)
            transports::addTextParam(params, "sig", m_signer->signRequest(params));
    }

    void createServiceManager(const std::string& signingKey, const std::string& servicesUrl, int flags,
                              const int* userId, int platform)
    {
        setServiceManager(new cServiceManager());
        cServiceManager* manager = g_manager;
        manager->setSigningKey(signingKey);
        // With flags 0x14 the login, tournament (0x04) and server-time (0x10) clients are
        // registered; with 0 there is no client at all, but the document is still asked for.
        if (flags != 0)
        {
            // The id is read here and the pointer is not kept, so the caller's variable need not
            // outlive the call.
            auto* login = new cLoginClient(userId ? *userId : 0, platform);
            login->setDeviceId(Engine::platform::getDeviceId());
            manager->registerClient(names::kLogin, login);
        }
        // The profile backup client joins here when it is built.
        if (flags & kServiceTournament)
            manager->registerClient(names::kTournament, new cTournamentClient());
        if (flags & kServicePartyTournament)
            manager->registerClient(names::kPartyTournament, new cPartyTournamentClient());
        if (flags & kServiceServerTime)
            manager->registerClient(names::kServerTime, new cServerTime());
        if (flags & kServiceMobile)
            manager->registerClient(names::kMobileService, new cMobileServiceClient());
        // Comes last because reading the document configures only the clients registered by then.
        manager->downloadServices(servicesUrl);
    }

    void updateServiceManager(float elapsedSeconds)
    {
        if (g_manager)
            g_manager->update(elapsedSeconds);
    }

    void destroyServiceManager()
    {
        releaseServiceManager();
    }

    cServiceManager* getServiceManager()
    {
        return g_manager;
    }

    void setServiceManager(cServiceManager* manager)
    {
        // Without this check, installing the manager already held would delete it and leave the
        // pointer to freed memory.
        if (manager == g_manager)
            return;
        // Cleared first, so the old clients' resets never find the manager half gone.
        cServiceManager* old = g_manager;
        g_manager = nullptr;
        delete old;
        g_manager = manager;
    }

    void releaseServiceManager()
    {
        cServiceManager* old = g_manager;
        // While the old manager is being destroyed getServiceManager() returns null, so a
        // reconnectLogin() made from there does nothing.
        g_manager = nullptr;
        delete old;
    }

    void clearServiceManager()
    {
        // The caller takes over the manager and must delete it.
        g_manager = nullptr;
    }

    int hasNoServiceManager()
    {
        return g_manager ? 0 : -1;
    }

    cServiceManager** getServiceManagerHolder()
    {
        // Writing through this address changes what getServiceManager() returns but deletes
        // nothing; setServiceManager() is the way to replace a manager together with its clients.
        return &g_manager;
    }
}
