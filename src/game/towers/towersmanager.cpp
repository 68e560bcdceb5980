// The towers manager: creation, the two lists, the per-frame steps of every tower, drawing.
#include "game/towers/towersmanager.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/notices.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "gui/glow.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "common/pointer.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/panzoom.h"
#include "game/towers/controltower.h"
#include "game/towers/engineer.h"
#include "game/towers/floatedtower.h"
#include "game/towers/importantunitshighlighter.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Achievements the towers report: a commander on the field, and towers lost.
    constexpr int kAchievementCommanderInTower = 23;
    constexpr int kAchievementTowersLost = 33;
    // The building hint and its last step.
    constexpr int kTutorialBuilding = 1;
    constexpr int kTutorialBuildingLastStep = 3;
    // The hints that show the upgrade and the repair on a tower.
    constexpr int kTutorialUpgrade = 6;
    constexpr int kTutorialRepair = 7;
    // Below this health percentage a tower the player can afford to repair gets the repair hint.
    constexpr int kRepairHintHealth = 50;

    // A missing state counts as no hero placement, so callers may pass what getGameState returned
    // unchecked.
    bool isHeroPlacement(const cGameState* state)
    {
        return state && state->isHeroCollection();
    }

    // The Halloween modifiers' calls, installed when the first of each kind is made.
    void (*s_drawAmenityEffects)(cAmenity3*) = nullptr;
    // These pointers stay null until the install functions below are called. Callers therefore
    // test both the modifier and its call before using them.
    void (*s_amenityTowerDestroyed)(cAmenity3*, int) = nullptr;
    void (*s_nastyTowerDestroyed)(cNasty2*, int) = nullptr;
}

// Both pointers are replaced together and shared by all towers managers. A repeated call simply
// overwrites them.
void installAmenityCalls(void (*drawMainEffects)(cAmenity3* amenity), void (*onTowerDestroyed)(cAmenity3* amenity, int index))
{
    s_drawAmenityEffects = drawMainEffects;
    s_amenityTowerDestroyed = onTowerDestroyed;
}

void installNastyCalls(void (*onTowerDestroyed)(cNasty2* nasty, int index))
{
    s_nastyTowerDestroyed = onTowerDestroyed;
}

cTowersManager::cTowersManager(cWorld* world, cPanZoom* panZoom)
    : m_world(world)
    , m_panZoom(panZoom)
    , m_towersXml(getExistingXml("game/towers.xml"))
    , m_healthBar(std::make_unique<cHealthBar>())
    , m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
    , m_towerInfo(std::make_unique<cTowerInfo>(world, panZoom))
{
    // May be null. The floating slot is still made from it before the early return, because update
    // and clear use m_floatedTower without testing it.
    Engine::iXML* worldNode = findNodeForCurrentWorld(m_towersXml);
    m_floatedTower = std::make_unique<cFloatedTower>(worldNode, panZoom);
    if (!worldNode)
    {
        Engine::debugLog("towers: no element for the current world in game/towers.xml");
        return;
    }
    Engine::iXML* dead = nullptr;
    if (worldNode->getChild("dead_tower", dead) && dead)
        m_deadTowerSprite = std::make_unique<gfxSprite>(dead, nullptr);
    float radius = 35.0f;
    wstringToFloatWithin(radius, worldNode->getAttribute("tower_max_test_radius"), 0.0f, 100000.0f);
    // Kept squared so that the pointer tests can compare squared distances without a square root:
    // a radius of 35 gives 1225.
    m_selectRadiusSquared = radius * radius;
}

namespace
{
    // The first kind's description of the node is tagged "engineer".
    bool isEngineerNode(Engine::iXML* world, cNode* node)
    {
        // Looks under "towers", then "tower_a", for a child with the node's tower name. If no
        // description is found the tag stays empty and the answer is false, so createTower makes a
        // plain cTowerBase.
        Engine::iXML* family = node ? findXmlChild(findXmlChild(world, "towers"), "tower_a") : nullptr;
        Engine::iXML* description = findXmlChild(family, node ? node->getTowerName().c_str() : "");
        std::string tag;
        if (description)
            wstringToString(tag, description->getAttribute("tag"));
        return tag == "engineer";
    }
}

cTowersManager::~cTowersManager()
{
    // Set before clear, which releases the floating tower: a hero tower picked up from the field
    // must not be stood back on its place while the manager is going away.
    m_destroying = true;
    clear();
}

