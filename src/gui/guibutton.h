// The clickable widget: one of three sprite layers (out, pressed, disabled) of its current state
// group, captions, a click sound, an optional particle effect, a glow and an angle; listeners of
// "release", "press" and "unhover", and completed clicks reported to its manager.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cEmitter;
class cGlow;
class gfxSprite;
class guiText;

namespace Engine
{
    class iXML;
    class cSoundResource;
}

// The three layers of one state group; each may be absent.
struct sButtonGroup
{
    std::shared_ptr<gfxSprite> m_out;
    std::shared_ptr<gfxSprite> m_pressed;
    std::shared_ptr<gfxSprite> m_disabled;
};

class guiButton : public guiObject
{
public:
    using ListenerTable = std::map<guiActionListener, intptr_t>;

    // Defaults, then load of the node when it is not null.
    guiButton(int id, Engine::iXML* node);
    // Defaults with a pressed offset of (0, 2), then load of the node's child of that name; a
    // missing child is traced and leaves a button without groups that draws nothing.
    guiButton(int id, Engine::iXML* node, const char* childName);
    // Deletes the captions, the glow and the emitter; gives back the click sound.
    ~guiButton() override;

    void draw() override;
    // Advances the glow; returns the id.
    int update(float dt) override;
    void activate() override;
    void deactivate() override;
    // Drops the groups and layers, restarts the emitter, clears pressed and hover, state -1.
    void reset() override;
    // True when the point hits the current layer at its place on screen.
    bool isInside(const Engine::cVector2& point) override;
    // Press and release while hovered; true for a release after a press (a click).
    bool setPressed(bool down) override;
    // Stores the hover flag and chooses the layer; un-hovering calls the "unhover" listeners.
    void setMouseOver(bool over) override;
    // Drops the pressed flag (and the pressed look) without firing anything.
    void cancelPress() override;
    // The position of the first layer among out, pressed, disabled; (0, 0) without one.
    const Engine::cVector2& getPosition() override;
    // Moves every group: out and disabled to the point, pressed to the point + pressed offset.
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    bool isAnchorRelativeParent() override;
    void setAnchorRelativeParent(bool relative) override;
    // Adds a listener to the "release", "press" or "unhover" table; a listener already there
    // keeps its first data, other types add nothing.
    void addActionListener(const std::string& type, guiActionListener listener, intptr_t data) override;
    void removeActionListener(const std::string& type, guiActionListener listener) override;
    // The data of a registered listener; 0 when it is not registered or the type is unknown.
    intptr_t getData(const std::string& type, guiActionListener listener) override;
    // Reloads every sprite of every group and every caption.
    void reload() override;

    // Does nothing; a slot kept for derived buttons.
    virtual void spareHook();
    // Sets the text of caption number index; nothing past the last caption.
    virtual void setText(const std::wstring& text, unsigned index);
    // Shows state group n; a group the button lacks is traced and leaves the layers.
    virtual void setState(int n);
    virtual void setAngle(float angle);
    virtual float getAngle();
    // The screen point of the current layer's anchor: origin + position, anchored.
    virtual void getAnchoredPosition(Engine::cVector2& out);
    // Chooses the current layer from the enabled, hover and pressed flags.
    virtual void updateLayer();
    // Reads depth, groups, state, captions, click sound and particle effect.
    virtual void load(Engine::iXML* node);
    // The constructors' load: a load that throws (a damaged layout) releases what it made first.
    void loadOrRelease(Engine::iXML* node);
    // Reads one state group's layers from a section.
    virtual void loadState(Engine::iXML* section);

    // Switches the glow.
    void setGlow(bool on);
    // Alpha (clamped to 0..1) of the out, pressed and disabled layers.
    void setAlpha(float alpha);
    // The out layer's alpha; 0 without one.
    float getAlpha();
    // Calls every listener of the type, in table order, with the button.
    void firePress();
    void fireRelease();
    void fireUnhover();

    int getState() const { return m_state; }
    bool isPressed() const { return m_pressed; }
    gfxSprite* getCurrentLayer() const { return m_currentLayer; }
    gfxSprite* getNormalLayer() const { return m_normalLayer; }
    gfxSprite* getPressedLayer() const { return m_pressedLayer; }
    gfxSprite* getDisabledLayer() const { return m_disabledLayer; }
    const Engine::cVector2& getPressedOffset() const { return m_pressedOffset; }
    cGlow* getGlow() const { return m_glow.get(); }
    cEmitter* getEmitter() const { return m_emitter; }
    size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(size_t index) const { return index < m_captions.size() ? m_captions[index] : nullptr; }
    bool hasGroup(int n) const { return m_groups.count(n) != 0; }

protected:
    // The listener table of an action type, or null for an unknown type.
    ListenerTable* listenerTable(const std::string& type);
    // Calls every listener of a table with the button.
    void fire(const ListenerTable& table);
    // The layer's position + origin, anchored into the screen point.
    Engine::cVector2 anchoredLayerPoint(gfxSprite* layer);
    // Deletes the captions.
    void clearCaptions();
    // The glow around: the current layer rotated by the angle, the emitter unless disabled
    // (over the layer, or under it when effectUnder is set), the extra sprites (when given)
    // around the anchored point, then the captions.
    void drawLayers(const std::list<gfxSprite*>* extras, bool effectUnder = false);

    bool m_pressed = false;
    Engine::cSoundResource* m_clickSound = nullptr;
    gfxSprite* m_currentLayer = nullptr;
    gfxSprite* m_normalLayer = nullptr;
    gfxSprite* m_pressedLayer = nullptr;
    gfxSprite* m_disabledLayer = nullptr;
    cEmitter* m_emitter = nullptr;
    Engine::cVector2 m_particleDelta;
    std::vector<guiText*> m_captions;
    int32_t m_state = -1;
    Engine::cVector2 m_pressedOffset;
    std::unique_ptr<cGlow> m_glow;
    ListenerTable m_releaseListeners;
    ListenerTable m_pressListeners;
    ListenerTable m_unhoverListeners;
    std::map<int, sButtonGroup> m_groups;
    float m_angle = 0.0f;
};
