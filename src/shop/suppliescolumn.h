// The supplies column of the shop: one cSupplyWidget per supply kind on a sliding grid.
#pragma once

#include "shop/shopcolumnpage.h"

#include <memory>

class cSlider;

class cSuppliesColumnPage : public cShopColumnPage
{
public:
    // A slider that arranges only when told.
    cSuppliesColumnPage(int id, cTabbedControlBase* owner, const std::string& name);
    ~cSuppliesColumnPage() override;

    // The page, the content, the glow of the supplies hint (see the source).
    void draw() override;
    // The page's clicked child; scrolling and the supplies hint only while the column is open.
    int update(float dt) override;
    // Remembers the node, loads "supply_slider", builds the widgets, arranges them.
    void load(Engine::iXML* node) override;
    void relayout() override;
    // "suppl" makes a cSupplyWidget, also added to the slider.
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;
    // Deletes every child and replaces the slider (the remembered node builds them again).
    void rebuild();

    cSlider* getSlider() const { return m_slider.get(); }
    Engine::iXML* getNode() const { return m_node; }

private:
    std::unique_ptr<cSlider> m_slider;
    Engine::iXML* m_node = nullptr;
};