Engine::iXML* cTowersManager::findWorld(int worldNumber) const
{
    // Negative numbers are turned away before the cast, which would make a huge unsigned number of
    // them.
    return worldNumber < 0 ? nullptr : findWorldNode(m_towersXml, static_cast<unsigned>(worldNumber));
}

cTowerBase* cTowersManager::createTower(int kind, cNode* node, int worldNumber, const Engine::cVector2* position,
                                        bool suppress)
{
    // A null element is passed on to the tower's constructor; it does not stop the creation. Only
    // an unknown kind gives null, and that is decided before anything is allocated. The suppress
    // flag reaches control towers alone.
    Engine::iXML* world = findWorld(worldNumber);
    cTowerBase* tower = nullptr;
    if (kind == kTowerControl)
        tower = new cControlTower(world, kind, node, suppress);
    else if (kind >= kTowerA && kind <= kTowerD)
        tower = kind == kTowerA && isEngineerNode(world, node) ? new cEngineer(world, kind, node)
                                                               : new cTowerBase(world, kind, node);
    else
        return nullptr;
    if (position)
        tower->setPosition(*position);
    // The field is unsigned, so a negative world number is stored as 0.
    tower->getHeroProperties().m_shopNumber = static_cast<unsigned>(std::max(worldNumber, 0));
    // setAutoRepair reaches only the towers in the living list at the time of its call, so a new
    // tower has to take the current setting here.
    tower->setAutoRepair(m_autoRepair);
    return tower;
}

void cTowersManager::addTower(cTowerBase* tower)
{
    if (!tower)
        return;
    // From here on the manager owns the tower. The list keeps the order of adding, and the
    // modifiers are told of a lost tower by its index in that order.
    m_towers.push_back(tower);
    // Losing the tower later does not turn the flag back; clear does.
    if (tower->getKind() != kTowerA)
        m_onlyFirstKind = false;
    // The first tower of the third kind moves the building hint to its last step.
    if (tower->getKind() != kTowerC)
        return;
    if (cTutorialManager* tutorials = getTutorialManager())
    {
        // The step is set only when it differs, while the hint is marked done for every tower of
        // this kind that is added.
        if (cTutorial* hint = tutorials->getTutorial(kTutorialBuilding))
            if (hint->getStep() != kTutorialBuildingLastStep)
                hint->setStep(kTutorialBuildingLastStep);
        tutorials->setDone(kTutorialBuilding, true);
    }
}

