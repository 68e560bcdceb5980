// Helpers of the web texture and image loader tests: the real transport with its transfers
// counted, a bytes-mode answer kept for checking, and frames run until something holds.
#pragma once

#include "net/httptransport.h"
#include "resource/imageloader.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace webtest
{
    // The libcurl transport with the loader's downloads counted as they are started and finished.
    class cCountingTransport : public Engine::iHttpTransport
    {
    public:
        int m_sent = 0;
        int m_finished = 0;

        void update() override { m_real->update(); }
        bool download(const char* url, int32_t tag, Engine::HttpCallback callback, intptr_t userData) override
        {
            ++m_sent;
            return m_real->download(url, tag,
                [this, callback](int32_t t, std::vector<uint8_t>& bytes, intptr_t user, const Engine::sHttpResult& result) {
                    ++m_finished;
                    callback(t, bytes, user, result);
                },
                userData);
        }
        // The loader only downloads.
        bool post(const char*, int32_t, const Engine::HttpHeaders&, const std::string&, Engine::HttpCallback, intptr_t) override { return false; }
        bool postForm(const char*, int32_t, Engine::HttpCallback, intptr_t, ...) override { return false; }
        bool postParts(const char*, int32_t, const Engine::HttpFormParts&, Engine::HttpCallback, intptr_t) override { return false; }
        bool get(const char*, int32_t, const Engine::HttpHeaders&, const char*, Engine::HttpCallback, intptr_t) override { return false; }
        bool send(const char*, int32_t, const Engine::HttpHeaders&, const std::string&, Engine::HttpCallback, intptr_t) override { return false; }

    private:
        std::unique_ptr<Engine::iHttpTransport> m_real{Engine::createHttpTransport()};
    };

    // What a bytes-mode callback was given.
    struct sAnswer
    {
        int calls = 0;
        bool received = false;
        std::vector<uint8_t> bytes;
    };

    // The bytes-mode callback; its user value is an sAnswer.
    inline void keepAnswer(const std::vector<uint8_t>& bytes, intptr_t user, bool received)
    {
        auto* answer = reinterpret_cast<sAnswer*>(user);
        ++answer->calls;
        answer->received = received;
        answer->bytes = bytes;
    }

    // Runs frames of the loader (no time passing for it) until done() holds; false when that
    // took longer than the bound. Transfers run in real time, so it waits a little per frame.
    inline bool runUntil(Engine::cImageLoader& loader, const std::function<bool()>& done,
                         std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            loader.update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
}
