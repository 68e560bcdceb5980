// The engine's HTTP transport on libcurl: easy handles under one multi handle, advanced by one
// non-blocking perform per `update`, finished transfers delivered from there. The services
// library's transport of the same name (zbk::transports) runs its requests through this one.
#pragma once

#include "curllibrary.h"
#include "httprequest.h"
#include "net/httptransport.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
    class cCurlHttpTransport : public iHttpTransport
    {
    public:
        // Loads nothing: libcurl (from library, curlLibrary unless a test gives another) and the
        // multi handle come with the first request, and when either cannot be had every request
        // call returns false.
        explicit cCurlHttpTransport(const sCurlLibrary* (*library)() = curlLibrary) : m_library(library) {}
        // Cleans every pending transfer up without calling its completion function.
        ~cCurlHttpTransport() override;
        cCurlHttpTransport(const cCurlHttpTransport&) = delete;
        cCurlHttpTransport& operator=(const cCurlHttpTransport&) = delete;

        // One perform, then the finished transfers' completions; without a network every
        // pending request completes at once as offline.
        void update() override;
        // POST of the body; false when it could not be queued.
        bool post(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                  HttpCallback callback, intptr_t userData) override;
        // POST of a multipart form from name, value pairs ending at the first null.
        bool postForm(const char* url, int32_t tag, HttpCallback callback, intptr_t userData, ...) override
            __attribute__((sentinel));
        // POST of a multipart form of the parts, each value whole.
        bool postParts(const char* url, int32_t tag, const HttpFormParts& parts, HttpCallback callback,
                       intptr_t userData) override;
        // GET of url, with "?" and the query when there is one.
        bool get(const char* url, int32_t tag, const HttpHeaders& headers, const char* query, HttpCallback callback,
                 intptr_t userData) override;
        // GET of a bare address.
        bool download(const char* url, int32_t tag, HttpCallback callback, intptr_t userData) override;
        // PUT of the body.
        bool send(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                  HttpCallback callback, intptr_t userData) override;

    private:
        using FormFields = HttpFormParts;
        enum class eMethod { get, post, put, form };

        // What one request call asks for, beyond its record.
        struct sShape
        {
            eMethod method = eMethod::get;
            std::string url;
            const HttpHeaders* headers = nullptr;
            const FormFields* form = nullptr;
        };

        // libcurl and the multi handle, made on the first call; false (with the error string)
        // when they cannot be had.
        bool start();
        // Makes the easy handle for the record and queues it; false (record freed, nothing
        // delivered later) when the request is refused or cannot be queued.
        bool startTransfer(const char* url, const sShape& shape, std::unique_ptr<sHttpRequest> request);
        // The options of the request's method; false when the form cannot be built.
        bool setMethod(CURL* handle, const sShape& shape, sHttpRequest& request);
        // Hands the handle to the multi handle and keeps the record under it.
        bool queue(CURL* handle, std::unique_ptr<sHttpRequest> request);
        // Every pending request's completion, as offline, and none left pending.
        void completeAllOffline();
        // Detaches the handle from the multi handle and cleans it up.
        void release(CURL* handle);

        const sCurlLibrary* (*m_library)();
        const sCurlLibrary* m_curl = nullptr;
        CURLM* m_multi = nullptr;
        std::map<CURL*, std::unique_ptr<sHttpRequest>> m_pending;
        // Cleared by the destructor, so an update whose completion deleted the transport stops.
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };
}
