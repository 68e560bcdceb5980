// A node of an upgrade tree in the shop.
#include "shop/shoplevelbutton.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/perks.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "common/readranges.h"
#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "gui/xmlpoint.h"
#include "ui/guiunion.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Builds, animates and draws one node button of an upgrade tree, leaving the storage of its
    // level to the derived class through getLevel and storeLevel. The constructor takes texts,
    // sprites and perk icons from the layout, and loadSelection later adds the settings shared by
    // the page. activate and deactivate start a fade or jump to its end, update moves m_alpha, and
    // draw applies that value to the button's layers. A level below 0 is locked, 0 is unlocked but
    // not bought, and above 0 counts the bought ranks; draw, setLevel and playUnlock depend on
    // this.
    constexpr float kFadeSpeed = 5.0f;
    constexpr int kMediumRankIcon = 1;

    // The translated "string" of the node's child of that name; false when there is none.
    bool readText(Engine::iXML* node, const char* name, std::wstring& out)
    {
        Engine::iXML* child = nullptr;
        if (!node->getChild(name, child) || !child)
            return false;
        // The raw attribute goes in first, so without a string manager the caller still gets the
        // untranslated text.
        out = child->getAttribute("string");
        if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
            out = strings->getString(out);
        return true;
    }

    void playNamedSound(const std::string& name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager(); sounds && !name.empty())
            sounds->play(name);
    }

    void explodeAt(const std::string& name, const Engine::cVector2& at)
    {
        if (cExplodingManager* exploding = getExplodingManager(); exploding && !name.empty())
            exploding->explode(name.c_str(), &at, false);
    }

    unsigned currentShopNumber()
    {
        // Without a game state the shop number is 0, so the constructor can still ask the perks
        // for its icons.
        const cGameState* state = getGameState();
        return state ? static_cast<unsigned>(getWorldShopNumber(state->getCurrentWorld())) : 0u;
    }
}

cShopLevelButton::cShopLevelButton(int id, Engine::iXML* parent, const std::string& childName, bool root, const std::string& iconName,
                                   const char* what)
    : guiButton(id, parent, childName.c_str()), m_alwaysShown(root)
{
    // The sprite comes from the base constructor. The position taken from it must be set before
    // the particles below copy getPosition().
    if (!m_normalLayer)
        Engine::debugLog("(EE) %s icon '%s' can't be loaded", what, childName.c_str());
    else
        setPosition(m_normalLayer->getPosition());

    if (parent && parent->getChild(childName, m_element) && m_element)
    {
        readText(m_element, "title", m_title);
        // The counter moves on only when a text is found, so a gap closes up: with description_1
        // absent, description_2 lands in slot 1 and description_final in slot 2. Four names keep
        // the index within the four slots.
        for (const char* name : {"description", "description_1", "description_2", "description_final"})
            if (readText(m_element, name, m_descriptions[m_descriptionCount]))
                ++m_descriptionCount;
        Engine::iXML* button = nullptr;
        Engine::iXML* grayed = nullptr;
        if (m_element->getChild("button", button) && button && button->getChild("grayed", grayed) && grayed)
            m_grayedSprite = std::make_unique<gfxSprite>(grayed, nullptr);
        Engine::iXML* particles = nullptr;
        if (m_element->getChild("particles_union", particles) && particles)
        {
            m_particles = std::make_unique<guiUnion>(0);
            m_particles->setAnchor(getAnchor());
            m_particles->setPosition(getPosition());
            m_particles->load(particles);
        }
        Engine::iXML* arrow = nullptr;
        if (m_element->getChild("arrow", arrow) && arrow)
            m_arrow = std::make_unique<gfxAnimation2>(arrow);
    }
    else
        m_element = nullptr;
    // Both icons stay null for an empty iconName, which draw and getStarPosition check for. They
    // are plain pointers to icons held by the perks, so the button must not delete them.
    if (const cPerks* perks = getPerks(); perks && !iconName.empty())
    {
        m_shopIcon = perks->getShopIcon(iconName, currentShopNumber());
        m_rankIcon = perks->getRankIcon(iconName, currentShopNumber(), kMediumRankIcon);
    }
}

cShopLevelButton::~cShopLevelButton() = default;

