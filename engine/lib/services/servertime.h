// The server-time client: asks the login service for its current time and hands the reply to
// its time listeners.
#pragma once

#include "services/serviceclient.h"
#include "services/transports/httptransport.h"

#include <string>

namespace zbk
{
    // The server's time as it sent it; not interpreted.
    struct sServerTime
    {
        std::string utc_time;
        int tz_offset = 0;
    };

    using TimeListeners = zbq::delegates::cMultiDelegate<sServerTime>;

    class cServerTime : public iServiceClient
    {
    public:
        static constexpr int kRequestServerTime = 198;

        cServerTime() = default;
        ~cServerTime() override;

        // URL = "loginService" + "applicationSlug" + "/get_server_time"; ready.
        void configure(const ServiceValues& values) override;
        void reset() override { m_ready = false; }
        void update(float) override {}
        bool isReady() const override { return m_ready; }
        TimeListeners& getTimeListeners() { return m_timeListeners; }

        // Asks for the time; nothing without an owner. False when nothing was sent.
        bool requestServerTime();
        // The reply callback of request type 198.
        static void responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);
        // Reads "utc_time" (a text) and "tz_offset" (a whole number) where present and of that
        // type, and tells the time listeners.
        void parseResponse(const rapidjson::Document& document);

        const std::string& getUrl() const { return m_url; }

    private:
        bool m_ready = false;
        std::string m_url;
        TimeListeners m_timeListeners;
    };
}
