// cBonusButton: a button that, once visible, waits its delay, then flies to its target position
// while its scale moves to the target scale (with the "zvezda_fly" sound at take-off), and hides
// when the flight time is used up. cBonusCheckBox is such a button that is also a check box: a
// click toggles it and installs its second set of layer sprites.
#pragma once

#include "gui/guibutton.h"

#include <memory>

class cBonusButton : public guiButton
{
public:
    // The button from the node, then the flight values of the node.
    cBonusButton(int id, Engine::iXML* node);
    // The button from the node's named child, then that child's flight values when present.
    cBonusButton(int id, Engine::iXML* node, const char* childName);
    ~cBonusButton() override;

    // The current layer at the current scale, the effect unless disabled, the captions unscaled.
    void draw() override;
    // Waits, flies, then hides; the button's update in every case.
    int update(float dt) override;
    // Moves the three layers of the current state and stores the point as the flight's position.
    void setPosition(const Engine::cVector2& position) override;
    // "to_pos", "delay", "fly_time", "to_scale" only.
    void load(Engine::iXML* node) override;

    const Engine::cVector2& getFlightPosition() const { return m_current; }
    float getScale() const { return m_scale; }

protected:
    Engine::cVector2 m_target;
    Engine::cVector2 m_current;
    float m_delay = 0.0f;
    float m_flyTime = 0.0f;
    float m_scale = 1.0f;
    float m_targetScale = 1.0f;
    bool m_soundPlayed = false;
};

class cBonusCheckBox : public cBonusButton
{
public:
    cBonusCheckBox(int id, Engine::iXML* node);
    cBonusCheckBox(int id, Engine::iXML* node, const char* childName);
    ~cBonusCheckBox() override;

    // A completed click toggles the box and answers true.
    bool setPressed(bool down) override;
    // The flight values; with a child "button": its "state" and the second set "out2",
    // "pressed2", "disabled2" inside it; then the check state is applied.
    void load(Engine::iXML* node) override;
    virtual bool isChecked() const { return m_ticked; }
    // Installs the layer set of the state.
    virtual void setChecked(bool on);

private:
    void loadCheckBox(Engine::iXML* node);
    void swapLayers();

    bool m_ticked = false;
    bool m_shown = false;
    std::unique_ptr<gfxSprite> m_secondOut;
    std::unique_ptr<gfxSprite> m_secondPressed;
    std::unique_ptr<gfxSprite> m_secondDisabled;
    // The first set while the second is installed (owned by the button's groups).
    gfxSprite* m_firstOut = nullptr;
    gfxSprite* m_firstPressed = nullptr;
    gfxSprite* m_firstDisabled = nullptr;
};