void cTowersManager::update(float dt)
{
    // The order of the steps matters. A refused purchase goes first, so its tower is neither
    // updated nor selected again. The panel's command runs before the loop, where a change to the
    // living list cannot disturb the iterator. The pointer is handled after the loop, when fallen
    // towers have already moved to the wrecks.
    cGameState* state = getGameState();
    if (!state)
        return;
    // A placed tower whose star payment failed goes again.
    if (m_purchaseCancelled)
    {
        m_purchaseCancelled = false;
        if (m_pendingPurchase)
        {
            // It may have fallen meanwhile: it leaves whichever list holds it.
            for (std::vector<cTowerBase*>* list : {&m_towers, &m_destroyedTowers})
            {
                // The pointer has to leave its list before the tower is deleted, since deleteTower
                // does not touch the lists.
                auto it = std::find(list->begin(), list->end(), m_pendingPurchase);
                if (it != list->end())
                    list->erase(it);
            }
            deleteTower(m_pendingPurchase);
        }
        m_pendingPurchase = nullptr;
        // -1 stands for no pending price, as in clear.
        m_pendingPrice = -1;
    }
    // Whatever tower the floating slot hands back is in no list and is deleted here; null is
    // ignored by deleteTower.
    deleteTower(m_floatedTower->updateReturn(dt));
    Engine::cVector2 screenPoint;
    const bool down = isPointerDown(0, &screenPoint);
    // Starts as the screen point, which then serves as the battlefield point when there is no pan
    // and zoom.
    Engine::cVector2 worldPoint = screenPoint;
    if (m_panZoom)
        m_panZoom->screenToWorld(worldPoint);
    m_glow->update(dt);

    const bool heroPlacement = isHeroPlacement(state);
    bool panelHit = false;
    if (!isFloating() && !heroPlacement && !m_pointerTaken)
    {
        // The panel sees the pointer before the battlefield does: panelHit keeps the same press
        // from also choosing a tower or wreck beneath it.
        const int command = m_towerInfo->processInput(dt, &panelHit);
        if (command != cTowerInfo::kNone && m_towerInfo->getTower())
            runPanelCommand(command, m_towerInfo->getTower());
    }
    // Worked out before the pointer can pick up a hero tower further down, so a tower picked up in
    // this frame counts as carried from the next update on.
    m_inputCaptured = (down && panelHit) || (heroPlacement && isFloating());

    const bool active = !state->isPaused();
    iNotices* notices = getNotices();
    cTowerBase* nearest = nullptr;
    // Serves as both the limit and the best distance so far. With a radius of 35 it starts at
    // 1225: a tower offset by (30, 20) gives 1300 and is missed, one offset by (20, 20) gives 800
    // and becomes the new limit. Of two equally near towers the earlier one in the list stays
    // chosen.
    float nearestDistance = m_selectRadiusSquared;
    int position = 0;
    int controlTowers = 0;
    for (auto it = m_towers.begin(); it != m_towers.end();)
    {
        cTowerBase* tower = *it;
        ++position;
        const int kind = tower->getKind();
        if (kind == kTowerControl)
            ++controlTowers;
        if (notices && tower->hasCommander())
            notices->setAchievementProgress(kAchievementCommanderInTower, 100.0f);
        // The bonus arrays have four entries, so a kind outside 0 to 3 gets zero instead of an
        // index past the end. Both bonuses are handed over before the tower's update, so that a
        // changed value already counts in this frame.
        const bool bonusKind = kind >= 0 && kind < 4;
        tower->setAttackSpeedBonus(bonusKind ? m_attackSpeedBonus[kind] : 0.0f);
        tower->setDamageBonus(bonusKind ? m_damageBonus[kind] : 0.0f);
        // A false answer means the tower stays in the living list; true sends it on to the wrecks
        // below.
        if (!tower->update(dt, active))
        {
            if (down)
            {
                const Engine::cVector2 offset = tower->getPosition() - worldPoint;
                const float distance = offset.x * offset.x + offset.y * offset.y;
                if (distance < nearestDistance)
                {
                    nearest = tower;
                    nearestDistance = distance;
                }
            }
            startTowerHints(tower);
            ++it;
            continue;
        }
        if (tower->hasCommander())
        {
            const bool revived = false;
            state->getCommandersStore().setDestroyedInBattle(&tower->getHeroProperties().m_commander, &revived);
        }
        // Has to come before the erase, because the index is found by searching the living list
        // for the tower.
        tellModifiersTowerGone(tower);
        // The achievement's percentage follows the size of this list, 20 for each wreck: two
        // wrecks give 40, five give 100.
        m_destroyedTowers.push_back(tower);
        if (notices)
            notices->setAchievementProgress(kAchievementTowersLost,
                                            static_cast<float>(m_destroyedTowers.size()) * 100.0f / 5.0f);
        // Erase returns the following tower's iterator, so this path does not advance it again.
        it = m_towers.erase(it);
    }

    if (down && !panelHit && !m_pointerTaken)
    {
        cTowerBase* wreck = nullptr;
        if (!isFloating())
        {
            // The first wreck in list order within the radius is taken, not the nearest one.
            for (cTowerBase* tower : m_destroyedTowers)
            {
                const Engine::cVector2 offset = tower->getPosition() - worldPoint;
                if (offset.x * offset.x + offset.y * offset.y < m_selectRadiusSquared)
                {
                    wreck = tower;
                    break;
                }
            }
            // A pointer held down away from every wreck ends revive mode.
            if (wreck)
            {
                // Set before either branch, since reviveSelected acts on this wreck. It is called
                // only after the search loop has ended, so the wreck may leave the list without
                // breaking an iteration.
                m_pendingRevive = wreck;
                if (m_reviveMode)
                    reviveSelected();
                else
                    m_towerInfo->select(wreck);
            }
            else
                setReviveMode(false);
        }
        // Unlike the wreck test above, which runs in each frame the pointer is down, the choice of
        // a living tower is made only in the frame of the press.
        if (isPointerChanged(0) && !isFloating())
        {
            // A wreck hit by this press keeps the panel unless a living tower is nearer.
            if (nearest || !wreck)
                m_towerInfo->select(nearest);
            if (nearest)
                Engine::debugLog("selected tower: kind %d at (%.0f, %.0f)", nearest->getKind(),
                                 static_cast<double>(nearest->getPosition().x), static_cast<double>(nearest->getPosition().y));
            // The tower leaves the living list without being deleted, and the floating slot holds
            // it from then on. Leaving it in both places would update and draw it twice.
            if (nearest && heroPlacement)
            {
                // A hero tower picked up from the map is carried to the hero slots.
                m_towers.erase(std::find(m_towers.begin(), m_towers.end(), nearest));
                m_floatedTower->setTower(nearest, kFloatingPickedUp);
            }
        }
    }
    // Asked anew here, so a tower picked up just above already follows the pointer in this frame.
    if (isFloating())
        placeFloatingTower(down, worldPoint, dt);
}

