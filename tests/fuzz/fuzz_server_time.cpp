// Fuzzes JSON replies as the services library reads them, through the server-time client:
// whatever the bytes, the body keeps its length and the listeners hear at most once.
#include "services/servertime.h"
#include "services/transports/httptransport.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    int g_heard = 0;
    void hear(const zbk::sServerTime&) { ++g_heard; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> body(data, data + size);
    rapidjson::Document document;
    const bool parsed = zbk::transports::parseJsonReply(body, document);
    if (body.size() != size || (parsed && !document.IsObject() && !document.IsArray()))
        std::abort();

    static zbk::cServerTime* client = []
    {
        auto* made = new zbk::cServerTime();
        made->getTimeListeners().add(zbq::delegates::newDelegate(&hear));
        return made;
    }();
    g_heard = 0;
    zbk::transports::sHttpRequest request(zbk::cServerTime::kRequestServerTime, &zbk::cServerTime::responseRecieved,
                                          client);
    request.m_body.assign(data, data + size);
    zbk::cServerTime::responseRecieved(&request, &request.m_body, client);
    if (g_heard != (parsed && size > 0 ? 1 : 0))
        std::abort();
    return 0;
}
