// The mobile-service client's login, its reply and the signing of its own service's requests.
#include "services/mobileserviceclient.h"

#include "config/settings.h"
#include "convert.h"
#include "debug.h"
#include "net/networkpresence.h"
#include "platform/platform.h"
#include "services/jsonmembers.h"
#include "services/transports/base64.h"
#include "services/transports/hmacsha1.h"
#include "services/transports/sha1signer.h"
#include "texthelpers.h"

#include <vector>

namespace zbk
{
    namespace
    {
        // Shared by all clients of this type: each one without a session takes its own elapsed
        // time off the same value, and the client whose update brings it below 0 is the one that
        // tries to log in.
        float g_loginCountdown = 1.0f;

        // The secret the mobile service shares with the game when the settings name none.
        constexpr const char* kDefaultAppSecret = "YkKUrj7jrx8IMdUAdfITczRBKqtJLMiioJdgz3jt";

        // Called once, from the constructor, so a setting changed later does not reach a client
        // that already exists.
        std::string appSecretSetting()
        {
            std::string secret;
            Engine::iSettings* settings = Engine::iSettings::getInstance();
            // A missing key is entered empty by the getter, so empty counts as not set.
            if (!settings || !settings->getString(kMobileSecretSection, kMobileSecretKey, secret) || secret.empty())
                secret = kDefaultAppSecret;
            return secret;
        }
    }

    float& mobileLoginCountdown()
    {
        return g_loginCountdown;
    }

    // No signer exists yet: until configure or setSigningKey runs, addCommonParams adds no "sig".
    cMobileServiceClient::cMobileServiceClient()
        : m_appSecret(appSecretSetting()), m_deviceId(Engine::platform::getDeviceId())
    {
    }

    cMobileServiceClient::~cMobileServiceClient()
    {
        std::fill(m_appSecret.begin(), m_appSecret.end(), '\0');
    }

    void cMobileServiceClient::configure(const ServiceValues& values)
    {
        // From here on login may send and registerClient configures newcomers at once.
        m_configured = true;
        std::string base;
        wstringToString(base, getServiceValue(values, "mobileService"));
        // The service's address ends as the service wants it: no separator is added.
        m_loginUrl = base + "login_player";
        // Nested clients are given m_values, not the caller's map, so the address has to be stored
        // before configureClients runs.
        m_values["mobileService"] = Engine::wstringFromUtf8(base.c_str());
        // The signer is made before the nested clients are configured, because a client may send a
        // request from within its own configure.
        setSigningKey(m_appSecret);
        configureClients();
    }

    void cMobileServiceClient::configureClients()
    {
        // This runs on configure and again after a login reply with "urls", so a nested client
        // must bear being configured more than once. Its configure must not unregister a client,
        // as that would change m_clients in the middle of the loop.
        for (auto& [name, client] : m_clients)
            client->configure(m_values);
    }

    void cMobileServiceClient::reset()
    {
        // The login URL and the arguments of the last login stay. An update after this still runs
        // the countdown, but login turns the attempt down until configure has been called again.
        m_sessionId.clear();
        m_userId = -1;
        m_configured = false;
        m_values.clear();
        // Dropped from the registry only, they would be lost with their requests still running:
        // reset and deleted as an unregistered client is.
        while (!m_clients.empty())
            unregisterClient(m_clients.begin()->first);
    }

    void cMobileServiceClient::update(float elapsedSeconds)
    {
        // The countdown stands still while a session is held or the network is gone, and later
        // goes on from where it stopped.
        if (m_sessionId.empty() && Engine::isNetworkPresent())
        {
            g_loginCountdown -= elapsedSeconds;
            // Exactly 0 does not fire yet. From the initial 1.0 with updates of 0.4 seconds the
            // value goes 0.6, 0.2, -0.2, so the third update tries to log in.
            if (g_loginCountdown < 0.0f)
            {
                // Set back before the attempt, so one that login turns down also costs the full 10
                // seconds. The overshoot below 0 is dropped.
                g_loginCountdown = kRetrySeconds;
                // Copies: login stores its arguments into these members.
                const std::string suid = m_suid, name = m_name, photoUrl = m_photoUrl, location = m_location,
                                  language = m_language;
                // Until a first login has been sent, m_suid is empty and login returns without
                // sending.
                login(suid, name, photoUrl, location, language, m_platform, m_socialNetwork);
            }
        }
        iService::update(elapsedSeconds);
    }

    std::string cMobileServiceClient::passwordOf(const std::string& suid) const
    {
        // The suid is the message and the secret the key; swapped, they would give a different
        // password. The digest is 20 bytes for a suid of any length.
        uint8_t digest[crypto::cSha1::kDigestSize];
        crypto::cHmacSha1 hmac;
        hmac.compute(reinterpret_cast<const uint8_t*>(suid.data()), suid.size(),
                     reinterpret_cast<const uint8_t*>(m_appSecret.data()), m_appSecret.size(), digest);
        return base64UrlEncode(digest);
    }

