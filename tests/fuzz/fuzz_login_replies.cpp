// Fuzzes the login and mobile-service reply readers: the first byte chooses the reader (login,
// registration or binding reply of the login client, or the mobile service's login reply), the
// rest is the body. Whatever the bytes, the clients stay consistent and nothing is sent.
#include "services/loginclient.h"
#include "services/mobileserviceclient.h"
#include "services/transports/httptransport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    zbk::cLoginClient& loginClient()
    {
        static auto* client = []
        {
            auto* made = new zbk::cLoginClient(0, 4);
            made->configure({{"loginService", L"https://127.0.0.1/login"}, {"applicationSlug", L"/fuzz"}});
            return made;
        }();
        return *client;
    }

    zbk::cMobileServiceClient& mobileClient()
    {
        static auto* client = []
        {
            auto* made = new zbk::cMobileServiceClient();
            made->configure({{"mobileService", L"https://127.0.0.1/mobile/"}});
            return made;
        }();
        return *client;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int reader = data[0] % 4;
    if (reader < 3)
    {
        zbk::cLoginClient& client = loginClient();
        zbk::transports::sHttpRequest request(reader, &zbk::cLoginClient::responseRecieved, &client);
        request.m_body.assign(data + 1, data + size);
        zbk::cLoginClient::responseRecieved(&request, &request.m_body, &client);
        // Without an owner nothing goes out, so nothing can be pending.
        if (client.isConnecting() || request.m_body.size() != size - 1)
            std::abort();
        if (!client.getSessionKey().empty() && client.getLoggedIn() != 1)
            std::abort();
        return 0;
    }
    zbk::cMobileServiceClient& client = mobileClient();
    zbk::transports::sHttpRequest request(0, &zbk::cMobileServiceClient::responseRecieved, &client);
    request.m_body.assign(data + 1, data + size);
    zbk::cMobileServiceClient::responseRecieved(&request, &request.m_body, &client);
    if (!client.getSessionId().empty() && !client.isLoggedIn())
        std::abort();
    return 0;
}
