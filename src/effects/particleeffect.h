// A named particle effect as a widget: placed by its position, anchor and its parent's origin,
// drawn in the widget pass, optionally only inside the opaque pixels of a mask sprite (through
// the stencil buffer). The exploding manager advances its emitter every frame.
#pragma once

#include "gui/guiobject.h"

#include <memory>

namespace Engine
{
    class iXML;
}

class cEmitter;
class gfxSprite;

class cParticleEffect : public guiObject
{
public:
    // Reads "name", "deep", "position" (plus the offset), "anchor", "visible", "enable" and an
    // optional "mask" sprite from the element, and asks the exploding manager for the effect
    // (forced: even while effects are skipped for a low frame rate). Without a name, a manager or
    // an effect of that name the widget draws nothing.
    cParticleEffect(int id, Engine::iXML* node, const Engine::cVector2& offset, bool force);
    // Takes the effect off the manager's list and frees it and the mask.
    ~cParticleEffect() override;

    // The whole effect, or only inside the mask; re-placed first when the screen size changed.
    void draw() override;
    // Stores the parent's origin and re-places.
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override { return m_position; }
    // Stores the position and re-places.
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override { return static_cast<int>(m_anchor); }
    void setAnchor(int anchor) override { m_anchor = static_cast<unsigned int>(anchor); }
    bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    void reload() override {}

    // Moves the effect (and the mask) to the origin plus the position, anchored to the screen
    // unless anchored to the parent.
    void updatePlacement();

    cEmitter* getEmitter() const { return m_effect.get(); }
    gfxSprite* getMask() const { return m_mask.get(); }

private:
    std::unique_ptr<cEmitter> m_effect;
    std::unique_ptr<gfxSprite> m_mask;
    Engine::cVector2 m_position;
    Engine::cVector2 m_maskPosition;
    bool m_anchorRelativeParent = false;
    unsigned int m_anchor = 0;
};