    void cMobileServiceClient::login(const std::string& suid, const std::string& name, const std::string& photoUrl,
                                     const std::string& location, const std::string& language, int platform,
                                     int socialNetwork)
    {
        // An attempt turned down here leaves the stored arguments as they were, since they are
        // replaced only after the post below. An update therefore repeats the last login that was
        // sent.
        if (m_loginUrl.empty() || suid.empty() || !m_configured || !m_sessionId.empty())
            return;
        Engine::debugLog("cLeaderboardServiceLoginClient::login user_id %s device_id %s url %s", name.c_str(),
                         m_deviceId.c_str(), m_loginUrl.c_str());
        transports::RequestParams params;
        transports::addTextParam(params, "device_id", m_deviceId);
        transports::addTextParam(params, "language", language);
        transports::addTextParam(params, "location", location);
        transports::addTextParam(params, "name", name);
        // Derived from the suid at each attempt, so the retries need only the stored suid and no
        // password is kept.
        transports::addTextParam(params, "password", passwordOf(suid));
        transports::addTextParam(params, "photo_url", photoUrl);
        transports::addTextParam(params, "platform", intToString(platform));
        transports::addTextParam(params, "social_network", intToString(socialNetwork));
        transports::addTextParam(params, "suid", suid);
        transports::addTextParam(params, "user_ip", m_deviceId);
        // The context must be this exact pointer type: the class has two bases, and
        // responseRecieved casts the void pointer straight back to cMobileServiceClient.
        post(m_loginUrl, kRequestLogin, &cMobileServiceClient::responseRecieved, this, std::move(params));
        m_suid = suid;
        m_name = name;
        m_photoUrl = photoUrl;
        m_location = location;
        m_language = language;
        m_platform = platform;
        m_socialNetwork = socialNetwork;
    }

    void cMobileServiceClient::responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body,
                                                void* context)
    {
        auto* client = static_cast<cMobileServiceClient*>(context);
        // A call without a body ends silently: neither listener list hears of it, and a client
        // still without a session relies on the countdown in update.
        if (!client || !request || !body)
            return;
        // The body carries the session id: only its length is traced.
        Engine::debugLog("cLBLoginClient::responseRecieved type %d, %zu bytes", request->m_type, body->size());
        rapidjson::Document document;
        if (body->empty() || !transports::parseJsonReply(*body, document))
        {
            Engine::debugLog("error");
            client->onError(0, "Unknown error");
            return;
        }
        // Errors are looked for before the request type is checked, so an error reply of any type
        // ends the session through onError.
        int code = 0;
        std::string message;
        if (json::readError(document, code, message))
        {
            client->onError(code, message);
            return;
        }
        if (request->m_type != kRequestLogin)
        {
            Engine::debugLog("Invalid request type %d!", request->m_type);
            return;
        }
        client->applyLogin(document);
    }

    void cMobileServiceClient::applyLogin(const rapidjson::Document& document)
    {
        // A user id is only sent back: any int is one.
        json::readInt(document, "uid", m_userId, INT_MIN, INT_MAX);
        // A reply without "sid" does not mark the player as logged in. The session id then stays
        // empty and update keeps retrying, although the login listeners are still told below.
        if (json::readString(document, "sid", m_sessionId))
            m_loggedIn = true;
        if (const rapidjson::Value* urls = json::findMember(document, "urls"); urls && urls->IsObject())
        {
            // Entries that are not strings are passed over: from {"a": "x", "b": 5} only "a" is
            // stored, and an earlier "b" keeps its value.
            for (const auto& member : urls->GetObject())
                if (member.value.IsString())
                {
                    const std::string name(member.name.GetString(), member.name.GetStringLength());
                    const std::string value(member.value.GetString(), member.value.GetStringLength());
                    // Replaces a value of the same name. A "mobileService" entry changes what
                    // nested clients are given but not m_loginUrl, which is built in configure
                    // alone.
                    m_values[name] = Engine::wstringFromUtf8(value.c_str());
                }
            configureClients();
        }
        // Told last, so that a listener already finds the session, the user id and the nested
        // clients' new addresses in place.
        loginListeners.invoke();
    }

    void cMobileServiceClient::onError(int code, const std::string& message)
    {
        Engine::debugLog("MobileServiceClient: error: %s", message.c_str());
        // The empty session id is what lets update count down to the next login. m_configured and
        // m_loginUrl stay, as that retry needs both.
        m_sessionId.clear();
        m_loggedIn = false;
        m_userId = -1;
        // Nested clients are not configured again here and keep the addresses they have. One
        // registered now gets an empty map, until a login reply with "urls" or a new configure
        // fills it.
        m_values.clear();
        loginErrorListeners.invoke(code);
    }

    void cMobileServiceClient::registerClient(const std::string& name, iServiceClient* client)
    {
        // Registered first, so that the client already belongs to this service when its configure
        // runs and perhaps sends. Before this client is configured, the newcomer waits for
        // configureClients.
        iService::registerClient(name, client);
        if (client && m_configured)
            client->configure(m_values);
    }

    void cMobileServiceClient::setSigningKey(const std::string& key)
    {
        // Replaces any earlier signer. Only "sig" is affected: passwordOf goes on using
        // m_appSecret, and the next configure puts the signer of that secret back.
        m_signer = std::make_unique<transports::cSha1Signer>(key);
    }

    void cMobileServiceClient::clearSigningKey()
    {
        m_signer.reset();
    }

    void cMobileServiceClient::addCommonParams(transports::RequestParams& params)
    {
        if (!m_sessionId.empty())
            transports::addTextParam(params, "sid", m_sessionId);
        // Only -1 means no user; 0 and other negative ids are sent.
        if (m_userId != -1)
            transports::addTextParam(params, "uid", intToString(m_userId));
        // Must stay last: the signature is computed over the parameters present at this moment, so
        // one added afterwards would not be covered by it.
        if (m_signer)
            transports::addTextParam(params, "sig", m_signer->signRequest(params));
    }
}
