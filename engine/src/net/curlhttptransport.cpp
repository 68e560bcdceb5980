// The transport's life and its per-frame poll: queuing on the multi handle, delivering finished
// transfers with their outcome, the offline sweep, and clean-up without completions.
#include "curlhttptransport.h"

#include "debug.h"
#include "net/networkpresence.h"

namespace Engine
{
    namespace
    {
        // The outcome of a finished transfer: libcurl's result and the answer's status.
        sHttpResult outcomeOf(const sCurlLibrary& curl, CURL* handle, CURLcode code, const sHttpRequest& request)
        {
            sHttpResult result;
            result.transportError = static_cast<int>(code);
            // Read while the handle still exists; status stays 0 when no response arrived, as
            // after a failed connection.
            long status = 0;
            if (curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
                result.httpStatus = status;
            // The size cap is tested first, so the text names the limit and its setting instead of
            // libcurl's own error. The last branch covers transfers that libcurl completes without
            // error, such as a 404, since no option set here makes it fail on a status.
            if (request.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                result.errorText = "HTTP: the answer is larger than " + std::to_string(request.maxResponse)
                                   + " bytes (setting network/max_answer_bytes)";
            else if (code != CURLE_OK)
                result.errorText = request.errorBuffer[0] ? request.errorBuffer : curl.easy_strerror(code);
            else if (!result.succeeded())
                result.errorText = "HTTP status " + std::to_string(result.httpStatus);
            return result;
        }
    }

    // Each step is skipped once it has succeeded. A failure leaves its member null, so the next
    // request tries that step again.
    bool cCurlHttpTransport::start()
    {
        if (m_multi)
            return true;
        if (!m_curl)
            m_curl = m_library();
        if (!m_curl)
        {
            getErrorString() = std::string("HTTP: libcurl (") + kCurlLibraryName + ") could not be loaded";
            return false;
        }
        m_multi = m_curl->multi_init();
        if (!m_multi)
        {
            debugLog("HTTP: no multi handle, requests will be refused");
            getErrorString() = "HTTP: no multi handle";
            return false;
        }
        return true;
    }

    cCurlHttpTransport::~cCurlHttpTransport()
    {
        *m_alive = false;
        // The easy handles hold raw pointers into their records, so they go before the records do.
        // The multi handle goes last, once nothing is attached to it.
        for (auto& entry : m_pending)
            release(entry.first);
        m_pending.clear();
        if (m_multi)
            m_curl->multi_cleanup(m_multi);
    }

    void cCurlHttpTransport::release(CURL* handle)
    {
        m_curl->multi_remove_handle(m_multi, handle);
        m_curl->easy_cleanup(handle);
    }

    // Takes over the handle in either outcome: on failure it is cleaned up here, before the record
    // its options point into is freed.
    bool cCurlHttpTransport::queue(CURL* handle, std::unique_ptr<sHttpRequest> request)
    {
        if (m_curl->multi_add_handle(m_multi, handle) != CURLM_OK)
        {
            m_curl->easy_cleanup(handle);
            getErrorString() = "HTTP: the request could not be queued";
            return false;
        }
        m_pending.emplace(handle, std::move(request));
        return true;
    }

    void cCurlHttpTransport::update()
    {
        // This also covers the time before the first request, when m_curl and m_multi are still
        // null.
        if (m_pending.empty())
            return;
        if (!isNetworkPresent())
        {
            completeAllOffline();
            return;
        }

        int running = 0;
        m_curl->multi_perform(m_multi, &running);

        // A local share of the flag, readable even after a completion has deleted the transport.
        const std::shared_ptr<bool> alive = m_alive;
        int left = 0;
        while (CURLMsg* message = m_curl->multi_info_read(m_multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            // The message dies with its handle: take what it says first.
            CURL* handle = message->easy_handle;
            const CURLcode code = message->data.result;
            const auto found = m_pending.find(handle);
            if (found == m_pending.end())
                continue;
            // The record leaves the map and the handle is released before the completion runs. The
            // completion may therefore queue new requests or delete the transport without this
            // handle being cleaned up twice, while the local pointer keeps the record alive for
            // it.
            std::unique_ptr<sHttpRequest> request = std::move(found->second);
            m_pending.erase(found);

            const sHttpResult result = outcomeOf(*m_curl, handle, code, *request);
            release(handle);
            if (!result.succeeded())
                debugLog("HTTP: request %d failed: %s", request->tag, result.errorText.c_str());
            if (request->callback)
            {
                request->callback(request->tag, request->response, request->userData, result);
                if (!*alive)
                    return;
            }
        }
    }

    void cCurlHttpTransport::completeAllOffline()
    {
        // Requests queued by these completions wait for the next update.
        std::map<CURL*, std::unique_ptr<sHttpRequest>> swept;
        swept.swap(m_pending);
        // Every handle is released before the first completion, because a completion that deletes
        // the transport also destroys the multi handle they are attached to.
        for (auto& entry : swept)
            release(entry.first);

        sHttpResult offline;
        offline.offline = true;
        offline.errorText = "no network connection";
        const std::shared_ptr<bool> alive = m_alive;
        for (auto& entry : swept)
        {
            sHttpRequest& request = *entry.second;
            if (!request.callback)
                continue;
            request.callback(request.tag, request.response, request.userData, offline);
            // The remaining completions are then skipped; their records are freed with swept.
            if (!*alive)
                return;
        }
    }
}
