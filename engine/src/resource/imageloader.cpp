// The image loader: sending passes, the transport's answers, and the paced retries of failed
// transfers on the replaceable clock, so that a dead host is not asked every frame for ever.
#include "resource/imageloader.h"

#include "clock.h"
#include "debug.h"
#include "image/imagedecode.h"
#include "net/httptransport.h"
#include "net/networkpresence.h"
#include "resource/texture.h"

#include <algorithm>
#include <new>

namespace Engine
{
    // The loader takes ownership of the raw pointer the factory returns.
    cImageLoader::cImageLoader() : cImageLoader(std::unique_ptr<iHttpTransport>(createHttpTransport()))
    {
    }

    cImageLoader::cImageLoader(std::unique_ptr<iHttpTransport> transport) : m_transport(std::move(transport))
    {
    }

    cImageLoader::~cImageLoader()
    {
        // The transport first: its pending transfers must not call back into freed requests.
        m_transport.reset();
        m_requests.clear();
    }

    // Only queues the request; update sends it later, and the callback runs from there. The entry
    // lives on the heap, so its address holds while the list grows, which the transfer's lambda
    // relies on.
    bool cImageLoader::request(const std::string& url, ImageBytesCallback callback, intptr_t user, bool retryOnEmpty)
    {
        auto made = std::make_unique<sImageRequest>();
        made->url = url;
        made->callback = callback;
        made->user = user;
        made->retryOnEmpty = retryOnEmpty;
        m_requests.push_back(std::move(made));
        // An expired timer makes the next update a sending pass, so a new request does not wait
        // out the interval.
        m_timer = 0.0f;
        return true;
    }

    bool cImageLoader::requestTexture(const std::string& url, ImageTextureCallback callback, intptr_t user, bool retryOnEmpty)
    {
        auto made = std::make_unique<sImageRequest>();
        made->url = url;
        made->textureCallback = callback;
        made->user = user;
        // The mode decides which of the two callbacks deliver calls and which cancel overload can
        // match the request.
        made->textureMode = true;
        made->retryOnEmpty = retryOnEmpty;
        m_requests.push_back(std::move(made));
        m_timer = 0.0f;
        return true;
    }

    // Clears the callback of every matching request but leaves the entries in the list, because a
    // running transfer may still hold a pointer to one. onResponse finds both callbacks null, then
    // drops the entry without a delivery or a retry.
    void cImageLoader::cancel(ImageBytesCallback callback, intptr_t user)
    {
        for (auto& request : m_requests)
            if (!request->textureMode && request->callback == callback && request->user == user)
            {
                request->callback = nullptr;
                request->user = 0;
            }
    }

    void cImageLoader::cancel(ImageTextureCallback callback, intptr_t user)
    {
        for (auto& request : m_requests)
            if (request->textureMode && request->textureCallback == callback && request->user == user)
            {
                request->textureCallback = nullptr;
                request->user = 0;
            }
    }

    // Sends what is due, then lets the transport report its answers. Requests are sent on the
    // regular timer pass or as soon as a paced retry falls due; either kind of pass sends every
    // pending request whose wait is over.
    void cImageLoader::update(float seconds)
    {
        m_timer -= seconds;
        // One reading serves the whole pass, so the test for a due retry and the choice of
        // requests below agree.
        const uint64_t now = getClock().monotonicMicroseconds();
        const bool timerPass = m_timer <= 0.0f;
        // A retry whose pace has run out gets a pass of its own rather than waiting for the timer.
        const bool retryDue = std::any_of(m_requests.begin(), m_requests.end(), [now](const auto& request) {
            // A retryAt of 0 means no wait is set. Such requests are left out here, or a single
            // one held back offline would cause a pass on every call.
            return request->pending && request->retryAt != 0 && request->retryAt <= now;
        });
        if (timerPass || retryDue)
        {
            // A pass made only for a retry leaves the timer running, so retries do not put off the
            // regular passes.
            if (timerPass)
                m_timer = kImageSendInterval;
            const bool online = isNetworkPresent();
            std::vector<sImageRequest*> refused;
            // Completions come only from the transport's update, so the list holds still here.
            for (const auto& held : m_requests)
            {
                sImageRequest* request = held.get();
                // Not pending means the request is already with the transport. A retryAt of 0 is
                // never later than now, so fresh requests go through.
                if (!request->pending || request->retryAt > now)
                    continue;
                if (!online)
                {
                    // Offline, a due retry waits for the regular passes like any pending request.
                    request->retryAt = 0;
                    continue;
                }
                // Cleared before the transfer starts, so later passes cannot send the request
                // twice; scheduleRetry sets it again.
                request->pending = false;
                request->retryAt = 0;
                ++request->attempts;
                if (!m_transport)
                    continue;
                // The lambda holds a raw pointer, so the entry must outlive the transfer: it is
                // erased only after its answer, or by the destructor once the transport is gone.
                const bool queued = m_transport->download(
                    request->url.c_str(), 0,
                    [this, request](int32_t, std::vector<uint8_t>& bytes, intptr_t, const sHttpResult& result) {
                        onResponse(bytes, result, request);
                    },
                    0);
                // Handled after the loop, since onResponse may erase the entry from the list being
                // walked.
                if (!queued)
                    refused.push_back(request);
            }
            // A transfer that could not even start counts as a failed attempt.
            for (sImageRequest* request : refused)
            {
                sHttpResult result;
                result.errorText = "the transfer could not be started";
                std::vector<uint8_t> none;
                onResponse(none, result, request);
            }
        }
        // Runs after the sending, so transfers queued in this call are already known to the
        // transport.
        if (m_transport)
            m_transport->update();
    }