void cTowersManager::startTowerHints(cTowerBase* tower)
{
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    if (!tutorials || !state)
        return;
    // Called for every living tower in each frame, so nothing may happen unless a hint is really
    // created: the game is paused and the view reset only after the null test below.
    const int coins = state->getGameMoney();
    cTutorial* hint = nullptr;
    // The repair comes first, and the upgrade is considered only when no repair hint was made. The
    // health must be below 50: at 49 percent, with coins for the whole repair price, the hint is
    // asked for; at 50 it is not.
    if (tower->getHealthPercent() < kRepairHintHealth && coins >= tower->getRepairPrice())
        hint = tutorials->createTutorial(kTutorialRepair);
    const cNode* node = tower->getNode();
    if (!hint && node && tower->isReadyToUpgrade() && coins >= node->m_price[1])
        hint = tutorials->createTutorial(kTutorialUpgrade);
    if (!hint)
        return;
    // The hint points at the tower and, once the player opens it, at the panel.
    pointTowerHint(hint, tower, m_towerInfo.get());
    if (cGame* game = getRunningMission())
        game->setPaused(true);
    if (m_panZoom)
        m_panZoom->resetView();
}

void cTowersManager::drawPlatforms()
{
    if (m_amenity && s_drawAmenityEffects)
        s_drawAmenityEffects(m_amenity);
    if (m_highlighter)
        m_highlighter->drawEffects();
    // Skipped in the loop and drawn after the range circle, so that the circle does not cover its
    // platform.
    cTowerBase* selected = getSelectedTower();
    for (cTowerBase* tower : m_towers)
        if (tower != selected)
            tower->drawPlatform(1.0f);
    if (!isFloating())
    {
        m_towerInfo->drawRange();
        // The panel can also show a wreck, which has no platform drawn here.
        if (selected && !isDestroyed(selected))
            selected->drawPlatform(1.0f);
    }
    if (!m_deadTowerSprite)
        return;
    // In revive mode the wrecks pulse inside the glow.
    m_glow->beginRender();
    for (cTowerBase* tower : m_destroyedTowers)
    {
        const Engine::cVector2& at = tower->getPosition();
        m_deadTowerSprite->renderAt(at.x, at.y);
    }
    m_glow->endRender();
}

void cTowersManager::drawTowers()
{
    // The parts are the outer loop: one part of all towers is drawn before the next part of any,
    // so where neighbours overlap, a higher part is never hidden by another tower's lower one.
    for (int part = 0; part < 4; ++part)
        for (cTowerBase* tower : m_towers)
            tower->draw(part, 1.0f);
    // The bars come in a pass of their own, over the finished towers.
    cTowerBase* selected = getSelectedTower();
    for (cTowerBase* tower : m_towers)
        m_healthBar->drawTowerBars(tower, tower == selected);
}

void cTowersManager::drawFloatingTower()
{
    if (isFloating())
    {
        // Drawing also selects the floating tower, because the range circle is drawn for the tower
        // the panel holds. The selection stays after the drag, which is why deleteTower has to
        // deselect.
        m_towerInfo->select(m_floatedTower->getTower());
        if (m_floatedTower->isVisible())
            m_towerInfo->drawRange();
    }
    // Also a tower flying back to the bar after a drop where it could not stand.
    if (m_floatedTower)
        m_floatedTower->draw();
}

void cTowersManager::drawInfoPanel()
{
    if (!isFloating())
        m_towerInfo->draw();
}

cTowerBase* cTowersManager::getSelectedTower() const
{
    return m_towerInfo->getTower();
}

bool cTowersManager::isFloating() const
{
    return m_floatedTower && m_floatedTower->getTower();
}

