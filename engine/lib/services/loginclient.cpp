// The login client's requests, replies, errors and reconnects.
#include "services/loginclient.h"

#include "config/settings.h"
#include "convert.h"
#include "debug.h"
#include "net/networkpresence.h"
#include "services/jsonmembers.h"
#include "services/service.h"

#include <algorithm>

namespace zbk
{
    namespace
    {
        float g_reconnectCountdown = 1.0f;

        // Network types a binding reply may name in "social_accounts".
        constexpr int kFirstNetwork = 1;
        constexpr int kLastNetwork = 5;

        // Error codes that are no verdict on a binding: no answer came (0), it was not sent
        // for want of a session (-1), or the session ended or the user was unknown, so the
        // client logs in again (106-108, 1003, 1005).
        bool leavesBindingUnanswered(int code)
        {
            return code == 0 || code == -1 || (code >= 106 && code <= 108) || code == 1003 || code == 1005;
        }

        // An answer of the server itself (not a failed transfer, 0, nor a request held back for
        // want of a session, -1).
        bool isRefusal(int code)
        {
            return code != 0 && code != -1;
        }

        // The pause before a request goes again after it failed that many times in a row: the
        // first retry at once (the reaction the server asks for), then 2, 4, 8 seconds, and from
        // then on the reconnect period.
        float retryPause(int failures)
        {
            if (failures <= 1)
                return 0.0f;
            return std::min(static_cast<float>(1 << std::min(failures - 1, 10)), cLoginClient::kReconnectSeconds);
        }
    }

    float& loginReconnectCountdown()
    {
        return g_reconnectCountdown;
    }

    cLoginClient::~cLoginClient() = default;

    void cLoginClient::configure(const ServiceValues& values)
    {
        m_ready = true;
        m_loggedIn = 0;
        // A new services document: the requests given up on are tried anew.
        m_failuresInARow = {};
        m_connectPause = 0.0f;
        m_bindingPause = 0.0f;
        m_connectDue = false;
        m_loginUrl = serviceUrl(values, "loginService", "/login/simple");
        m_registrationUrl = serviceUrl(values, "loginService", "/register/simple");
        m_bindingUrl = serviceUrl(values, "loginService", "/bind_social_network");
        connect();
    }

    void cLoginClient::reset()
    {
        m_ready = false;
        m_loggedIn = 0;
        // Its running requests are dropped with it.
        m_connecting = false;
        m_bindingSent = false;
    }

    void cLoginClient::update(float elapsedSeconds)
    {
        if (!m_sessionKey.empty())
        {
            if (m_bindingPause > 0.0f && (m_bindingPause -= elapsedSeconds) <= 0.0f)
            {
                m_bindingPause = 0.0f;
                sendPendingBinding();
            }
            return;
        }
        if (!Engine::isNetworkPresent())
            return;
        m_sinceRefusal += elapsedSeconds;
        if (m_connectPause > 0.0f)
        {
            // A refused login or registration waits out its pause; the countdown waits with it.
            m_connectPause -= elapsedSeconds;
            if (m_connectPause > 0.0f)
                return;
            m_connectPause = 0.0f;
            if (m_connectDue)
            {
                m_connectDue = false;
                connect();
                return;
            }
        }
        g_reconnectCountdown -= elapsedSeconds;
        if (g_reconnectCountdown < 0.0f)
        {
            g_reconnectCountdown = kReconnectSeconds;
            reconnect();
        }
    }

    int cLoginClient::nextConnectType() const
    {
        return m_userId != 0 ? kRequestLogin : kRequestRegistration;
    }

    void cLoginClient::reconnect()
    {
        if (m_connectDue)
            return;
        // The time since the refusal counts: the countdown's own period is pause enough.
        const int failures = m_failuresInARow[nextConnectType()];
        const float pause = retryPause(failures) - m_sinceRefusal;
        if (pause > 0.0f)
        {
            m_connectPause = pause;
            m_connectDue = true;
            return;
        }
        connect();
    }

    void cLoginClient::connect()
    {
        // A second login while the first is on its way would register a second user when the
        // first answer is only slow; the transport's time-out ends every request.
        if (m_connecting || m_loginUrl.empty() || m_registrationUrl.empty())
            return;
        if (m_userId != 0)
            login(m_userId, m_deviceId, m_platform);
        else
            registration(m_deviceId, m_platform);
    }