    // Ends one attempt: a cancelled request is just removed, a good answer is delivered, and a
    // failed one is either kept for another attempt or reported as failed.
    void cImageLoader::onResponse(std::vector<uint8_t>& bytes, const sHttpResult& result, sImageRequest* request)
    {
        const bool cancelled = request->callback == nullptr && request->textureCallback == nullptr;
        if (!cancelled)
        {
            // An empty answer to a successful transfer is a failure only if the request asked for
            // that; otherwise it is delivered as received.
            const bool failed = !result.succeeded() || (bytes.empty() && request->retryOnEmpty);
            if (!failed)
                deliver(*request, bytes, true);
            else if (scheduleRetry(*request))
                return;
            else
            {
                debugLog("can't load %s: %s", request->url.c_str(),
                         result.errorText.empty() ? "empty answer" : result.errorText.c_str());
                deliver(*request, std::vector<uint8_t>(), false);
            }
        }
        // Comes after the delivery, which still uses the request; from here on the pointer is
        // dead.
        removeRequest(request);
    }

    bool cImageLoader::scheduleRetry(sImageRequest& request)
    {
        // The limit counts every attempt, the first one included.
        if (request.attempts >= kImageMaxAttempts)
            return false;
        // The wait doubles with each failure: one first-retry delay after attempt 1, two after
        // attempt 2, four after attempt 3. update counts the attempt before sending, so the shift
        // is never negative.
        const uint64_t delay = kImageFirstRetryMicroseconds << (request.attempts - 1);
        request.pending = true;
        // A retry at time 0 would read as "no wait"; the clock's first microsecond is not worth it.
        request.retryAt = std::max<uint64_t>(getClock().monotonicMicroseconds() + delay, 1);
        return true;
    }

    // Byte callbacks learn of a failure from the received flag, texture callbacks from a null
    // texture.
    void cImageLoader::deliver(sImageRequest& request, const std::vector<uint8_t>& bytes, bool received)
    {
        if (!request.textureMode)
        {
            request.callback(bytes, request.user, received);
            return;
        }
        if (bytes.empty())
        {
            request.textureCallback(nullptr, request.user);
            return;
        }
        // Data that is no image is refused before a buffer or texture is made for it.
        if (!isImageData(bytes.data(), bytes.size()))
        {
            debugLogString("can't load " + request.url);
            request.textureCallback(nullptr, request.user);
            return;
        }
        cTexture* texture = nullptr;
        // Without exceptions on a failed allocation, running out of memory ends in a null texture,
        // and the request is still removed afterwards.
        std::shared_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes.size()]);
        if (buffer)
        {
            std::copy(bytes.begin(), bytes.end(), buffer.get());
            texture = new (std::nothrow) cTexture(buffer, static_cast<uint32_t>(bytes.size()));
        }
        // The loader keeps no pointer to the texture; the callback has to take it over.
        request.textureCallback(texture, request.user);
    }

    // Searches by address, because callbacks may have changed the list since the request was sent.
    void cImageLoader::removeRequest(sImageRequest* request)
    {
        auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                  [request](const auto& held) { return held.get() == request; });
        if (found != m_requests.end())
            m_requests.erase(found);
    }
}
