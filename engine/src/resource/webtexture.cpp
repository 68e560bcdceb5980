// The web texture: asks the image loader for its address and fills itself from the answer.
#include "resource/webtexture.h"

#include "debug.h"
#include "image/imagedecode.h"
#include "resource/imageloader.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Engine
{
    cWebTexture::cWebTexture(const std::string& url) : cTexture(url), m_url(url)
    {
        requestPicture();
    }

    cWebTexture::~cWebTexture()
    {
        if (cImageLoader* loader = cImageLoader::getInstance())
            loader->cancel(&cWebTexture::onData, reinterpret_cast<intptr_t>(this));
    }

    void cWebTexture::invalidate()
    {
        m_loaded = false;
        cTexture::invalidate();
    }

    void cWebTexture::restore()
    {
        requestPicture();
    }

    void cWebTexture::requestPicture()
    {
        if (cImageLoader* loader = cImageLoader::getInstance())
            loader->request(m_url, &cWebTexture::onData, reinterpret_cast<intptr_t>(this), true);
    }

    void cWebTexture::onData(const std::vector<uint8_t>& bytes, intptr_t user, bool received)
    {
        auto* texture = reinterpret_cast<cWebTexture*>(user);
        // Only a picture that became a device texture is news for the listeners; a failed
        // transfer or bytes no decoder reads leave the texture empty, reported to the trace.
        bool filled = false;
        if (received && !bytes.empty() && isImageData(bytes.data(), bytes.size()))
        {
            std::shared_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes.size()]);
            if (buffer)
            {
                std::copy(bytes.begin(), bytes.end(), buffer.get());
                texture->loadFromMemory(buffer, static_cast<uint32_t>(bytes.size()));
                filled = !texture->isEmpty();
            }
        }
        if (received && !filled)
            debugLogString("can't load " + texture->m_url);
        texture->m_loaded = true;
        if (filled)
            texture->m_on_loaded.emit(texture);
    }
}