    bool cLoginClient::send(const std::string& url, int type, transports::RequestParams params)
    {
        if (!m_service)
            return false;
        const bool sent = m_service->post(url, type, &cLoginClient::responseRecieved, this, std::move(params));
        if (sent && type != kRequestBinding)
            m_connecting = true;
        return sent;
    }

    bool cLoginClient::login(int userId, const std::string& deviceId, int platform)
    {
        if (!m_service)
            return false;
        Engine::debugLog("cLoginClient::login user_id %d device_id %s url %s", userId, deviceId.c_str(),
                         m_loginUrl.c_str());
        transports::RequestParams params;
        transports::addTextParam(params, "user_id", intToString(userId));
        transports::addTextParam(params, "device_id", deviceId);
        transports::addTextParam(params, "platform", intToString(platform));
        return send(m_loginUrl, kRequestLogin, std::move(params));
    }

    bool cLoginClient::registration(const std::string& deviceId, int platform)
    {
        if (!m_service)
            return false;
        Engine::debugLog("cLoginClient::registration device_id %s url %s", deviceId.c_str(),
                         m_registrationUrl.c_str());
        transports::RequestParams params;
        transports::addTextParam(params, "device_id", deviceId);
        transports::addTextParam(params, "platform", intToString(platform));
        return send(m_registrationUrl, kRequestRegistration, std::move(params));
    }

    bool cLoginClient::bindSocialNetwork(int networkType, const std::string& networkUserId)
    {
        // Another binding starts its own count of tries.
        if (!m_pendingBinding || m_pendingBinding->networkType != networkType || m_pendingBinding->networkUserId != networkUserId)
        {
            m_failuresInARow[kRequestBinding] = 0;
            m_bindingPause = 0.0f;
        }
        m_pendingBinding = sBinding{networkType, networkUserId};
        if (!m_ready || m_userId == 0 || m_sessionKey.empty())
        {
            onError(kRequestBinding, -1, "User not logged");
            return false;
        }
        // The same binding asked for again while it waits out its pause goes when the pause ends.
        if (m_bindingPause > 0.0f)
            return false;
        transports::RequestParams params;
        transports::addTextParam(params, "user_id", intToString(m_userId));
        transports::addTextParam(params, "network_type", intToString(networkType));
        transports::addTextParam(params, "network_user_id", networkUserId);
        m_bindingSent = send(m_bindingUrl, kRequestBinding, std::move(params));
        return m_bindingSent;
    }

    void cLoginClient::sendPendingBinding()
    {
        if (!m_pendingBinding || m_bindingSent || m_bindingPause > 0.0f)
            return;
        const sBinding binding = *m_pendingBinding;
        bindSocialNetwork(binding.networkType, binding.networkUserId);
    }

