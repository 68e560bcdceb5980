// The commander panel of the management view.
#include "shop/collection/commanderinfo.h"

#include "common/commander.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/placeholders.h"
#include "common/readranges.h"
#include "controls/friendavatar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "mathutil.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "ui/guiprogressbutton.h"
#include "xml/xml.h"


namespace
{
    // A text child of the element added to the manager; null when the element lacks it.
    guiText* addText(guiManager& widgets, Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        if (!node->getChild(name, child))
            return nullptr;
        // The text lives in the given manager; callers keep the returned pointer only until that
        // manager is replaced.
        auto* text = new guiText(0, child);
        widgets.add(text);
        return text;
    }

    Engine::cVector2 readVector(Engine::iXML* node, const char* name)
    {
        float pair[2] = {0.0f, 0.0f};
        wstringToFloat2Within(pair, node->getAttribute(name), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return Engine::cVector2(pair[0], pair[1]);
    }
}

// --- the base: avatar and name ---

cCommanderInfoControlBase::cCommanderInfoControlBase() : m_widgets(std::make_unique<guiManager>())
{
}

// Defined here, where the widget manager and the avatar are complete types; the header only
// declares them.
cCommanderInfoControlBase::~cCommanderInfoControlBase() = default;

bool cCommanderInfoControlBase::hasCommander() const
{
    return m_hero && m_hero->m_commander.m_kind != 0;
}

// The element is kept by pointer and read again by each setHero, so it must outlive the panel's
// use of it.
void cCommanderInfoControlBase::load(Engine::iXML* node)
{
    m_node = node;
    if (!node || !m_widgets)
        return;
    // The name text sits in the old manager, so the pointer is dropped before that manager is
    // replaced.
    m_name = nullptr;
    m_widgets = std::make_unique<guiManager>();
    Engine::iXML* avatar = nullptr;
    if (node->getChild("avatar", avatar))
    {
        m_avatar = std::make_unique<cFriendAvatar>();
        m_avatar->load(avatar);
    }
    m_widgets->clear();
    m_name = addText(*m_widgets, node, "name");
}

void cCommanderInfoControlBase::setHero(const cHeroTowerProperties* hero, bool)
{
    m_hero = hero;
    // This call is virtual: for the full panel it runs the derived load, which sizes the
    // experience bar from m_hero. The hero must therefore be stored first.
    load(m_node);
    // Without a commander the name keeps the layout's own text and the avatar gets no picture.
    if (!m_node || !hasCommander())
        return;
    const cFriendInfo& owner = m_hero->m_commander.m_owner;
    if (m_name)
        m_name->setText(Engine::utf8ToWide(owner.m_name));
    if (m_avatar)
        m_avatar->setPicture(owner.getAvatarSprite());
}

void cCommanderInfoControlBase::update(float dt)
{
    if (m_widgets)
        m_widgets->update(dt);
}

void cCommanderInfoControlBase::draw()
{
    if (m_avatar)
        m_avatar->draw();
    if (m_widgets)
        m_widgets->draw();
}

// --- the tower slot ---

cCommanderInfoSlot::cCommanderInfoSlot(Engine::iXML* slots, const Engine::cVector2& rankIconOffset, const Engine::cVector2& rankOffset)
    : cTowerHeroSlotBase(0, rankIconOffset, rankOffset)
{
    loadKindButtons(slots);
}

cCommanderInfoSlot::~cCommanderInfoSlot() = default;

void cCommanderInfoSlot::loadKindButtons(Engine::iXML* slots)
{
    m_kindButtons.clear();
    // It points into the list just cleared, so it must not outlive it.
    m_currentButton = nullptr;
    if (!slots)
        return;
    const int count = slots->getChildCount();
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        std::string name;
        // "slot" is the background of the slot, every other child a kind's picture.
        if (!slots->getChildAt(static_cast<unsigned>(i), child, &name) || name == "slot")
            continue;
        // The id is the list's size before the push, so it equals the kind whatever the place of
        // "slot". Children "slot", "a", "b" and "a", "slot", "b" both give kind 0 to "a" and kind
        // 1 to "b".
        m_kindButtons.push_back(std::make_shared<guiButtonEx>(static_cast<int>(m_kindButtons.size()), child));
    }
}

