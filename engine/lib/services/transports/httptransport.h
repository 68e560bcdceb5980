// The services library's HTTP transport: the request record handed to reply callbacks, the
// abstract transport its root service owns and polls once a frame, and JSON replies.
#pragma once

#include "services/transports/requestparams.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zbk::transports
{
    struct sHttpRequest;

    // A reply: (the request, its body, the caller's context). An incomplete transfer (no
    // connection, a time-out, a network error, offline) arrives with an empty body; a complete
    // answer arrives whole whatever its HTTP status. Neither pointer outlives the call.
    using ResponseCallback = void (*)(sHttpRequest* request, std::vector<uint8_t>* body, void* userData);

    // One running request.
    struct sHttpRequest
    {
        sHttpRequest(int type, ResponseCallback callback, void* userData)
            : m_type(type), m_callback(callback), m_userData(userData)
        {
        }

        // Calls the callback with the record, its body and the context.
        void invoke() { m_callback(this, &m_body, m_userData); }

        int m_type = 0;
        std::vector<uint8_t> m_body;
        ResponseCallback m_callback = nullptr;
        void* m_userData = nullptr;
    };

    class iHttpTransport
    {
    public:
        // Running requests are dropped without their callbacks.
        virtual ~iHttpTransport() = default;

        // Advances the transfers and calls the callbacks of finished ones; costs nothing when
        // none runs.
        virtual void update() = 0;
        // POST of the parameters as a multipart form: text parts up to their first zero byte,
        // binary parts whole. False when nothing was started (no callback will come).
        virtual bool post(const std::string& url, int type, ResponseCallback callback, void* userData,
                          const RequestParams& params) = 0;
        // GET of the URL as it stands. False when nothing was started.
        virtual bool get(const std::string& url, int type, ResponseCallback callback, void* userData) = 0;
        // The text percent-encoded for use inside a URL.
        virtual std::string escape(const std::string& text) = 0;
        // Drops the running requests of the context uncalled (its owner is going away).
        virtual void forget(const void* userData) = 0;

        // GET of the URL with the text parameters as a query, names and values percent-encoded,
        // after "?" or, when the URL already holds one, after "&". Binary parameters cannot go in
        // a query: they are left out with an assertion report.
        bool getWithParams(const std::string& url, int type, ResponseCallback callback, void* userData,
                           const RequestParams& params);

        // The library's transport over the engine's HTTP transport.
        static iHttpTransport* create();
    };

    // Parses a reply body (up to its first zero byte) into the document as a JSON object or
    // array within the engine's depth limit; "errorCode" replies are parsed too, their handling is
    // the client's. The body keeps its length; strings of the document point into it. On failure
    // "JSON parse error:" and the reason go to the debug trace.
    bool parseJsonReply(std::vector<uint8_t>& body, rapidjson::Document& document);

    // Reports a broken precondition of the library to the debug trace and carries on.
    void reportLibraryAssert(const char* message, const char* file, int line);
}

#define ZBK_ASSERT_MESSAGE(message) ::zbk::transports::reportLibraryAssert(message, __FILE__, __LINE__)