    void cLoginClient::responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        auto* client = static_cast<cLoginClient*>(context);
        if (!client || !request || !body)
            return;
        const int type = request->m_type;
        if (type != kRequestBinding)
            client->m_connecting = false;
        else
            client->m_bindingSent = false;
        // The body may hold a session key: only its length is traced.
        Engine::debugLog("cLoginClient::responseRecieved type %d, %zu bytes", type, body->size());
        rapidjson::Document document;
        if (body->empty() || !transports::parseJsonReply(*body, document))
        {
            Engine::debugLog("error");
            client->onError(type, 0, "Unknown error");
            return;
        }
        int code = 0;
        std::string message;
        if (json::readError(document, code, message))
            client->onError(type, code, message);
        else
            client->onResponse(type, document);
    }

    void cLoginClient::onResponse(int type, const rapidjson::Document& document)
    {
        std::string sessionKey;
        if (type == kRequestLogin)
        {
            if (json::readString(document, "session_key", sessionKey))
            {
                m_loggedIn = 1;
                m_sessionKey = sessionKey;
                onSession();
                m_sessionKeyListeners.invoke(m_sessionKey);
                sendPendingBinding();
            }
        }
        else if (type == kRequestRegistration)
        {
            int userId = 0;
            if (json::readString(document, "session_key", sessionKey) &&
                json::readInt(document, "user_id", userId, INT_MIN, INT_MAX))
            {
                m_loggedIn = 1;
                m_sessionKey = sessionKey;
                m_userId = userId;
                onSession();
                // Copies: a listener may start a request that changes the members.
                const std::string key = m_sessionKey;
                m_userIdListeners.invoke(userId, key);
                m_sessionKeyListeners.invoke(key);
                sendPendingBinding();
            }
        }
        else if (type == kRequestBinding)
        {
            m_pendingBinding.reset();
            m_failuresInARow[kRequestBinding] = 0;
            readBinding(document);
        }
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->setInt("zbk", "user_id", m_userId);
    }

    void cLoginClient::readBinding(const rapidjson::Document& document)
    {
        if (const rapidjson::Value* entries = json::findMember(document, "user_info"); entries && entries->IsArray())
        {
            m_userInfo.user_info.clear();
            for (const rapidjson::Value& element : entries->GetArray())
            {
                sUserInfoEntry entry;
                // An element that is not an object gives an entry of defaults.
                json::readString(element, "lang", entry.lang);
                json::readInt(element, "utc_offset", entry.utc_offset, -json::kMostUtcOffset, json::kMostUtcOffset);
                m_userInfo.user_info.push_back(entry);
            }
        }
        // A "user_id" that is no whole number in the int range names no user.
        if (json::findMember(document, "user_id") && !json::readInt(document, "user_id", m_userInfo.user_id, INT_MIN, INT_MAX))
            m_userInfo.user_id = 0;
        if (const rapidjson::Value* accounts = json::findMember(document, "social_accounts");
            accounts && accounts->IsObject())
        {
            m_userInfo.social_accounts.clear();
            for (int network = kFirstNetwork; network <= kLastNetwork; ++network)
            {
                std::string account;
                if (json::readString(*accounts, intToString(network).c_str(), account))
                    m_userInfo.social_accounts[network] = account;
            }
        }
        const sUserInfo record = m_userInfo;
        m_userInfoListeners.invoke(record);
        if (record.user_id > 0 && record.user_id != m_userId)
        {
            m_userId = record.user_id;
            m_userIdListeners.invoke(m_userId, std::string());
            // A new user: its own session.
            connect();
        }
    }

    void cLoginClient::onSession()
    {
        m_failuresInARow[kRequestLogin] = 0;
        m_failuresInARow[kRequestRegistration] = 0;
        m_connectPause = 0.0f;
        m_connectDue = false;
    }

    void cLoginClient::onError(int type, int code, const std::string& message)
    {
        Engine::debugLog("LoginService error: %d (%s), type: %d", code, message.c_str(), type);
        m_sessionKey.clear();
        if (type == kRequestBinding)
            countBindingFailure(code);
        else if (isRefusal(code) && type >= 0 && type < kRequestBinding)
        {
            ++m_failuresInARow[type];
            m_sinceRefusal = 0.0f;
        }
        // A user the server does not know is registered anew, but never for a binding: a
        // binding refused so (whatever it was sent for) logs in again with the same user, so that
        // a server refusing every binding makes no new users.
        if (code == 1003 && type != kRequestBinding)
        {
            m_userId = 0;
            reconnect();
            return;
        }
        if (code == 1003 || code == 1005)
        {
            reconnect();
            return;
        }
        if (code >= 106 && code <= 108)
        {
            // The session ended: logged in again first, then the listeners hear it.
            reconnect();
            m_errorListeners.invoke(type, code, message);
            return;
        }
        reportError(type, code, message);
    }

    void cLoginClient::countBindingFailure(int code)
    {
        if (!m_pendingBinding)
            return;
        if (!leavesBindingUnanswered(code))
        {
            // The server's verdict ends the binding.
            m_pendingBinding.reset();
            m_failuresInARow[kRequestBinding] = 0;
            return;
        }
        // Held back for want of a session: nothing went out.
        if (code == -1)
            return;
        const int failures = ++m_failuresInARow[kRequestBinding];
        if (failures >= kMaxTriesInARow)
        {
            Engine::debugLog("(WW) cLoginClient: the binding went unanswered %d times in a row; it is given up", failures);
            m_pendingBinding.reset();
            m_failuresInARow[kRequestBinding] = 0;
            return;
        }
        m_bindingPause = retryPause(failures);
    }
}
