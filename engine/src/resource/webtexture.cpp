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
        // A picture that came is news for the listeners, also when it does not decode (the
        // texture then stays empty, which a listener sees). A failed transfer or bytes that are
        // no picture at all leave the texture empty and tell only the trace.
        bool picture = false;
        bool filled = false;
        if (received && !bytes.empty() && isImageData(bytes.data(), bytes.size()))
        {
            picture = true;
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
        if (picture)
            texture->m_on_loaded.emit(texture);
    }
}
