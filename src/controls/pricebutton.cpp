// The price button: price text, money check and its own glow.
#include "controls/pricebutton.h"

#include "common/gamestate.h"
#include "convert.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

namespace
{
    constexpr float kGlowRed = 0.5f, kGlowGreen = 0.9f, kGlowBlue = 0.5f;
}

cPriceButton::cPriceButton(int id, Engine::iXML* node)
    : guiButton(id, node), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    // While the base constructor runs, a virtual load cannot reach this class's override, so the
    // price part is read here.
    cPriceButton::load(node);
}

cPriceButton::cPriceButton(int id, Engine::iXML* node, const char* childName)
    : guiButton(id, node, childName), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        cPriceButton::load(child);
}

cPriceButton::~cPriceButton() = default;

void cPriceButton::load(Engine::iXML* node)
{
    Engine::iXML* price = nullptr;
    if (node && node->getChild("price", price))
    {
        // The new font gets the stored price only at the next setPrice.
        m_priceFont = std::make_unique<gfxFont>(price);
        m_stringBefore = price->getAttribute("string_before");
        m_stringAfter = price->getAttribute("string_after");
    }
    // Replacing the glow drops a state set by setGlow and invalidates pointers obtained from
    // getOwnGlow.
    m_glow = std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue);
}

void cPriceButton::setPrice(int price)
{
    // Stored even without a font, since checkMoney compares against it.
    m_price = price < 1 ? 0 : price;
    if (m_priceFont)
        m_priceFont->setText(m_priceFont->getLocalizedText(m_stringBefore) + intToWString(m_price) + m_priceFont->getLocalizedText(m_stringAfter));
}

void cPriceButton::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

int cPriceButton::update(float dt)
{
    const int result = guiButton::update(dt);
    m_glow->update(dt);
    return result;
}

void cPriceButton::checkMoney()
{
    if (!m_checkMoney)
        return;
    // Money equal to the price is enough. Without a game state the flag keeps its value; with one,
    // each draw overwrites whatever was set from elsewhere.
    if (const cGameState* state = getGameState())
        m_enabled = state->getGameMoney() >= m_price;
    updateLayer();
}

void cPriceButton::draw()
{
    m_glow->beginRender();
    // Comes before the base draw so that the face already matches the money in this frame.
    checkMoney();
    guiButton::draw();
    if (m_currentLayer && m_priceFont)
    {
        const Engine::cVector2 p = facePoint();
        // The font's own position serves as a shift from the face: a face at (300, 200) and a font
        // at (10, -5) put the price at (310, 195).
        const Engine::cVector2& own = m_priceFont->getPosition();
        m_priceFont->renderAt(Engine::cVector2(p.x + own.x, p.y + own.y));
    }
    m_glow->endRender();
}

void cPriceButton::getSpriteTopCentre(Engine::cVector2& out)
{
    if (!m_currentLayer)
        return;
    const Engine::cVector2& position = m_currentLayer->getPosition();
    const sHotspot& hotspot = m_currentLayer->getHotspot();
    // The place is whole units, as the layer draws it; the sums are taken in floats, since a
    // damaged layout's hotspot and width may reach the int range's ends.
    const float halfWidth = static_cast<float>(m_currentLayer->getDrawnWidth() / 2);
    // Position (200, 100), hotspot (20, 10) and a drawn width of 81 give (200 - 20 + 40, 100 - 10)
    // = (220, 90), before the anchor and the button's offset are applied.
    Engine::cVector2 p(static_cast<float>(clipCoordinate(position.x)) - static_cast<float>(hotspot.x) + halfWidth,
                       static_cast<float>(clipCoordinate(position.y)) - static_cast<float>(hotspot.y));
    m_currentLayer->applyAnchorToPoint(p);
    out = Engine::cVector2(p.x + m_offset.x, p.y + m_offset.y);
}
