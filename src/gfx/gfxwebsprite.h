// A sprite whose picture comes from a web address: it draws a placeholder built from the same
// XML until the web texture reports its picture, then takes the picture over at the same size.
#pragma once

#include "gfx/gfxsprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    class cWebTexture;
}

class gfxWebSprite : public gfxSprite
{
public:
    // The sprite and its placeholder both built from the node's child of that name; loading.
    gfxWebSprite(Engine::iXML* node, const char* childName);
    // A copy sharing the pending request, with its own copy of the placeholder.
    gfxWebSprite(const gfxWebSprite& other);
    // Drops this sprite's request and connection, then copies the other's.
    gfxWebSprite& operator=(const gfxWebSprite& other);
    // Cancels the request and drops the texture connection.
    ~gfxWebSprite() override;

    // A new web sprite copied from this one.
    gfxSprite* clone() override;
    // Draws the placeholder while loading, the picture afterwards.
    void renderTransformed(float x, float y, float rotation, float hscale, float vscale) override;
    // The loaded-signal handler: takes over the requested texture, sized to the drawn box.
    virtual void onTextureLoaded(Engine::cWebTexture* texture, uint32_t user);

    // Asks for the picture of an http or https address; an empty or other address cancels the
    // request and shows the placeholder. A picture already shown stays until the new one arrives.
    void setUrl(const std::string& address);
    // Draws the placeholder again, sized like the web sprite.
    void showPlaceholder();
    // Forgets the pending request and gives back its texture use.
    void cancelRequest();

    // True while the placeholder is drawn.
    bool isLoading() const { return m_loading; }
    // The placeholder sprite.
    gfxSprite* getPlaceholder() const { return m_placeholder.get(); }

private:
    // Takes the other's request, placeholder and flags, and connects as it is connected.
    void copyState(const gfxWebSprite& other);
    // Disconnects from the current texture's loaded signal.
    void dropConnection();

    Engine::cWebTexture* m_requested = nullptr;
    std::unique_ptr<gfxSprite> m_placeholder;
    bool m_loading = true;
    bool m_connected = false;
};