void cCommanderInfoSlot::setPosition(const Engine::cVector2& position)
{
    cTowerHeroSlotBase::setPosition(position);
    if (m_currentButton)
        m_currentButton->setPosition(position);
}

// A null tower returns early and keeps the previous picture and position.
void cCommanderInfoSlot::setTower(const cHeroTowerProperties* tower)
{
    cTowerHeroSlotBase::setTower(tower);
    if (!tower)
        return;
    m_currentButton = nullptr;
    // Kind -1, or a kind beyond the pictures in the layout, leaves no picture, and the slot then
    // keeps the position it had.
    if (tower->m_kind >= 0 && static_cast<size_t>(tower->m_kind) < m_kindButtons.size())
        m_currentButton = m_kindButtons[static_cast<size_t>(tower->m_kind)].get();
    // Here the picture gives the slot its place, the reverse of setPosition, where the slot moves
    // the picture.
    if (m_currentButton)
        m_position = m_currentButton->getPosition();
}

void cCommanderInfoSlot::draw()
{
    if (m_currentButton)
    {
        // The slot's offset is handed over at each draw, so the picture follows the slot when the
        // offset changes.
        m_currentButton->setOffset(m_offset);
        m_currentButton->draw();
    }
    // The rank number and the tower's icon sit on the kind's picture by its anchor.
    drawWithIconAnchor(m_currentButton ? static_cast<uint32_t>(m_currentButton->getAnchor()) : 0u);
}

// --- the panel ---

cCommanderInfoControl::cCommanderInfoControl() = default;

// The slot holds a plain pointer to the background sprite, so it goes first. The members' own
// order would destroy the sprite before the slot.
cCommanderInfoControl::~cCommanderInfoControl()
{
    m_infoSlot.reset();
    m_slotBackground.reset();
}

// Levels count from 0. With a table of 10 levels, level 8 aims at the threshold of level 9, while
// level 9 gets its own threshold twice, which callers take as "no next level".
void cCommanderInfoControl::levelBounds(const cHeroTowerProperties& hero, float& current, float& next)
{
    const unsigned level = hero.m_commander.m_level;
    current = cCommander::getLevelExperience(level);
    // The level table decides the last level: past it there is no threshold to aim at.
    const unsigned levels = cCommander::getLevelsCount();
    next = levels > 0 && level + 1 < levels ? cCommander::getLevelExperience(level + 1) : current;
}

void cCommanderInfoControl::load(Engine::iXML* node)
{
    // A panel read anew shows no hero until the next setHero.
    m_hasShown = false;
    cCommanderInfoControlBase::load(node);
    // The base has just replaced the widget manager, so the pointers into the old one are cleared
    // before anything can return early.
    m_levelButton = nullptr;
    m_experienceBar = nullptr;
    m_currVsTotal = nullptr;
    m_trainingPoints = nullptr;
    if (!node || !m_widgets)
        return;
    Engine::iXML* child = nullptr;
    if (node->getChild("friend_level", child))
    {
        m_levelButton = new guiButtonEx(0, child);
        m_widgets->add(m_levelButton);
    }
    // The bar takes its values at construction, so it is built only when a hero is known.
    if (m_hero && node->getChild("friend_experience", child))
    {
        float first = 100.0f;
        float second = 100.0f;
        float current = 0.0f;
        float next = 0.0f;
        levelBounds(*m_hero, current, next);
        // Both values are percentages of the next level's total, not of the span between two
        // levels. With a start of 50, an experience of 150 and a next threshold of 200 they are 25
        // and 75. At the last level next equals current, so both stay at 100, which also avoids
        // dividing by a zero threshold.
        if (next > current)
        {
            first = m_hero->m_commander.m_startExperience / next * 100.0f;
            second = m_hero->m_commander.m_experience / next * 100.0f;
        }
        m_experienceBar = new guiProgressButton(0, node, "friend_experience", first, second);
        m_widgets->add(m_experienceBar);
    }
    // This text is shown as the layout gives it, so its pointer is not kept.
    addText(*m_widgets, node, "experience");
    m_currVsTotal = addText(*m_widgets, node, "curr_vs_total");
    m_trainingPoints = addText(*m_widgets, node, "training_points");
}

