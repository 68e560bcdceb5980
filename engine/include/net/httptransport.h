// The HTTP transport: requests are queued at once and advanced only by `update`, which the owner
// calls once per frame; each finished request is reported through its completion function there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
    // How a transfer ended. The answer's bytes alone do not tell a failure from a success.
    struct sHttpResult
    {
        // libcurl's result code for the transfer; 0 when it ran to its end.
        int transportError = 0;
        // The answer's HTTP status; 0 when no answer arrived.
        long httpStatus = 0;
        // True when the request was dropped unsent because no network was present.
        bool offline = false;
        // Why it failed, for the caller's messages; empty on success.
        std::string errorText;

        // True for a complete answer with a 2xx status.
        bool succeeded() const { return !offline && transportError == 0 && httpStatus >= 200 && httpStatus < 300; }
    };

    // Header lines of a request, in order: (name, value), sent as "name:value".
    using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

    // Parts of a multipart form in order: (name, value); a value keeps its whole length, zero
    // bytes included.
    using HttpFormParts = std::vector<std::pair<std::string, std::string>>;

    // The completion: (tag, answer bytes, user value, outcome). The bytes may be read or moved
    // from; they are destroyed right after the call.
    using HttpCallback =
        std::function<void(int32_t tag, std::vector<uint8_t>& response, intptr_t userData, const sHttpResult& result)>;

    class iHttpTransport
    {
    public:
        // Pending transfers are dropped without calling their completion functions.
        virtual ~iHttpTransport() = default;

        // Advances the transfers once and delivers the finished ones; never waits.
        virtual void update() = 0;
        // POST of the body with the header lines; false when the request could not be queued.
        virtual bool post(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                          HttpCallback callback, intptr_t userData) = 0;
        // POST of a multipart form given as name, value, name, value ... pairs ending at the first
        // null; false when the request could not be queued.
        virtual bool postForm(const char* url, int32_t tag, HttpCallback callback, intptr_t userData, ...)
            __attribute__((sentinel)) = 0;
        // POST of a multipart form of the parts, each value sent whole; false when the request
        // could not be queued.
        virtual bool postParts(const char* url, int32_t tag, const HttpFormParts& parts, HttpCallback callback,
                               intptr_t userData) = 0;
        // GET of url + "?" + query (the bare url when the query is empty or null). The query is
        // already encoded (see buildQuery); false when the request could not be queued.
        virtual bool get(const char* url, int32_t tag, const HttpHeaders& headers, const char* query,
                         HttpCallback callback, intptr_t userData) = 0;
        // GET of a bare address; false when the request could not be queued.
        virtual bool download(const char* url, int32_t tag, HttpCallback callback, intptr_t userData) = 0;
        // PUT of the body with the header lines; false when the request could not be queued.
        virtual bool send(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                          HttpCallback callback, intptr_t userData) = 0;
    };

    // A new transport on libcurl, owned by the caller.
    iHttpTransport* createHttpTransport();
}
