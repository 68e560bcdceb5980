// A plain button and a check box that carry one glow of their own around their whole drawing
// (the mission screen's pause and speed-up switches are glowing check boxes).
#pragma once

#include "gui/guibutton.h"
#include "ui/guibuttonex.h"

class cGlow;

class cGlowButton : public guiButton
{
public:
    // The button from the node's named child, then its own glow (0.5, 0.9, 0.5), off.
    cGlowButton(int id, Engine::iXML* node, const char* childName);
    // Deletes the own glow.
    ~cGlowButton() override;

    // The button's drawing inside the own glow.
    void draw() override;
    // The button's update, then the own glow's.
    int update(float dt) override;
    // Switches the own glow.
    virtual void setGlow(bool on);
    // The current layer's anchored position + the origin; out is left without a current layer.
    virtual void getSpriteScreenPosition(Engine::cVector2& out);

    cGlow* getOwnGlow() const { return m_glow; }

private:
    cGlow* m_glow;
};

class cGlowCheckBox : public guiCheckBox
{
public:
    // The check box from the node's named child, then its own glow (0.5, 0.9, 0.5), off.
    cGlowCheckBox(int id, Engine::iXML* node, const char* childName);
    ~cGlowCheckBox() override;

    void draw() override;
    int update(float dt) override;
    virtual void setGlow(bool on);
    virtual void getSpriteScreenPosition(Engine::cVector2& out);

    cGlow* getOwnGlow() const { return m_glow; }

private:
    cGlow* m_glow;
};