// Copies the values instead of relying on the pointer, because the same hero object can change in
// place between two calls. A field newly shown by the panel must be added here and to sShown, or
// its change will not trigger a rebuild.
cCommanderInfoControl::sShown cCommanderInfoControl::shownOf(const cHeroTowerProperties* hero)
{
    sShown shown;
    shown.hero = hero;
    // Training points belong to the player, so they are filled in even without a hero.
    if (const cGameState* state = getGameState())
        shown.trainingPoints = state->getTrainingPoints();
    if (!hero)
        return shown;
    shown.kind = hero->m_kind;
    shown.value = hero->m_value;
    shown.steps = hero->m_steps;
    shown.rank = hero->m_rank;
    shown.shopNumber = hero->m_shopNumber;
    const cCommander& commander = hero->m_commander;
    shown.commander = commander.m_kind;
    shown.level = commander.m_level;
    shown.experience = commander.m_experience;
    shown.startExperience = commander.m_startExperience;
    shown.owner = commander.m_owner.m_fuid;
    shown.name = commander.m_owner.m_name;
    shown.picture = commander.m_owner.m_pictureUrl;
    return shown;
}

void cCommanderInfoControl::setHero(const cHeroTowerProperties* hero, bool flag)
{
    sShown shown = shownOf(hero);
    // m_hasShown is needed beside the comparison: a first call with a null hero and no training
    // points would equal the default snapshot and skip the first build.
    if (m_hasShown && shown == m_shown)
    {
        m_flag = flag;
        return;
    }
    cCommanderInfoControlBase::setHero(hero, flag);
    // Stored only after the base call, since that runs load, which resets m_hasShown.
    m_shown = std::move(shown);
    m_hasShown = true;
    if (!m_node || !hasCommander())
        return;
    const cCommander& commander = m_hero->m_commander;
    if (m_currVsTotal)
    {
        float current = 0.0f;
        float next = 0.0f;
        levelBounds(*m_hero, current, next);
        std::wstring text = m_currVsTotal->getText();
        // The two results are kept apart so that both replacements run; joined directly by "||", a
        // success of the first would skip the second. The experience is truncated, so 149.8 shows
        // as 149.
        const bool a = replaceFirstPlaceholder(text, L"%dc", intToWString(Engine::truncateToInt(commander.m_experience)));
        const bool b = replaceFirstPlaceholder(text, L"%dt", intToWString(static_cast<int>(next)));
        if (a || b)
            m_currVsTotal->setText(text);
    }
    m_flag = flag;
    if (m_trainingPoints)
        if (const cGameState* state = getGameState())
        {
            std::wstring text = m_trainingPoints->getText();
            // The marker is there again each time because the rebuild restored the layout's text.
            if (replaceFirstPlaceholder(text, L"%d", intToWString(state->getTrainingPoints())))
                m_trainingPoints->setText(text);
        }
    // The stored level counts from 0, so level 0 is shown as 1.
    if (m_levelButton)
        m_levelButton->setText(intToWString(static_cast<int>(commander.m_level) + 1), 0);

    // The old slot goes before the sprite it points to. Both are rebuilt below, and each early
    // return from here on leaves the panel without a tower picture.
    m_infoSlot.reset();
    m_slotBackground.reset();
    if (m_hero->m_kind == -1)
        return;
    Engine::iXML* tower = nullptr;
    Engine::iXML* slots = nullptr;
    if (!m_node->getChild("tower", tower))
        return;
    // The tower's pictures are looked up by the hero's shop number, so the same kind can have a
    // different picture under another number.
    Engine::iXML* world = findWorldNode(tower, m_hero->m_shopNumber);
    if (!world || !world->getChild("slots", slots))
        return;
    m_infoSlot = std::make_unique<cCommanderInfoSlot>(slots, readVector(slots, "rank_icon_delta"), readVector(slots, "rank_delta"));
    Engine::iXML* background = nullptr;
    if (slots->getChild("slot", background))
        m_slotBackground = std::make_unique<gfxSprite>(background, nullptr);
    // The slot only borrows the sprite, which may be null when the layout has no "slot" child;
    // m_slotBackground keeps it alive.
    m_infoSlot->setBackground(m_slotBackground.get());
    m_infoSlot->setTower(m_hero);
}

void cCommanderInfoControl::draw()
{
    cCommanderInfoControlBase::draw();
    if (m_infoSlot)
        m_infoSlot->draw();
}