void cShopLevelButton::loadSelection(Engine::iXML* page)
{
    if (!page)
        return;
    Engine::iXML* selection = nullptr;
    // A page without this child drops the earlier frame, so a second call does not keep a stale
    // one.
    if (page->getChild("selection", selection) && selection)
        m_selectionSprite = std::make_unique<gfxSprite>(selection, nullptr);
    else
        m_selectionSprite.reset();
    // Seeded with the current delta, so a component the parser leaves unwritten keeps its value.
    float delta[2] = {m_rankDelta.x, m_rankDelta.y};
    wstringToFloat2Within(delta, page->getAttribute("rank_delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_rankDelta = Engine::cVector2(delta[0], delta[1]);
    Engine::iXML* particles = nullptr;
    if (page->getChild("particles", particles) && particles)
    {
        // Each name serves twice, as the explosion and as the sound; an empty one makes both
        // helpers do nothing.
        wstringToString(m_starsEffect, particles->getAttribute("stars"));
        wstringToString(m_iconsEffect, particles->getAttribute("icons"));
    }
}

const std::wstring& cShopLevelButton::getDescription(int level) const
{
    // Clamping keeps the index inside the array: -1 reads slot 0 and 7 reads slot 3. A slot the
    // layout did not fill gives an empty text.
    return m_descriptions[std::clamp(level, 0, 3)];
}

Engine::cVector2 cShopLevelButton::screenPoint()
{
    const Engine::cVector2& own = m_currentLayer ? m_currentLayer->getPosition() : getPosition();
    Engine::cVector2 p(own.x + m_offset.x, own.y + m_offset.y);
    if (m_currentLayer)
        m_currentLayer->applyAnchor(p.x, p.y);
    return p;
}

void cShopLevelButton::getStarPosition(int index, Engine::cVector2& out)
{
    // Index 1 sits on the base point and its neighbours one icon width to either side: with a
    // width of 20 and a base x of 100, indices 0, 1 and 2 give 80, 100 and 120. Without a rank
    // icon the width is 0 and they coincide. The layer's anchor is not applied here; setLevel adds
    // it for the effect.
    const int width = m_rankIcon ? m_rankIcon->getDrawnWidth() : 0;
    const Engine::cVector2& own = m_currentLayer ? m_currentLayer->getPosition() : getPosition();
    out = Engine::cVector2(m_offset.x + m_rankDelta.x + own.x - static_cast<float>(width) + static_cast<float>(index * width),
                           m_offset.y + m_rankDelta.y + own.y);
}

void cShopLevelButton::setLevel(int level, bool effects)
{
    // Stored before the early return, so level 0 or a silent change still reaches the node.
    storeLevel(level);
    if (level <= 0 || !effects)
        return;
    Engine::cVector2 at;
    // Levels count from 1 and rank icons from 0, so buying level 2 fires the effect at icon 1.
    getStarPosition(level - 1, at);
    if (m_currentLayer)
        m_currentLayer->applyAnchor(at.x, at.y);
    explodeAt(m_starsEffect, at);
    playNamedSound(m_starsEffect);
}

void cShopLevelButton::playUnlock()
{
    explodeAt(m_iconsEffect, screenPoint());
    playNamedSound(m_iconsEffect);
    setLevel(0, false);
}

bool cShopLevelButton::setPressed(bool down)
{
    // The base class still runs for its own button state, but its answer is dropped.
    guiButton::setPressed(down);
    return true;
}

void cShopLevelButton::applyAlpha()
{
    if (m_selectionSprite)
        m_selectionSprite->setAlpha(m_alpha);
    if (m_rankIcon)
        m_rankIcon->setAlpha(m_alpha);
}

void cShopLevelButton::activate()
{
    // Roots skip the fade and keep their initial alpha of 1, so m_active alone decides whether
    // draw shows them.
    if (!m_alwaysShown)
    {
        // A fade in begins from 0 even when it interrupts a fade out.
        m_alpha = m_instant ? 1.0f : 0.0f;
        m_fadeState = m_instant ? 0 : 1;
        applyAlpha();
    }
    m_active = true;
}

void cShopLevelButton::deactivate()
{
    if (!m_alwaysShown)
    {
        m_alpha = m_instant ? 0.0f : 1.0f;
        m_fadeState = m_instant ? 0 : 2;
        applyAlpha();
    }
    // Cleared at once, not at the end of the fade: the arrow disappears and the pointer is refused
    // while the rest is still fading.
    m_active = false;
}

int cShopLevelButton::update(float dt)
{
    guiButton::update(dt);
    if (m_fadeState != 0)
    {
        if (m_particles && getLevel() >= 0)
            m_particles->update(dt);
        if (m_fadeState == 1)
        {
            // At 5 per second a full fade takes 0.2 seconds; a dt of 0.016 adds 0.08. The clamp
            // lets an oversized dt finish the fade in one call, which cShopTreePage::finishLayout
            // relies on.
            m_alpha = std::min(1.0f, m_alpha + kFadeSpeed * dt);
            if (m_alpha >= 1.0f)
                m_fadeState = 0;
        }
        else
        {
            m_alpha = std::max(0.0f, m_alpha - kFadeSpeed * dt);
            if (m_alpha <= 0.0f)
                m_fadeState = 0;
        }
        applyAlpha();
    }
    guiButton::update(dt);
    return m_id;
}

bool cShopLevelButton::isInside(const Engine::cVector2& point)
{
    // The levels of a hidden family or branch stay in their manager while they fade out: they
    // take no pointer, so they never hold it from the shown one below them.
    return m_active && guiButton::isInside(point);
}

void cShopLevelButton::draw()
{
    // Every root sits at the same place and never fades: a hidden one draws nothing.
    if (m_alpha <= 0.0f || !m_currentLayer || (m_alwaysShown && !m_active))
        return;
    const int level = getLevel();
    const Engine::cVector2& own = m_currentLayer->getPosition();
    const float px = static_cast<float>(clipCoordinate(own.x + m_offset.x));
    const float py = static_cast<float>(clipCoordinate(own.y + m_offset.y));
    if (m_selected && m_selectionSprite)
        m_selectionSprite->renderAt(px, py);
    if (m_arrow && m_active)
    {
        m_arrow->setFrame(level != getCompleteLevel() ? 1 : 0);
        m_arrow->setAlpha(m_alpha);
        m_arrow->renderAt(px, py);
    }
    if (m_shopIcon)
    {
        // The tower at the best level bought inside its node.
        m_shopIcon->setFrame(perkIconFrame(m_shopIcon->getFramesCount(), level - 1, level < 0));
        m_shopIcon->setAlpha(m_alpha);
        m_shopIcon->renderAt(px, py);
    }
    // Alpha goes in the top byte over white, so the tint leaves the sprite's own colours alone:
    // 0.5 gives 127 and the tint 0x7FFFFFFF.
    const uint32_t tint = (static_cast<uint32_t>(std::clamp(Engine::truncateToInt(m_alpha * 255.0f), 0, 255)) << 24) | 0x00FFFFFFu;
    gfxSprite* const stateLayer = m_currentLayer;
    // A locked node reuses the base class's draw by putting the grey sprite in m_currentLayer for
    // one call. It takes the state layer's position first, so both looks land on the same spot.
    if (level < 0 && m_grayedSprite)
    {
        m_grayedSprite->setPosition(stateLayer->getPosition());
        m_currentLayer = m_grayedSprite.get();
    }
    const uint32_t oldColor = m_currentLayer->getColor();
    m_currentLayer->setColor(tint);
    guiButton::draw();
    // The colour goes back before the pointer, while m_currentLayer still names the tinted sprite.
    // In the other order a locked node would put the old colour on its state layer and leave the
    // grey sprite tinted.
    m_currentLayer->setColor(oldColor);
    m_currentLayer = stateLayer;
    drawOverButton(px, py);
    if (level >= 0)
    {
        if (m_particles)
            m_particles->draw();
        if (m_rankIcon)
        {
            // The rank icons are the perks' own, shared with other screens: take the alpha each time.
            m_rankIcon->setAlpha(m_alpha);
            // One per bought level, never more than the node has.
            const int stars = std::min(level, getCompleteLevel());
            // A stored level of 5 on a node complete at 3 draws icons 0 to 2, each with the frame
            // of its own rank.
            for (int i = 0; i < stars; ++i)
            {
                Engine::cVector2 at;
                getStarPosition(i, at);
                m_rankIcon->setFrame(i);
                m_rankIcon->renderAt(at.x, at.y);
            }
        }
    }
    drawOnTop(px, py);
}
