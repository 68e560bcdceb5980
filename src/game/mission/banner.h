// A picture with an optional caption and particle background: the banners the battle fades in
// and out at its end ("game/collect_hero_towers.xml").
#pragma once

#include "gui/guiimage.h"

#include <memory>

class cBackground;
class gfxFont;

class cBanner : public guiImage
{
public:
    // The picture of the node; its "caption" child gives the caption font, its "particles" the
    // background effects. Hidden at first.
    cBanner(int id, Engine::iXML* node);
    // The same from the node's child of that name when present, else from the node.
    cBanner(int id, Engine::iXML* node, const char* childName);
    ~cBanner() override;

    // The background effects, the picture in the widget's colour, then the caption.
    void draw() override;
    // Restarts the background effects.
    void reset() override;

    gfxFont* getCaption() const { return m_caption.get(); }
    cBackground* getBackground() const { return m_background.get(); }

private:
    void loadParts(Engine::iXML* element);

    std::unique_ptr<gfxFont> m_caption;
    std::unique_ptr<cBackground> m_background;
};
