// The bank pages' base.
#include "bank/bankpage.h"

#include "bank/buyoffers.h"
#include "common/purchases.h"
#include "common/shellservices.h"
#include "controls/pagedslider.h"
#include "ui/configurableguiunion.h"

#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

cBankPage::cBankPage(int id) : guiUnion(id)
{
}

cBankPage::~cBankPage()
{
    // The slider forgets its items before the children that they are go.
    delete m_slider;
    m_slider = nullptr;
}

void cBankPage::setSlider(Engine::iXML* node, const char* sliderName, cSlider* slider)
{
    // The page owns the slider from the moment of the call, so each path that does not install it
    // deletes it.
    if (!slider || !sliderName)
    {
        delete slider;
        return;
    }
    Engine::iXML* sliderNode = nullptr;
    if (!node || !node->getChild(sliderName, sliderNode) || !sliderNode)
    {
        Engine::debugLog("(EE) Bank page %d: no \"%s\" in its layout; the page stays empty", getId(), sliderName);
        delete slider;
        return;
    }
    // The earlier slider goes only after the new one's node is found; a failed call leaves it in
    // place.
    delete m_slider;
    m_slider = slider;
    m_slider->load(sliderNode);
    // The slider must be set before the children load, because createChild adds items only to an
    // existing one. Automatic arranging is off meanwhile, and a single arrange follows the last
    // item.
    m_slider->setAutoArrange(false);
    load(node);
    m_slider->arrange();
}

bool cBankPage::isBroken()
{
    if (m_slider)
        return false;
    // draw and update both ask this again and again, so the trace is written once per page.
    if (!m_brokenTraced)
    {
        m_brokenTraced = true;
        Engine::debugLog("(EE) Bank page %d has no slider; it is neither drawn nor updated", getId());
    }
    return true;
}

void cBankPage::draw()
{
    if (isBroken())
        return;
    guiUnion::draw();
    m_slider->render();
}

int cBankPage::update(float dt)
{
    if (isBroken())
        return 0;
    // Requests made between two updates are merged into one arrangement. It also scrolls the
    // slider back to its start through relayout.
    if (m_needsArrange)
    {
        relayout();
        m_slider->arrange();
        m_needsArrange = false;
    }
    // An update taken by the slider does not reach the children, so a drag over an offer does not
    // click it.
    if (m_slider->update(dt))
        return 0;
    return guiUnion::update(dt) != 0 ? getId() : 0;
}

void cBankPage::relayout()
{
    guiUnion::relayout();
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}

guiObject* cBankPage::createChild(Engine::iXML* node, const std::string& type)
{
    if (guiObject* made = guiUnion::createChild(node, type))
        return made;
    guiObject* item = nullptr;
    if (type == "btn_buy")
    {
        std::string key = Engine::wideToUtf8(node->getAttribute("purchase_key"));
        const std::string& group = getPaymentGroup();
        // Without the purchases service the key from the layout is used unmapped.
        if (const cPurchases* purchases = getPurchases())
            key = purchases->getGroupTarget(key, group);
        // Asked for before the item is made, so a null handler leaves nothing to clean up.
        cBuyCommandHandler* handler = createBuyHandler(key, node);
        if (!handler)
            return nullptr;
        auto* offer = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
        offer->load(node);
        offer->setCommandHandler(handler);
        item = offer;
    }
    else
        item = createExtraChild(node, type);
    // The item is both a child of the page and an entry of the slider; ordinary widgets returned
    // above stay out of the slider.
    if (item && m_slider)
        m_slider->addItem(item);
    return item;
}

guiObject* cBankPage::createExtraChild(Engine::iXML*, const std::string&)
{
    return nullptr;
}

cBuyCommandHandler* cBankPage::createBuyHandler(const std::string& purchaseKey, Engine::iXML*)
{
    return new cBuyWithRealMoney(purchaseKey);
}
