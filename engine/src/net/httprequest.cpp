// The transfer record and libcurl's write, read and progress functions for it. No exception may
// leave these functions: libcurl is C and would be unwound through.
#include "httprequest.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Larger announced answers grow as they arrive instead of being reserved up front.
        constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;
    }

    sHttpRequest::~sHttpRequest()
    {
        if (!curl)
            return;
        curl->mime_free(form);
        curl->slist_free_all(headers);
    }

    size_t appendResponse(char* data, size_t size, size_t count, void* record)
    {
        auto& request = *static_cast<sHttpRequest*>(record);
        const size_t bytes = size * count;
        if (bytes > request.maxResponse - request.response.size())
        {
            request.tooLarge = true;
            std::vector<uint8_t>().swap(request.response);
            return 0;
        }
        try
        {
            request.response.insert(request.response.end(), data, data + bytes);
        }
        catch (...)
        {
            return 0;
        }
        return bytes;
    }

    size_t readBody(char* buffer, size_t size, size_t count, void* record)
    {
        auto& request = *static_cast<sHttpRequest*>(record);
        const size_t room = size * count;
        if (room == 0 || request.readOffset >= request.body.size())
            return 0;
        const size_t bytes = std::min(room, request.body.size() - request.readOffset);
        std::memcpy(buffer, request.body.data() + request.readOffset, bytes);
        request.readOffset += bytes;
        return bytes;
    }

    int reserveResponse(void* record, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t)
    {
        auto& request = *static_cast<sHttpRequest*>(record);
        if (downloadTotal <= 0 || downloadTotal >= kMaxReserve)
            return 0;
        const size_t wanted = static_cast<size_t>(downloadTotal) + 1;
        if (request.response.capacity() < wanted)
        {
            try
            {
                request.response.reserve(wanted);
            }
            catch (...)
            {
                // Growing as the bytes arrive still works, or fails the transfer there.
            }
        }
        return 0;
    }
}
