// The transport's request calls: each makes a record and an easy handle shaped for its method,
// with TLS verification, the time-outs of the settings and http/https only.
#include "curlhttptransport.h"

#include "debug.h"
#include "transportsettings.h"

#include <cstdarg>
#include <string_view>

namespace Engine
{
    namespace
    {
        // A header line could otherwise smuggle further lines into the request (or be cut at a
        // zero byte).
        bool isSafeHeader(const std::string& name, const std::string& value)
        {
            // The lengths are given because a view made from the bare literal would end at its
            // zero byte. A name with a colon or a space is refused, while a value may hold both:
            // "text/html; q=0.5" passes.
            constexpr std::string_view kNameStops(": \t\r\n\0", 6);
            constexpr std::string_view kValueStops("\r\n\0", 3);
            if (name.empty() || name.find_first_of(kNameStops) != std::string::npos)
                return false;
            return value.find_first_of(kValueStops) == std::string::npos;
        }

        // The "name:value" lines in order; false (and nothing kept) when one is refused.
        bool buildHeaders(const sCurlLibrary& curl, const HttpHeaders& pairs, curl_slist*& list)
        {
            for (const auto& [name, value] : pairs)
            {
                if (!isSafeHeader(name, value))
                {
                    getErrorString() = "HTTP: header \"" + name + "\" refused: control characters or separators";
                    return false;
                }
                // "Accept" and "text/html" become "Accept:text/html". An empty value gives
                // "Accept:", which tells libcurl to leave that header out. The result goes to
                // grown first, since a failed append returns null and assigning that to list would
                // lose the lines already built.
                curl_slist* grown = curl.slist_append(list, (name + ":" + value).c_str());
                if (!grown)
                {
                    getErrorString() = "HTTP: out of memory for the header lines";
                    return false;
                }
                list = grown;
            }
            return true;
        }

        std::unique_ptr<sHttpRequest> makeRecord(int32_t tag, HttpCallback callback, intptr_t userData)
        {
            auto request = std::make_unique<sHttpRequest>();
            request->tag = tag;
            request->callback = std::move(callback);
            request->userData = userData;
            return request;
        }

