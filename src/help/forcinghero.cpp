// The forcing-hero hint and the commander picture it drags.
#include "help/forcinghero.h"

#include "common/commander.h"
#include "common/herotowerproperties.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "controls/friendavatar.h"
#include "shop/herotowerscollectionpage.h"
#include "ui/dialogsmanager.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

namespace
{
    constexpr int kForcingHeroHint = 15;
    // In runGlide this phase puts the pointer back on its start; draw shows nothing during it.
    constexpr int kRestartPhase = 4;
}

cTutorialCommanderSlot::cTutorialCommanderSlot(Engine::iXML* node) : m_properties(std::make_unique<cHeroTowerProperties>())
{
    m_properties->m_kind = -1;
    Engine::iXML* avatar = nullptr;
    if (node && node->getChild("avatar", avatar) && avatar)
    {
        m_avatar = std::make_unique<cFriendAvatar>();
        m_avatar->load(avatar);
    }
}

cTutorialCommanderSlot::~cTutorialCommanderSlot() = default;

void cTutorialCommanderSlot::draw()
{
    if (!m_avatar)
        return;
    m_avatar->setPosition(m_position);
    m_avatar->draw();
}

cTutorialForcingHero::cTutorialForcingHero(Engine::iXML* config) : cPointerHint(kForcingHeroHint, config, "forcing_hero")
{
    if (m_node)
    {
        float delta[2] = {0.0f, 0.0f};
        wstringToFloat2Within(delta, m_node->getAttribute("source_delta"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        m_sourceDelta = Engine::cVector2(delta[0], delta[1]);
    }
}

cTutorialForcingHero::~cTutorialForcingHero() = default;

void cTutorialForcingHero::update(float dt)
{
    cTutorial::update(dt);
    cHeroTowersCollectionPage* page = cHeroTowersCollectionPage::getInstance();
    if (m_state == 2 || !page)
        return;
    if (m_state == 0)
    {
        const cCommander commander = page->findVisibleFriendCommander(&m_sourcePos);
        const bool hasTarget = page->getTutorialTarget(&m_targetPos);
        Engine::iXML* slot = nullptr;
        // Kind 0 means that no friend's commander is visible. As long as the commander, the target
        // or the "slot" node is missing, the state stays 0 and the search is repeated on the next
        // update.
        if (commander.m_kind == 0 || !hasTarget || !m_config || !m_config->getChild("slot", slot) || !slot)
            return;
        m_commanderSlot = std::make_unique<cTutorialCommanderSlot>(slot);
        m_commanderSlot->m_properties->m_commander = commander;
        // The first glide starts at the commander's own position; later rounds start at the
        // position shifted by m_sourceDelta.
        m_pointerPos = m_sourcePos;
        startPointer();
        m_state = 1;
        return;
    }
    // Both places are asked for again on each update, so the glide follows them when they move.
    // The delta is added after the lookup, which would otherwise overwrite it.
    page->getTutorialTarget(&m_targetPos);
    page->findVisibleFriendCommander(&m_sourcePos);
    m_sourcePos += m_sourceDelta;
    runGlide(dt, m_targetPos, m_sourcePos);
    if (m_commanderSlot)
        m_commanderSlot->setPosition(m_pointerPos);
    // The demonstration starts over from the source as soon as the player lets go.
    if (isPrimaryPointerDown())
        holdForPress(kRestartPhase);
}

void cTutorialForcingHero::draw()
{
    // Phase 4 is also reached at the end of each rest, so the pointer vanishes for one update
    // before it reappears at the source.
    if (m_state != 1 || m_phase == kRestartPhase)
        return;
    if (!g_dialogsManager || g_dialogsManager->isTopDialog(m_collectionsView))
        drawPointer();
}
