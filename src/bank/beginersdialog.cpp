// The beginners pack offer.
#include "bank/beginersdialog.h"

#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/purchases.h"
#include "common/xmlrelease.h"
#include "controls/suppliescontrol.h"
#include "effects/particleeffect.h"
#include "events/simplemessageeventinfo.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"

#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // Offers the pack from a layout that is loaded on activation and dropped on deactivation. The
    // constructor reads only the attributes, so the purchase key, the mission count and the shared
    // pack texts are known before the dialog is first opened. After that m_layoutLoaded tells
    // whether widgets exist, and drawing, teardown and the purchase result all depend on it.
    const char* const kLayout = "game/beginers_pack_dialog.xml";
    const char* const kEventName = "beginners_pack_action";
    constexpr int kEffectId = 102;
    constexpr int kSupplyKinds = 6;

    sBeginnersPack s_pack;

    // A text child's text, or a button's first caption.
    void writeText(guiObject* child, const std::wstring& text)
    {
        // A null child fails both casts and is left alone, so callers pass what getChild returns
        // without testing it.
        if (auto* button = dynamic_cast<guiButton*>(child))
            button->setText(text, 0);
        else if (auto* label = dynamic_cast<guiText*>(child))
            label->setText(text);
    }
}

const sBeginnersPack& getBeginnersPack()
{
    return s_pack;
}

cBeginersDialog::cBeginersDialog()
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (document)
    {
        readAttributes(document);
        releaseXml(document);
    }
}

cBeginersDialog::~cBeginersDialog() = default;

void cBeginersDialog::readAttributes(Engine::iXML* document)
{
    m_purchaseKey = Engine::wideToUtf8(document->getAttribute("purchase_key"));
    // A count of finished missions.
    wstringToIntWithin(m_afterMission, document->getAttribute("after_mission"), 0, 1000000);
    s_pack.price = document->getAttribute("packprice");
    s_pack.stars = document->getAttribute("packstars");
    s_pack.coins = document->getAttribute("packcoins");
    s_pack.addCount = document->getAttribute("packaddcount");
}

void cBeginersDialog::loadLayout()
{
    // A second activation without a deactivation between them must not load the widgets on top of
    // the existing ones.
    if (m_layoutLoaded)
        return;
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
        return;
    load(document);
    readAttributes(document);
    for (int kind = 1; kind <= kSupplyKinds; ++kind)
        writeText(getChild("supply" + std::to_string(kind)), s_pack.addCount);
    if (auto* price = dynamic_cast<guiText*>(getChild("price")))
    {
        std::wstring text = price->getText();
        const size_t at = text.find(L"%s");
        cPurchases* purchases = getPurchases();
        // The two characters of "%s" are cut out and the store's price text put in: "Only %s" with
        // "$4.99" becomes "Only $4.99". A text without the placeholder stays as the layout wrote
        // it.
        if (at != std::wstring::npos && purchases)
        {
            text.replace(at, 2, purchases->getPurchase(m_purchaseKey).m_priceText);
            price->setText(text);
        }
    }
    writeText(getChild("getStars"), s_pack.stars);
    writeText(getChild("getCoins"), s_pack.coins);
    Engine::iXML* particles = nullptr;
    if (document->getChild("particlesontop", particles) && particles)
        addChild(new cParticleEffect(kEffectId, particles, Engine::cVector2(), false), "particlesontop");
    // Reached only when the document was opened, so after a failed load the next activation tries
    // again.
    m_layoutLoaded = true;
    releaseXml(document);
}

void cBeginersDialog::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    if (!active)
    {
        if (m_layoutLoaded)
        {
            m_layoutLoaded = false;
            m_names.clear();
            removeAllChildren();
        }
        return;
    }
    loadLayout();
    m_availableSupplies = 0;
    // Counts the unbroken run from kind 0 and stops at the first one missing: with kinds 0, 1 and
    // 3 available the result is 2. Kinds count from 0 here, but the layout's "supply" children
    // count from 1.
    while (m_availableSupplies < kSupplyKinds && cSuppliesControl::isSupplyAvailable(m_availableSupplies))
        ++m_availableSupplies;
    if (cGameState* state = getGameState())
        state->setInt("beginer_dialog_pushed", 1);
    iEventsStore* events = getEventsStoreAccess();
    // An event of this name already in the store stops a second post, however often the dialog is
    // activated.
    if (events && !events->findEventByName(kEventName))
        events->postEvent(new cSimpleMessageEventInfo(kEventName), 0);
}

void cBeginersDialog::draw()
{
    if (m_layoutLoaded && isVisible())
        cTemplateDialog::draw();
}

int cBeginersDialog::update(float dt)
{
    if (!isVisible())
        return 0;
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0)
    {
        const std::string& name = getChildName(clicked);
        if (name == "ok" || name == "close")
            hide();
    }
    return clicked;
}

bool cBeginersDialog::onTransactionFinished(const std::string& purchaseKey, int status, int)
{
    if (purchaseKey != m_purchaseKey)
        return true;
    if (m_layoutLoaded)
    {
        // Any outcome enables the button again, a failure too, so that the player can retry. This
        // must come before the deactivation below, which removes the widgets.
        if (guiObject* ok = getChild("ok"))
            ok->setEnabled(true);
        if (status == 0)
            setActive(false);
    }
    return true;
}
