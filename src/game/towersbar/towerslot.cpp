// The towers bar's tower slot button.
#include "game/towersbar/towerslot.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "convert.h"
#include "game/game.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/xmlpoint.h"
#include "gui/glow.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

namespace
{
    // The base-upgrade branch whose items raise the towers of one kind each (item = tower kind).
    constexpr int kBaseUpgradeBranchD = 3;
}

// A virtual call made while the base constructor runs cannot reach this class's load(), so the
// slot's own parts are read here, once the price button is built.
cTowerSlot::cTowerSlot(int id, Engine::iXML* node) : cPriceButton(id, node)
{
    loadOwnParts(node);
}

cTowerSlot::cTowerSlot(int id, Engine::iXML* parent, const char* childName) : cPriceButton(id, parent, childName)
{
    // loadOwnParts accepts a null node: the font and the price sprites then stay empty, but the
    // badge is still looked up, since it comes from another document.
    loadOwnParts(findXmlChild(parent, childName));
}

cTowerSlot::~cTowerSlot() = default;

void cTowerSlot::load(Engine::iXML* node)
{
    cPriceButton::load(node);
    loadOwnParts(node);
}

void cTowerSlot::loadOwnParts(Engine::iXML* node)
{
    if (node)
    {
        if (Engine::iXML* font = findXmlChild(node, "price_disabled"))
            m_disabledPriceFont = std::make_unique<gfxFont>(font);
        if (findXmlChild(node, "price_sprite"))
            m_priceSprite = std::make_unique<gfxSprite>(node, "price_sprite");
        if (findXmlChild(node, "price_sprite_disabled"))
            m_disabledPriceSprite = std::make_unique<gfxSprite>(node, "price_sprite_disabled");
    }
    // The badge is dropped first, so a reload that finds no icon leaves none behind. The font and
    // price sprites are only replaced when their child exists.
    m_badge.reset();
    // The towers manager reads the same cached document for the whole battle: it stays cached.
    Engine::iXML* common = findXmlChild(openDataXml("game/towers.xml"), "common");
    if (findXmlChild(common, "baseupgrades_icon_rbar"))
        m_badge = std::make_unique<gfxSprite>(common, "baseupgrades_icon_rbar");
    // This has to follow the base's loading, so that the value set here is the one that lasts.
    m_checkMoney = false;
}

bool cTowerSlot::isAffordable() const
{
    const cGameState* state = getGameState();
    // Money equal to the price is enough: a price of 100 is covered by 100 but not by 99. Without
    // a game state nothing is affordable.
    return state && state->getGameMoney() >= m_price;
}

void cTowerSlot::setPrice(int price)
{
    // The text below is built from m_price, not from the argument, so the base call comes first.
    cPriceButton::setPrice(price);
    if (m_disabledPriceFont)
        m_disabledPriceFont->setText(m_disabledPriceFont->getLocalizedText(m_stringBefore) + intToWString(m_price) +
                                     m_disabledPriceFont->getLocalizedText(m_stringAfter));
}

bool cTowerSlot::setPressed(bool down)
{
    if (!isAffordable())
        return false;
    if (!m_mouseOver)
    {
        updateLayer();
        return false;
    }
    m_pressed = down;
    updateLayer();
    // A release updates the look but stops here, so only a press reaches the sound and answers
    // true.
    if (!down)
        return false;
    if (m_clickSound)
        if (Engine::cSoundManager* sound = Engine::cSoundManager::getInstance())
            sound->playSoundResource(m_clickSound);
    return true;
}

int cTowerSlot::getAnchor()
{
    // The normal look is preferred over the current one, so the anchor does not depend on which
    // look is showing.
    gfxSprite* face = getNormalLayer() ? getNormalLayer() : m_currentLayer;
    return face ? face->getAnchor() : 0;
}

void cTowerSlot::getTipPoint(Engine::cVector2& out)
{
    if (!m_currentLayer)
        return;
    const Engine::cVector2 p = facePoint();
    const float half = static_cast<float>(m_currentLayer->getDrawnWidth() / 2);
    out = Engine::cVector2(static_cast<float>(clipCoordinate(p.x)) + half, static_cast<float>(clipCoordinate(p.y)));
}

void cTowerSlot::draw()
{
    // The money decides the enabled state for this one draw. The flag must be set before
    // updateLayer and the price parts below, which choose between the normal and disabled variants
    // by it.
    m_enabled = isAffordable();
    m_drewEnabled = m_enabled;
    updateLayer();
    getOwnGlow()->beginRender();
    guiButton::draw();
    if (m_currentLayer)
    {
        const Engine::cVector2 p = facePoint();
        if (m_showPrice && m_priceFont)
        {
            const Engine::cVector2& own = m_priceFont->getPosition();
            const Engine::cVector2 at(p.x + own.x, p.y + own.y);
            gfxSprite* sprite = m_enabled ? m_priceSprite.get() : m_disabledPriceSprite.get();
            if (sprite)
                sprite->renderAt(p.x + sprite->getPosition().x, p.y + sprite->getPosition().y);
            // The normal font stands in when no disabled one was loaded; the price sprite has no
            // such substitute and is simply not drawn.
            if (m_enabled || !m_disabledPriceFont)
                m_priceFont->renderAt(at);
            else
                m_disabledPriceFont->renderAt(at);
        }
        // The badge while a base upgrade of this slot's tower kind runs in the battle.
        const cGame* mission = getRunningMission();
        if (m_badge && mission && mission->isBaseUpgradeRunning(kBaseUpgradeBranchD, m_towerKind))
            m_badge->renderAt(p.x + m_badge->getPosition().x, p.y + m_badge->getPosition().y);
    }
    // Between draws the button counts as enabled whatever the money is, because setPressed does
    // its own check. m_drewEnabled keeps what was really shown.
    m_enabled = true;
    updateLayer();
    getOwnGlow()->endRender();
}

void cTowerHeroSlotPublic::setPosition(const Engine::cVector2& position)
{
    // Every look moves with the face, so that the pressed and the disabled looks (too little
    // money for the hero tower) show in the slot too.
    guiButton::setPosition(position);
}
