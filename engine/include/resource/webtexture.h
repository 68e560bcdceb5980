// A texture named by a web address: empty until the image loader brings its picture, then filled
// and its listeners told.
#pragma once

#include "resource/texture.h"
#include "signals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class cWebTexture : public cTexture
    {
    public:
        // Starts empty and asks the image loader for the address (when one exists).
        explicit cWebTexture(const std::string& url);
        // Cancels its own request with the image loader.
        ~cWebTexture() override;

        // Drops the device texture; the texture counts as not loaded until it is asked again.
        void invalidate() override;
        // Asks the image loader for the address again; the picture comes back later.
        void restore() override;

        // True when an answer has been handled since the last request.
        bool isLoaded() const { return m_loaded; }
        // The address, as given.
        const std::string& getUrl() const { return m_url; }

        // The image loader's callback: fills the texture from the bytes of the web texture in `user`.
        static void onData(const std::vector<uint8_t>& bytes, intptr_t user, bool received);

        // Told with the texture once a picture has come for it, also one that does not decode
        // (the texture then stays empty).
        cSignal1<cWebTexture*> m_on_loaded;

    private:
        // Asks the image loader for the address, when one exists.
        void requestPicture();

        std::string m_url;
        bool m_loaded = false;
    };
}
