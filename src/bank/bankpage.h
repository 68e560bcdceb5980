// The base of the bank's pages: a container whose offer items sit in a paged slider. Items are
// built from the page's node; the page arranges the slider when items come or go.
#pragma once

#include "ui/guiunion.h"

#include <string>

class cBuyCommandHandler;
class cSlider;

class cBankPage : public guiUnion
{
public:
    explicit cBankPage(int id);
    ~cBankPage() override;

    // Installs the slider (owned) configured by the page node's child of that name, then loads
    // the page's children and arranges the slider. Without that child the page keeps no slider,
    // and then draws and updates nothing.
    void setSlider(Engine::iXML* node, const char* sliderName, cSlider* slider);

    // The children, then the slider's page dots.
    void draw() override;
    // The page's id when one of its widgets was clicked, else 0; nothing is clicked while the
    // slider moves.
    int update(float dt) override;
    void relayout() override;
    // The ordinary widgets first; then the offer items ("btn_buy", with the purchase key mapped
    // through the payments group) and the page's own kinds, which go into the slider.
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;

    // An offer item of the page's own kinds; none here.
    virtual guiObject* createExtraChild(Engine::iXML* node, const std::string& type);
    // The command handler of an offer item; a pack bought with real money here. Null makes no item.
    virtual cBuyCommandHandler* createBuyHandler(const std::string& purchaseKey, Engine::iXML* node);

    cSlider* getSlider() const { return m_slider; }
    // Asks for an arrangement of the slider at the next update.
    void requestArrange() { m_needsArrange = true; }

private:
    // True (after one trace line) when the page has no slider.
    bool isBroken();

    cSlider* m_slider = nullptr;
    bool m_needsArrange = false;
    bool m_brokenTraced = false;
};
