// The holiday-4 button of the battle's HUD: in the last wave of the holiday-4 world's last mission
// it throws holiday items onto the roads, one per collected prize box, just ahead of the leading
// enemy. It draws its own sprites, captions, particle decorations, lock icon and glow, and keeps
// the road points where an item may land. Its layout and settings: "game/holiday_4_item.xml".
#pragma once

#include "controls/buttonfaces.h"
#include "game/enemies/enemymanager.h"
#include "gui/guiobject.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class cGlow;
class cHoliday4Item;
class cPanZoom;
class gfxSprite;
class guiText;

namespace Engine
{
    class cSoundResource;
    class cXML;
    class iXML;
}

class cHoliday4Button : public guiObject
{
public:
    // Visible and enabled; reads "deep" from "game/holiday_4_item.xml" and, while the exploding
    // manager exists, everything else. The pan-zoom (not owned, may be null) places the button
    // on the battlefield.
    cHoliday4Button(int id, cPanZoom* panZoom);
    ~cHoliday4Button() override;

    void draw() override;
    // Advances the glow.
    int update(float dt) override;
    // Restarts the particle and drops the pointer state.
    void reset() override;
    bool isInside(const Engine::cVector2& point) override;
    // True when a press over the button is released over it (the click sound plays).
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;
    // The out sprite's position, else the pressed one's, else the disabled one's, else (0, 0).
    const Engine::cVector2& getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    // The out sprite's anchor; 0 without it.
    int getAnchor() override;
    void reload() override {}

    virtual void setLocked(bool locked) { m_locked = locked; }
    // Disabled (with a disabled sprite), out when not hovered, pressed while hovered and pressed.
    virtual void refreshSprite();

    // The landing places along every road, from the first one far enough from the road's start
    // up to the point nearest the barrier.
    void buildCandidates();
    // A place is free when no construction and no obstacle lies within the landing radius.
    void refreshCandidates();
    // Throws one item at the free place just ahead of the leading enemy (or the free place
    // farthest from the base when no enemy qualifies) and lowers the count; null, with the count
    // kept, when a collaborator is missing or no place is free.
    cHoliday4Item* throwItem();

    // With exactly one caption it shows the count.
    void setItemCount(unsigned count);
    unsigned getItemCount() const { return m_itemCount; }
    // Only with exactly one caption: lowers a count above 0 and shows it (empty at 0).
    void decrementItemCount();
    void setGlowing(bool on);
    bool isGlowing() const;
    // The button's position on the battlefield (anchored to the screen, through the camera).
    Engine::cVector2 getWorldPosition();

    bool isLocked() const { return m_locked; }
    bool isPressed() const { return m_pressed; }
    float getDummyRadius() const { return m_dummyRadius; }
    const tThrowCandidates& getCandidates() const { return m_candidates; }
    gfxSprite* getCurrentSprite() const { return m_currentSprite; }
    gfxSprite* getOutSprite() const { return m_outSprite.get(); }
    // The sound of a click ("sounds"/"click"), or null.
    Engine::cSoundResource* getClickSound() const { return m_clickSound; }
    gfxSprite* getPressedSprite() const { return m_pressedSprite.get(); }
    gfxSprite* getDisabledSprite() const { return m_disabledSprite.get(); }
    size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(size_t index) const { return index < m_captions.size() ? m_captions[index].get() : nullptr; }

private:
    void load(Engine::iXML* root);
    void showCount();
    buttonFaces::sFaces faces() const { return {m_outSprite.get(), m_pressedSprite.get(), m_disabledSprite.get()}; }

    bool m_hovered = false;
    uint32_t m_captionColor = 0;
    uint32_t m_captionAddColor = 0;
    bool m_pressed = false;
    std::string m_flySound;
    std::string m_flySpeedSound;
    bool m_locked = false;
    Engine::cSoundResource* m_clickSound = nullptr;
    gfxSprite* m_currentSprite = nullptr;
    std::unique_ptr<gfxSprite> m_outSprite;
    std::unique_ptr<gfxSprite> m_pressedSprite;
    std::unique_ptr<gfxSprite> m_disabledSprite;
    std::unique_ptr<gfxSprite> m_backSprite;
    std::unique_ptr<gfxSprite> m_lockIcon;
    tOwnedEmitter m_particle;
    std::unique_ptr<cGlow> m_glow;
    Engine::cVector2 m_particleDelta;
    buttonFaces::tEffects m_effects;
    buttonFaces::tCaptions m_captions;
    Engine::cVector2 m_barrierPosition;
    tThrowCandidates m_candidates;
    float m_dummyRadius = 0.0f;
    // Read on its own (not the resource manager's shared copy): the item template outlives any
    // other reader of the file.
    std::unique_ptr<Engine::cXML> m_itemXml;
    cPanZoom* m_panZoom = nullptr;
    unsigned m_itemCount = 0;
    Engine::cVector2 m_noPosition;
};
