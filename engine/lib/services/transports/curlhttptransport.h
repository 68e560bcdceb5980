// The services library's transport (zbk::transports, not the engine's Engine::cCurlHttpTransport
// of the same name) over the engine's HTTP transport (libcurl with TLS checks, the settings'
// time-outs and the one network-presence test). It keeps a table of its running requests so that
// a client going away can drop its own uncalled.
#pragma once

#include "services/transports/httptransport.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Engine
{
    class iHttpTransport;
    struct sHttpResult;
}

namespace zbk::transports
{
    class cCurlHttpTransport : public iHttpTransport
    {
    public:
        cCurlHttpTransport();
        // Drops every running request without its callback.
        ~cCurlHttpTransport() override;
        cCurlHttpTransport(const cCurlHttpTransport&) = delete;
        cCurlHttpTransport& operator=(const cCurlHttpTransport&) = delete;

        void update() override;
        bool post(const std::string& url, int type, ResponseCallback callback, void* userData,
                  const RequestParams& params) override;
        bool get(const std::string& url, int type, ResponseCallback callback, void* userData) override;
        std::string escape(const std::string& text) override;
        void forget(const void* userData) override;

        // How many requests are running.
        size_t runningCount() const { return m_running.size(); }

    private:
        // The engine's completion for the request of the id.
        void complete(uint64_t id, std::vector<uint8_t>& body, const Engine::sHttpResult& result);

        std::unique_ptr<Engine::iHttpTransport> m_engine;
        std::map<uint64_t, std::unique_ptr<sHttpRequest>> m_running;
        uint64_t m_nextId = 1;
    };
}
