// Fuzzes the services document's acceptance and reading: whatever the bytes, the values read
// are the root's children, clients are configured once, and nothing is asked for.
#include "services/servicemanager.h"
#include "services/transports/httptransport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    class cCountingClient : public zbk::iServiceClient
    {
    public:
        void configure(const zbk::ServiceValues&) override
        {
            if (m_ready)
                std::abort();
            m_ready = true;
        }
        void reset() override { m_ready = false; }
        void update(float) override {}
        bool isReady() const override { return m_ready; }

    private:
        bool m_ready = false;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zbk::cServiceManager* service = new zbk::cServiceManager();
    service->registerClient("client", new cCountingClient());
    zbk::transports::sHttpRequest request(0, &zbk::cServiceManager::acceptServicesDocument, service);
    request.m_body.assign(data, data + size);
    zbk::cServiceManager::acceptServicesDocument(&request, &request.m_body, service);
    if (request.m_body.size() != size)
        std::abort();
    if (service->getRetryTimer() != (size == 0 ? 6.0f : 0.0f))
        std::abort();
    service->downloadServices("");
    return 0;
}
