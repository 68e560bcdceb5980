// The engine's fetcher of pictures by address: requests wait for a sending pass, go out through
// its own HTTP transport and are answered through plain callbacks on the main thread. Failed
// transfers are retried on a doubling pace on the replaceable clock, a few times at most.
#pragma once

#include "singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cTexture;
    class iHttpTransport;
    struct sHttpResult;

    // Bytes mode: (answer bytes, user value, received). `received` is false when the address
    // gave no usable answer after every attempt; the bytes are then empty.
    using ImageBytesCallback = void (*)(const std::vector<uint8_t>& bytes, intptr_t user, bool received);
    // Texture mode: (a new texture owned by the callee, or null when none could be made, user value).
    using ImageTextureCallback = void (*)(cTexture* texture, intptr_t user);

    // Seconds between sending passes when no request asks for one sooner.
    inline constexpr float kImageSendInterval = 15.0f;
    // The wait before the first retry of a failed transfer; each further retry waits twice as long.
    inline constexpr uint64_t kImageFirstRetryMicroseconds = 1000000;
    // Transfers of one request at most, the first included.
    inline constexpr int kImageMaxAttempts = 5;

    // One request of the loader.
    struct sImageRequest
    {
        std::string url;
        ImageBytesCallback callback = nullptr;     // bytes mode; null once cancelled
        ImageTextureCallback textureCallback = nullptr; // texture mode; null once cancelled
        intptr_t user = 0;
        bool textureMode = false;
        bool pending = true;
        bool retryOnEmpty = false;
        int attempts = 0;            // transfers started so far
        uint64_t retryAt = 0;        // monotonic microseconds before which it is not sent; 0: no wait
    };

    class cImageLoader : public cSingleton<cImageLoader>
    {
    public:
        // Makes its transport with createHttpTransport.
        cImageLoader();
        // Takes over the given transport (null: none, nothing is ever sent).
        explicit cImageLoader(std::unique_ptr<iHttpTransport> transport);
        // Drops pending transfers without callbacks, then every request.
        ~cImageLoader() override;

        // Asks for the bytes at the address; sent at the next update. Returns true.
        bool request(const std::string& url, ImageBytesCallback callback, intptr_t user, bool retryOnEmpty);
        // Asks for a texture made from the picture at the address; sent at the next update. Returns true.
        bool requestTexture(const std::string& url, ImageTextureCallback callback, intptr_t user, bool retryOnEmpty);
        // Cancels every bytes-mode request of this callback and user: its answer is dropped.
        void cancel(ImageBytesCallback callback, intptr_t user);
        // Cancels every texture-mode request of this callback and user: its answer is dropped.
        void cancel(ImageTextureCallback callback, intptr_t user);

        // Sends what is due and delivers finished transfers; call once per frame.
        virtual void update(float seconds);

        // The requests not yet answered, in the order they were made.
        const std::vector<std::unique_ptr<sImageRequest>>& getRequests() const { return m_requests; }

    private:
        // The transport's completion of one transfer.
        void onResponse(std::vector<uint8_t>& bytes, const sHttpResult& result, sImageRequest* request);
        // Puts a failed request back to pending after its pace; false when it has had every attempt.
        bool scheduleRetry(sImageRequest& request);
        // Takes the request out of the list and frees it.
        void removeRequest(sImageRequest* request);
        // Hands the answer to the request's callback.
        void deliver(sImageRequest& request, const std::vector<uint8_t>& bytes, bool received);

        std::unique_ptr<iHttpTransport> m_transport;
        float m_timer = kImageSendInterval;
        std::vector<std::unique_ptr<sImageRequest>> m_requests;
    };
}
