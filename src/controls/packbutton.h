// cPackButton: the mission screen's supply ("pack") button, a widget of its own (not a guiButton)
// with out, pressed and disabled faces, a back with a radial bar, stock captions, particle
// effects (more of them while disabled), plus and lock icons, a pulsing glow and a click sound.
// Each frame it shows the stock of its supply and, the first time the stock is positive, starts
// the supplies hint. cPackCheckBox is a two-state variant with a second set of faces.
#pragma once

#include "controls/buttonfaces.h"
#include "gui/guiobject.h"

#include <memory>
#include <vector>

class cEmitter;
class cGlow;
class cRadialProgressBar;
class gfxSprite;
class guiText;

namespace Engine
{
    class iXML;
    class cSoundResource;
}

class cPackButton : public guiObject
{
public:
    // The button loaded from the node.
    cPackButton(int id, Engine::iXML* node);
    // The button loaded from the node's named child ("deep" from it); without the child it has
    // no faces: it is never hit and draws nothing, but it still has its glow.
    cPackButton(int id, Engine::iXML* node, const char* childName);
    ~cPackButton() override;

    // Inside the glow: back and bar, face, effect, icons, the disabled effects, the captions.
    void draw() override;
    // Starts the supplies hint the first time the stock caption is positive; returns the id.
    int update(float dt) override;
    // Restarts the effect and forgets hover and press.
    void reset() override;
    // False without a face; otherwise a hit on the current face at its place on screen.
    bool isInside(const Engine::cVector2& point) override;
    // Press and release while hovered; true for a release after a press (a click).
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;
    // The position of the first face among out, pressed, disabled; (0, 0) without one.
    const Engine::cVector2& getPosition() override;
    // Moves the faces (not the back, icons, captions or bar).
    void setPosition(const Engine::cVector2& position) override;
    void reload() override {}

    // Does nothing; a slot kept for derived buttons.
    virtual void emptyHook() {}
    // Shows the stock counter of a profile key index 28-33 in the one caption; nothing for other
    // indices, without a game state, or with no caption or several.
    virtual void onProfileCount(int keyIndex);
    virtual void setShowBack(bool on) { m_showBack = on; }
    // Forwards to the radial bar when there is one.
    virtual void setProgress(float progress);
    virtual void setShowPlus(bool on) { m_showPlus = on; }
    virtual void setShowLock(bool on) { m_showLock = on; }
    virtual void setShowEffects(bool on) { m_showEffects = on; }
    // Chooses the face from the enabled, hover and pressed flags.
    virtual void refreshSprite();

    // Reads the button's parts from its node; a missing part keeps what it had.
    void load(Engine::iXML* node);

    gfxSprite* getCurrentSprite() const { return m_current; }
    gfxSprite* getOutSprite() const { return m_out.get(); }
    gfxSprite* getPressedSprite() const { return m_pressedSprite.get(); }
    gfxSprite* getDisabledSprite() const { return m_disabled.get(); }
    cGlow* getGlow() const { return m_glow.get(); }
    cEmitter* getParticle() const { return m_particle.get(); }
    size_t getEffectCount() const { return m_effects.size(); }
    cEmitter* getEffect(size_t index) const { return m_effects[index].first.get(); }
    size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(size_t index) const { return m_captions[index].get(); }
    cRadialProgressBar* getProgressBar() const { return m_progress.get(); }
    bool isPressed() const { return m_pressed; }

protected:
    // The face's anchored screen point, where effects and captions are placed.
    Engine::cVector2 facePoint();
    // What stands on the face at p: the particle, the plus and lock icons, the effects of a
    // disabled button and, when asked, the captions.
    void drawFaceExtras(const Engine::cVector2& p, bool captions);
    buttonFaces::sFaces faces() const { return {m_out.get(), m_pressedSprite.get(), m_disabled.get()}; }

    bool m_pressed = false;
    bool m_showBack = false;
    bool m_showPlus = false;
    bool m_showLock = false;
    bool m_showEffects = true;
    Engine::cSoundResource* m_clickSound = nullptr;
    gfxSprite* m_current = nullptr;
    std::unique_ptr<gfxSprite> m_out;
    std::unique_ptr<gfxSprite> m_pressedSprite;
    std::unique_ptr<gfxSprite> m_disabled;
    std::unique_ptr<gfxSprite> m_back;
    std::unique_ptr<gfxSprite> m_plusIcon;
    std::unique_ptr<gfxSprite> m_lockIcon;
    tOwnedEmitter m_particle;
    std::unique_ptr<cRadialProgressBar> m_progress;
    std::unique_ptr<cGlow> m_glow;
    Engine::cVector2 m_particleDelta;
    buttonFaces::tEffects m_effects;
    buttonFaces::tCaptions m_captions;
};

class cPackCheckBox : public cPackButton
{
public:
    cPackCheckBox(int id, Engine::iXML* node);
    cPackCheckBox(int id, Engine::iXML* node, const char* childName);
    ~cPackCheckBox() override;

    // A click flips the on state and, unless the lock shows, the face set.
    bool setPressed(bool down) override;
    virtual bool isChecked() { return m_on; }
    // Stores the on state and, unless the lock shows, puts the matching face set in place.
    virtual void setChecked(bool on);

    // The "state" of the child "button" and its second faces "out2", "pressed2", "disabled2".
    void loadCheckBox(Engine::iXML* node);

private:
    // Puts the face set of the on state in place.
    void showState();

    bool m_on = false;
    bool m_shownState = false;
    std::unique_ptr<gfxSprite> m_out2;
    std::unique_ptr<gfxSprite> m_pressed2;
    std::unique_ptr<gfxSprite> m_disabled2;
};
