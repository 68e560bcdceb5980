// A plain button and a check box that carry one glow of their own around their whole drawing
// (the mission screen's pause and speed-up switches are glowing check boxes). Both are one
// wrapper over their base.
#pragma once

#include "gui/guibutton.h"
#include "ui/guibuttonex.h"

#include <memory>

class cGlow;

template <class Base>
class cGlowing : public Base
{
public:
    // The base from the node's named child, then its own glow (0.5, 0.9, 0.5), off.
    cGlowing(int id, Engine::iXML* node, const char* childName);
    // Deletes the own glow.
    ~cGlowing() override;

    // The base's drawing inside the own glow.
    void draw() override;
    // The button's update, then the own glow's; returns what the button returned.
    int update(float dt) override;
    // Switches the own glow (the button's built-in highlight is left alone).
    virtual void setGlow(bool on);
    // The current layer's position through its anchor, plus the origin; out is left alone
    // without a current layer.
    virtual void getSpriteScreenPosition(Engine::cVector2& out);

    cGlow* getOwnGlow() const { return m_glow.get(); }

private:
    std::unique_ptr<cGlow> m_glow;
};

class cGlowButton : public cGlowing<guiButton>
{
public:
    using cGlowing::cGlowing;
};

class cGlowCheckBox : public cGlowing<guiCheckBox>
{
public:
    using cGlowing::cGlowing;
};

extern template class cGlowing<guiButton>;
extern template class cGlowing<guiCheckBox>;
