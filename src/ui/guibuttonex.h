// Extended buttons: each layer is a main sprite plus extra sprites drawn over it (icons, badges,
// labels). The check box flips its state group between 0 (off) and 1 (on) on every click.
#pragma once

#include "gui/guibutton.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

// The extra sprites of one state group, per layer, in the section's child order.
struct sButtonExtras
{
    std::vector<std::shared_ptr<gfxSprite>> m_out;
    std::vector<std::shared_ptr<gfxSprite>> m_pressed;
    std::vector<std::shared_ptr<gfxSprite>> m_disabled;
};

class guiButtonEx : public guiButton
{
public:
    // A button without a node, then reset and load of the node.
    guiButtonEx(int id, Engine::iXML* node);
    // The button from the node's named child with its extra sprites, as the button's constructor
    // from a child would make it (read once).
    guiButtonEx(int id, Engine::iXML* node, const char* childName);
    ~guiButtonEx() override;

    // The main layer, then the current extras around the anchored point, then the captions.
    void draw() override;
    // The button's reset, then no extras.
    void reset() override;
    // Reloads the layers, captions and every extra sprite.
    void reload() override;
    // Shows group n when the layout defines it (or it is the current one); otherwise nothing.
    void setState(int n) override;
    // Chooses the main layer, then the extras of the same look.
    void updateLayer() override;
    // Forgets the current extras, then the button's load.
    void load(Engine::iXML* node) override;
    // The button's layers of the section, then the extra sprites of its layers.
    void loadState(Engine::iXML* section) override;

    // The extras drawn now.
    const std::list<gfxSprite*>& getCurrentExtras() const { return m_currentExtraLayers; }

private:
    std::list<gfxSprite*> m_currentExtraLayers;
    std::map<int, sButtonExtras> m_extraGroups;
};

class guiCheckBox : public guiButtonEx
{
public:
    guiCheckBox(int id, Engine::iXML* node);
    guiCheckBox(int id, Engine::iXML* node, const char* childName);

    // A completed click toggles between groups 0 and 1, after the "release" listeners ran.
    bool setPressed(bool down) override;
    // True for any group other than 0.
    virtual bool isChecked();
};
