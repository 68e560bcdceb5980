// Requests of the services library handed to the engine's transport, and their replies handed
// back: a complete answer whole, an incomplete transfer as an empty body.
#include "services/transports/curlhttptransport.h"

#include "debug.h"
#include "net/httptransport.h"
#include "net/query.h"

namespace zbk::transports
{
    cCurlHttpTransport::cCurlHttpTransport() : m_engine(Engine::createHttpTransport()) {}

    cCurlHttpTransport::~cCurlHttpTransport()
    {
        // The engine transport drops its transfers uncalled; the records go with the table.
        m_engine.reset();
        m_running.clear();
    }

    iHttpTransport* iHttpTransport::create()
    {
        return new cCurlHttpTransport();
    }

    void cCurlHttpTransport::update()
    {
        if (m_running.empty() || !m_engine)
            return;
        m_engine->update();
    }

    void cCurlHttpTransport::complete(uint64_t id, std::vector<uint8_t>& body, const Engine::sHttpResult& result)
    {
        const auto found = m_running.find(id);
        if (found == m_running.end())
            return; // dropped by forget: its context is gone
        std::unique_ptr<sHttpRequest> request = std::move(found->second);
        m_running.erase(found);
        // Only a transfer that ran to its end counts; a cut one must not pass for a short reply.
        if (!result.offline && result.transportError == 0)
            request->m_body = std::move(body);
        request->invoke();
    }

    bool cCurlHttpTransport::post(const std::string& url, int type, ResponseCallback callback, void* userData,
                                  const RequestParams& params)
    {
        if (!m_engine || !callback)
            return false;
        Engine::HttpFormParts parts;
        for (const auto& [name, param] : params)
        {
            if (param.m_kind == sRequestParam::kText)
                // A text part ends at its first zero byte, as a C text would.
                parts.emplace_back(name, std::string(param.m_text.c_str()));
            else if (param.m_kind == sRequestParam::kBinary)
                parts.emplace_back(name, std::string(param.m_data.begin(), param.m_data.end()));
            else
                ZBK_ASSERT_MESSAGE("wrong POST param type");
        }
        const uint64_t id = m_nextId++;
        auto done = [this, id](int32_t, std::vector<uint8_t>& body, intptr_t, const Engine::sHttpResult& result)
        { complete(id, body, result); };
        m_running.emplace(id, std::make_unique<sHttpRequest>(type, callback, userData));
        if (!m_engine->postParts(url.c_str(), type, parts, done, 0))
        {
            m_running.erase(id);
            return false;
        }
        return true;
    }

    bool cCurlHttpTransport::get(const std::string& url, int type, ResponseCallback callback, void* userData)
    {
        if (!m_engine || !callback)
            return false;
        const uint64_t id = m_nextId++;
        auto done = [this, id](int32_t, std::vector<uint8_t>& body, intptr_t, const Engine::sHttpResult& result)
        { complete(id, body, result); };
        m_running.emplace(id, std::make_unique<sHttpRequest>(type, callback, userData));
        if (!m_engine->download(url.c_str(), type, done, 0))
        {
            m_running.erase(id);
            return false;
        }
        return true;
    }

    std::string cCurlHttpTransport::escape(const std::string& text)
    {
        return Engine::percentEncode(text);
    }

    void cCurlHttpTransport::forget(const void* userData)
    {
        std::erase_if(m_running, [userData](const auto& entry) { return entry.second->m_userData == userData; });
    }
}
