// Web sprites: the request for a picture, the placeholder drawn meanwhile, and the take-over of
// the picture when its web texture says it has loaded.
#include "gfx/gfxwebsprite.h"

#include "debug.h"
#include "resource/resourcemanager.h"
#include "resource/webtexture.h"

// Swaps a sprite's picture for one fetched by web address while keeping its drawn size and
// hotspot. setUrl holds a texture use in m_requested and connects to the loaded signal;
// onTextureLoaded, run by the signal or directly by setUrl, moves that use into m_texture. While
// m_loading is set, renderTransformed draws the placeholder instead. A pending request and a shown
// picture each own a use, so the two must be given back separately.
gfxWebSprite::gfxWebSprite(Engine::iXML* node, const char* childName)
    : gfxSprite(node, childName)
    , m_placeholder(std::make_unique<gfxSprite>(node, childName))
{
}

gfxWebSprite::gfxWebSprite(const gfxWebSprite& other)
    : gfxSprite(other)
{
    copyState(other);
}

gfxWebSprite& gfxWebSprite::operator=(const gfxWebSprite& other)
{
    if (this == &other)
        return *this;
    // Both calls must run before the base assignment: they compare against or disconnect from the
    // old m_texture, which it replaces.
    cancelRequest();
    dropConnection();
    gfxSprite::operator=(other);
    copyState(other);
    return *this;
}

gfxWebSprite::~gfxWebSprite()
{
    // The texture may outlive this sprite through other uses, so its signal must not keep pointing
    // here. The base destructor then gives back the shown texture.
    cancelRequest();
    dropConnection();
}

// Overwrites m_requested without releasing it, so an earlier request must be cancelled first.
void gfxWebSprite::copyState(const gfxWebSprite& other)
{
    m_requested = other.m_requested;
    m_placeholder.reset(other.m_placeholder ? other.m_placeholder->clone() : nullptr);
    m_loading = other.m_loading;
    m_connected = other.m_connected;
    if (m_requested)
    {
        // The copy needs a use and a connection of its own, since each sprite cancels its request
        // separately.
        m_requested->addRef();
        m_requested->m_on_loaded.connect(this, &gfxWebSprite::onTextureLoaded);
    }
    if (m_connected)
    {
        if (auto* current = dynamic_cast<Engine::cWebTexture*>(m_texture))
            current->m_on_loaded.connect(this, &gfxWebSprite::onTextureLoaded);
    }
}

gfxSprite* gfxWebSprite::clone()
{
    return new gfxWebSprite(*this);
}

void gfxWebSprite::renderTransformed(float x, float y, float rotation, float hscale, float vscale)
{
    // render and renderAt arrive here through the virtual call, so they show the placeholder too.
    if (m_loading && m_placeholder)
        m_placeholder->renderTransformed(x, y, rotation, hscale, vscale);
    else
        gfxSprite::renderTransformed(x, y, rotation, hscale, vscale);
}

void gfxWebSprite::setUrl(const std::string& address)
{
    // A pending request must go first, or its picture would still land after this call.
    cancelRequest();
    if (address.empty())
    {
        showPlaceholder();
        return;
    }
    // Addresses come from servers too: only web addresses may become resource names.
    if (!Engine::cResourceManager::isWebName(address))
    {
        Engine::debugLog("(WW) gfxWebSprite: '%s' is not an http or https address.", address.c_str());
        showPlaceholder();
        return;
    }
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return;
    Engine::cTexture* texture = resources->getTexture(address);
    m_requested = dynamic_cast<Engine::cWebTexture*>(texture);
    if (!m_requested)
    {
        // Not a web texture: the use just obtained is given back.
        if (texture && texture->release())
            delete texture;
        showPlaceholder();
        return;
    }
    m_requested->m_on_loaded.connect(this, &gfxWebSprite::onTextureLoaded);
    // A texture loaded earlier may have sent its signal before the connection was made, so the
    // handler is called directly.
    if (m_requested->isLoaded())
        onTextureLoaded(m_requested, 0);
}

void gfxWebSprite::showPlaceholder()
{
    m_loading = true;
    if (!m_placeholder)
        return;
    // The placeholder draws with its own anchor and size, so both are brought up to date here.
    m_placeholder->setAnchor(getAnchor());
    m_placeholder->setSize(static_cast<float>(getDrawnWidth()), static_cast<float>(getDrawnHeight()));
}

void gfxWebSprite::cancelRequest()
{
    if (m_requested && m_requested->isUsed())
    {
        // The same texture may already be shown; its connection then stays for the picture.
        if (m_requested != m_texture)
            m_requested->m_on_loaded.disconnect(this, &gfxWebSprite::onTextureLoaded);
        if (m_requested->release())
            delete m_requested;
    }
    m_requested = nullptr;
}

void gfxWebSprite::dropConnection()
{
    // The texture may also be null or an ordinary one from the XML; the cast then gives null.
    if (auto* current = dynamic_cast<Engine::cWebTexture*>(m_texture))
        current->m_on_loaded.disconnect(this, &gfxWebSprite::onTextureLoaded);
    m_connected = false;
}

void gfxWebSprite::onTextureLoaded(Engine::cWebTexture* texture, uint32_t)
{
    // Ignores a signal from a texture that is no longer the one asked for.
    if (!texture || texture != m_requested)
        return;
    // No picture came: the request stays pending and what is drawn does not change.
    if (texture->getImageWidth() == 0)
        return;
    // Taken before setRect changes the drawn size. Going from 256 back to 64 wide, setSize would
    // shrink a hotspot x of 32 to 8, so the saved one is put back last.
    const float width = static_cast<float>(getDrawnWidth());
    const float height = static_cast<float>(getDrawnHeight());
    const sHotspot hotspot = getHotspot();
    if (texture != m_texture)
    {
        // Needs m_texture, which releaseTexture sets to null.
        dropConnection();
        releaseTexture();
    }
    else
    {
        // Already shown: the sprite holds its use, so the request's use is one too many.
        texture->release();
    }
    setTexture(texture);
    m_connected = true;
    setRect(Engine::cRect(0.0f, 0.0f, static_cast<float>(texture->getImageWidth()), static_cast<float>(texture->getImageHeight())));
    setSize(width, height);
    setHotspot(hotspot.x, hotspot.y);
    m_loading = false;
    // Cleared without a release: the request's use now belongs to m_texture.
    m_requested = nullptr;
}