        // The options every request has.
        void setCommonOptions(const sCurlLibrary& curl, CURL* handle, const std::string& url, sHttpRequest& request)
        {
            // libcurl copies the string options, so url and settings may end with this call. The
            // error buffer and the write data are kept as raw pointers, so the record must stay at
            // its address and outlive the handle.
            const sTransportSettings settings = readTransportSettings();
            curl.easy_setopt(handle, CURLOPT_URL, url.c_str());
            curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
            curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, request.errorBuffer);
            curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendResponse);
            curl.easy_setopt(handle, CURLOPT_WRITEDATA, &request);
            curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
            // 2 asks that the certificate name the host of the address; the peer check above tests
            // only the chain of issuers.
            curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
            // The file replaces libcurl's CA bundle, not its CA folder, so the system's CAs stay
            // trusted where libcurl was built with a folder (Debian's is /etc/ssl/certs).
            if (!settings.caFile.empty())
            {
                curl.easy_setopt(handle, CURLOPT_CAINFO, settings.caFile.c_str());
                static bool warned = false;
                char* systemFolder = nullptr;
                // Asked only until the warning has been given, so that it is not repeated for each
                // request. A null folder means libcurl has none.
                if (!warned && (curl.easy_getinfo(handle, CURLINFO_CAPATH, &systemFolder) != CURLE_OK || !systemFolder))
                {
                    warned = true;
                    debugLog("HTTP: libcurl has no CA folder; only the CA file of the settings is trusted");
                }
            }
            curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
            // A transfer is aborted when it stays below the limit, in bytes per second, for the
            // given number of seconds: with 10 and 30, under 10 bytes a second for 30 seconds. No
            // total time is set, so a long answer that keeps flowing is not cut off by a clock.
            curl.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedLimit);
            curl.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedTime);
            // An announced length past the cap fails at once; an answer of unknown length is cut
            // by the write function when it gets there.
            request.maxResponse = static_cast<size_t>(settings.maxAnswerBytes);
            curl.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxAnswerBytes));
        }

        // The answer buffer is sized once from the announced length.
        void setReserve(const sCurlLibrary& curl, CURL* handle, sHttpRequest& request)
        {
            // libcurl calls the progress function only when this option is 0. Its default is 1,
            // with which reserveResponse would not run.
            curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
            curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reserveResponse);
            curl.easy_setopt(handle, CURLOPT_XFERINFODATA, &request);
        }

        // libcurl pulls the body through readBody during later updates, so the record's body must
        // not change until the transfer ends.
        void setUpload(const sCurlLibrary& curl, CURL* handle, sHttpRequest& request)
        {
            curl.easy_setopt(handle, CURLOPT_READFUNCTION, readBody);
            curl.easy_setopt(handle, CURLOPT_READDATA, &request);
        }
    }

    bool cCurlHttpTransport::setMethod(CURL* handle, const sShape& shape, sHttpRequest& request)
    {
        const sCurlLibrary& curl = *m_curl;
        const auto length = static_cast<curl_off_t>(request.body.size());
        switch (shape.method)
        {
        case eMethod::post:
            // With no POSTFIELDS set, libcurl takes the body of a POST from the read function; the
            // explicit size gives a Content-Length in place of a chunked body.
            curl.easy_setopt(handle, CURLOPT_POST, 1L);
            setUpload(curl, handle, request);
            curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, length);
            return true;
        case eMethod::put:
            // A known length gives a Content-Length instead of a chunked upload.
            curl.easy_setopt(handle, CURLOPT_UPLOAD, 1L);
            setUpload(curl, handle, request);
            curl.easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, length);
            return true;
        case eMethod::get:
            setReserve(curl, handle, request);
            return true;
        case eMethod::form:
            // The form goes into the record at once, so a failure on a later part still leaves it
            // with an owner.
            request.form = curl.mime_init(handle);
            if (!request.form)
                return false;
            // shape.form must not be null here; postParts sets it. libcurl copies names and
            // values, so the parts need to last only for this call. The explicit size carries a
            // value whole, zero bytes included.
            for (const auto& [name, value] : *shape.form)
            {
                curl_mimepart* part = curl.mime_addpart(request.form);
                if (!part || curl.mime_name(part, name.c_str()) != CURLE_OK ||
                    curl.mime_data(part, value.data(), value.size()) != CURLE_OK)
                    return false;
            }
            curl.easy_setopt(handle, CURLOPT_MIMEPOST, request.form);
            setReserve(curl, handle, request);
            return true;
        }
        return false;
    }

    bool cCurlHttpTransport::startTransfer(const char* url, const sShape& shape, std::unique_ptr<sHttpRequest> request)
    {
        // url is tested rather than shape.url, because the callers turn a null address into empty
        // text. Each early return frees the record, which this method owns until queue takes it.
        if (!url)
        {
            getErrorString() = "HTTP: no address";
            return false;
        }
        if (!start())
            return false;
        const sCurlLibrary& curl = *m_curl;
        request->curl = m_curl;
        if (shape.headers && !buildHeaders(curl, *shape.headers, request->headers))
            return false;
        CURL* handle = curl.easy_init();
        if (!handle)
        {
            getErrorString() = "HTTP: no easy handle";
            return false;
        }
        setCommonOptions(curl, handle, shape.url, *request);
        // libcurl keeps the list pointer without copying the lines, so the list stays in the
        // record for the whole transfer.
        if (request->headers)
            curl.easy_setopt(handle, CURLOPT_HTTPHEADER, request->headers);
        if (!setMethod(handle, shape, *request))
        {
            // Not release(): the handle has not joined the multi handle yet.
            curl.easy_cleanup(handle);
            getErrorString() = "HTTP: the form could not be built";
            return false;
        }
        // On failure queue cleans the handle up itself, so nothing may touch it after this call. A
        // queued transfer starts moving with the next update.
        return queue(handle, std::move(request));
    }

    bool cCurlHttpTransport::post(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                                  HttpCallback callback, intptr_t userData)
    {
        auto request = makeRecord(tag, std::move(callback), userData);
        // Copied, since the body is read during later updates, when the caller's string may be
        // gone.
        request->body = body;
        return startTransfer(url, {eMethod::post, url ? url : "", &headers, nullptr}, std::move(request));
    }

    bool cCurlHttpTransport::postForm(const char* url, int32_t tag, HttpCallback callback, intptr_t userData, ...)
    {
        FormFields fields;
        va_list args;
        va_start(args, userData);
        // Names and values alternate as const char* up to a null. A null in a value's place ends
        // the list too and drops its name: "a", "1", "b", null gives only a=1.
        while (const char* name = va_arg(args, const char*))
        {
            const char* value = va_arg(args, const char*);
            if (!value)
                break;
            // The value is taken up to its first zero byte; data that holds zero bytes needs
            // postParts.
            fields.emplace_back(name, value);
        }
        va_end(args);
        return postParts(url, tag, fields, std::move(callback), userData);
    }

    bool cCurlHttpTransport::postParts(const char* url, int32_t tag, const HttpFormParts& parts, HttpCallback callback,
                                       intptr_t userData)
    {
        auto request = makeRecord(tag, std::move(callback), userData);
        return startTransfer(url, {eMethod::form, url ? url : "", nullptr, &parts}, std::move(request));
    }

    bool cCurlHttpTransport::get(const char* url, int32_t tag, const HttpHeaders& headers, const char* query,
                                 HttpCallback callback, intptr_t userData)
    {
        // The query is joined as given, so it must come already encoded, and url must not hold a
        // "?" of its own: "/list" and "page=2" give "/list?page=2". A null or empty query adds
        // nothing.
        std::string address = url ? url : "";
        if (query && *query)
            address.append("?").append(query);
        auto request = makeRecord(tag, std::move(callback), userData);
        return startTransfer(url, {eMethod::get, address, &headers, nullptr}, std::move(request));
    }

    bool cCurlHttpTransport::download(const char* url, int32_t tag, HttpCallback callback, intptr_t userData)
    {
        auto request = makeRecord(tag, std::move(callback), userData);
        return startTransfer(url, {eMethod::get, url ? url : "", nullptr, nullptr}, std::move(request));
    }

    bool cCurlHttpTransport::send(const char* url, int32_t tag, const HttpHeaders& headers, const std::string& body,
                                  HttpCallback callback, intptr_t userData)
    {
        auto request = makeRecord(tag, std::move(callback), userData);
        // Copied for the same reason as in post; the put shape makes setMethod send it with its
        // length.
        request->body = body;
        return startTransfer(url, {eMethod::put, url ? url : "", &headers, nullptr}, std::move(request));
    }
}