void cTowersManager::tellModifiersTowerGone(const cTowerBase* tower)
{
    // Indices in the list as it stands, so that towers lost in the same frame stay matched.
    int index = 0;
    // Counts only the towers ahead that are not control towers. In a list of a first-kind tower, a
    // control tower and the lost tower, the lost one has index 2 for the amenity and 1 for the
    // nasty.
    int nastyIndex = 0;
    for (cTowerBase* living : m_towers)
    {
        if (living == tower)
            break;
        ++index;
        if (living->getKind() != kTowerControl)
            ++nastyIndex;
    }
    // The loop ran to the end without meeting the tower: it is not in the living list, and there
    // is no index to report.
    if (index >= static_cast<int>(m_towers.size()))
        return;
    if (m_nasty && s_nastyTowerDestroyed && tower->getKind() != kTowerControl)
        s_nastyTowerDestroyed(m_nasty, nastyIndex);
    if (m_amenity && s_amenityTowerDestroyed)
        s_amenityTowerDestroyed(m_amenity, index);
}

void cTowersManager::deselectIfShown(const cTowerBase* tower)
{
    // The null test keeps an empty panel from matching a null tower.
    if (tower && m_towerInfo->getTower() == tower)
        m_towerInfo->select(nullptr);
}

void cTowersManager::deleteTower(cTowerBase* tower)
{
    if (!tower)
        return;
    // Every pointer the manager keeps to the tower is dropped before the delete. The two lists are
    // left alone: the caller must have taken the tower out, or must empty the list itself as clear
    // does.
    deselectIfShown(tower);
    if (m_pendingRevive == tower)
        m_pendingRevive = nullptr;
    if (m_pendingUpgrade == tower)
        m_pendingUpgrade = nullptr;
    if (m_pendingPurchase == tower)
        m_pendingPurchase = nullptr;
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->onTowerRemoved(tower);
    delete tower;
}

bool cTowersManager::isManagedTower(const cTowerBase* tower) const
{
    // Compares addresses only and never reads the tower, so a pointer to one already deleted may
    // be asked about. cTowerRef::getLive relies on this, and adds the serial check because a new
    // tower can get an old address.
    return tower && (std::find(m_towers.begin(), m_towers.end(), tower) != m_towers.end() || isDestroyed(tower));
}

bool cTowersManager::isDestroyed(const cTowerBase* tower) const
{
    return tower && std::find(m_destroyedTowers.begin(), m_destroyedTowers.end(), tower) != m_destroyedTowers.end();
}

void cTowersManager::clear()
{
    m_onlyFirstKind = true;
    m_towerInfo->select(nullptr);
    // Comes before the loops: a tower picked up from the field goes back among the living ones and
    // is deleted with them, except during destruction.
    releaseFloatingTower();
    deleteTower(m_floatedTower->takeReturningTower());
    // The upgrade and repair hints may point at a tower: they let go before it is deleted.
    for (cTowerBase* tower : m_towers)
        deleteTower(tower);
    for (cTowerBase* tower : m_destroyedTowers)
        deleteTower(tower);
    // The loops above only delete, as erasing would break their iteration, so the lists hold dead
    // pointers until they are emptied here.
    m_towers.clear();
    m_destroyedTowers.clear();
    m_pendingRevive = m_pendingUpgrade = m_pendingPurchase = nullptr;
    m_purchaseCancelled = false;
    m_pendingPrice = -1;
    setReviveMode(false);
    std::fill(std::begin(m_attackSpeedBonus), std::end(m_attackSpeedBonus), 0.0f);
    std::fill(std::begin(m_damageBonus), std::end(m_damageBonus), 0.0f);
    // The auto repair setting is not reset, so towers created after a clear still take it.
    m_towersBuilt = 0;
}

void cTowersManager::setAutoRepair(bool on)
{
    // Stored as well as passed on, for the towers createTower makes later.
    m_autoRepair = on;
    for (cTowerBase* tower : m_towers)
        tower->setAutoRepair(on);
}

void cTowersManager::setAttackSpeedBonus(int kind, float value)
{
    // Other kinds are ignored, which keeps the index inside the four entries. The towers receive
    // the value in the next update.
    if (kind >= 0 && kind < 4)
        m_attackSpeedBonus[kind] = value;
}

void cTowersManager::setDamageBonus(int kind, float value)
{
    // Replaces the earlier bonus of the kind; values do not add up over several calls.
    if (kind >= 0 && kind < 4)
        m_damageBonus[kind] = value;
}
