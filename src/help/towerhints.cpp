// The tower deployment and towers management hints.
#include "help/towerhints.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "ui/tooltip.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/towersbar/heroslots.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"
#include "game/world.h"
#include "help/battlewatchhints.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

namespace
{
    // The ids both makers are registered under; kManagementHint is also the id
    // requestTowersManagementHint asks for.
    constexpr int kDeploymentHint = 0;
    constexpr int kManagementHint = 3;
    constexpr int kManagementTip = 6;
    // A hint moves from waiting to shown to finished. Waiting sets the scene once, shown runs the
    // glide on each update, and finished makes update return early.
    constexpr int kWaiting = 0;
    constexpr int kShown = 1;
    constexpr int kFinished = 2;
    constexpr int kHoldPhase = 3;
    constexpr int kRestartPhase = 4;
    constexpr int kGhostLayer = 5;
    constexpr unsigned kTowerPlace = 1;
    constexpr unsigned kMaxPlaceNumber = 1000;

    // The point is preset to zero, so a null node gives (0, 0).
    Engine::cVector2 readPoint(Engine::iXML* node, const char* name, float min, float max)
    {
        float point[2] = {0.0f, 0.0f};
        if (node)
            wstringToFloat2Within(point, node->getAttribute(name), min, max);
        return Engine::cVector2(point[0], point[1]);
    }

    // Stays null until registerTowerHints is called; until then runningBar gives null and both
    // updates return early.
    cTowersBarV1* (*s_runningBar)() = nullptr;

    cTowersBarV1* runningBar()
    {
        return s_runningBar ? s_runningBar() : nullptr;
    }

    // A running battle that no dialog or panel covers.
    bool isBattleOpen()
    {
        const cGame* game = getRunningMission();
        return game && !game->isUiBlocking();
    }

    // Takes the point by value because worldToScreen changes it in place. Without a mission or its
    // camera the point comes back unchanged.
    Engine::cVector2 toScreen(Engine::cVector2 point)
    {
        if (const cGame* game = getRunningMission(); game && game->getPanZoom())
            game->getPanZoom()->worldToScreen(point);
        return point;
    }

    // A tower of the kind standing nowhere, from the root of the hierarchy of the shop number.
    cTowerBase* makeGhost(int kind, unsigned shopNumber, const Engine::cVector2& at)
    {
        // The callers put the result straight into m_ghostTower, which then owns it. Null is a
        // normal result: carryGhost and drawGhost skip a missing ghost, and the hand glides alone.
        cTowersManager* towers = getTowersManager();
        cTowersHierarchy* hierarchy = getTowersHierarchy(shopNumber);
        cNode* root = hierarchy ? hierarchy->getRootNode(kind) : nullptr;
        if (!towers || !root)
            return nullptr;
        return towers->createTower(kind, root, static_cast<int>(shopNumber), &at, false);
    }

    unsigned currentShopNumber()
    {
        const cGameState* state = getGameState();
        return static_cast<unsigned>(getWorldShopNumber(state ? state->getCurrentWorld() : 0));
    }

    // False when the bar has no hero slots or no first slot view; out is then left as it was,
    // which lets the caller keep its last good target.
    bool heroSlotPoint(cTowersBarV1& bar, Engine::cVector2& out)
    {
        cHeroSlots* slots = bar.getHeroSlots();
        // Hero slots are asked for from 1, while getTowerSlotPoint is given 0 for the bar's first
        // slot.
        cTowerHeroSlot* first = slots ? slots->getSlotView(1) : nullptr;
        if (!first)
            return false;
        first->getScreenPoint(out);
        return true;
    }
}

// ---- the ghost tower ----

cTowerPointerHint::~cTowerPointerHint() = default;

// Call it after runGlide, so that the ghost takes the pointer position of the same update.
void cTowerPointerHint::carryGhost(float dt)
{
    if (!m_ghostTower)
        return;
    m_ghostTower->setPosition(m_pointerPos);
    m_ghostTower->update(dt, false);
}

// The ghost's position is in screen coordinates, yet it is scaled with the camera's zoom to match
// the towers on the map; the scale is 1 without a camera.
void cTowerPointerHint::drawGhost()
{
    if (!m_ghostTower)
        return;
    const cGame* game = getRunningMission();
    const float zoom = game && game->getPanZoom() ? game->getPanZoom()->getZoom() : 1.0f;
    m_ghostTower->drawPlatform(zoom);
    m_ghostTower->draw(kGhostLayer, zoom);
}

// ---- deployment ----

cTutorialTowerDeployment::cTutorialTowerDeployment(Engine::iXML* config) : cTowerPointerHint(kDeploymentHint, config, "tower_deployment")
{
    m_sourceDelta = readPoint(m_node, "source_delta", -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    m_defaultTarget = readPoint(m_node, "default_target", -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    if (m_node)
        // A place number from 1, or 0 for none (any past the places there are points at the default).
        wstringToUIntWithin(m_placeNumber, m_node->getAttribute("slot"), 0u, kMaxPlaceNumber);
}

cTutorialTowerDeployment::~cTutorialTowerDeployment() = default;

void cTutorialTowerDeployment::update(float dt)
{
    cTutorial::update(dt);
    const cGameState* state = getGameState();
    // Only the player's first mission teaches building.
    if (state && state->getCurrentMission() > 0)
        finish();
    cTowersBarV1* bar = runningBar();
    const cTowersManager* towers = getTowersManager();
    // Everything below relies on this check: isBattleOpen also proves that getRunningMission is
    // not null, so the call further down needs no test.
    if (m_state == kFinished || !bar || !towers || !isBattleOpen())
        return;
    const size_t count = towers->getTowers().size();
    if (m_state == kWaiting)
    {
        // Towers standing already keep the hint waiting instead of finishing it; it can still
        // start if they all go.
        if (count > 0)
            return;
        // The pointer position comes first because the ghost is created at it. The glide itself
        // begins with the next update.
        bar->getTowerSlotPoint(0, m_pointerPos);
        m_ghostTower.reset(makeGhost(0, currentShopNumber(), m_pointerPos));
        startPointer();
        m_state = kShown;
        return;
    }
    // Places and both ends of the glide are worked out anew on each update, so the demonstration
    // follows a camera that moves or zooms.
    m_places.clear();
    if (const cWorld* world = getRunningMission()->getWorld())
        world->collectCellCentres(kTowerPlace, m_places);
    bar->getTowerSlotPoint(0, m_startPos);
    m_startPos += m_sourceDelta;
    // Place numbers start at 1. With five places, "slot" 3 takes m_places[2], while 0 and 6 both
    // fall back to the default target. That target passes through toScreen too, so it is given in
    // world coordinates.
    const bool onPlace = m_placeNumber >= 1 && m_placeNumber <= m_places.size();
    const Engine::cVector2 target = toScreen(onPlace ? m_places[m_placeNumber - 1] : m_defaultTarget);
    runGlide(dt, target, m_startPos);
    carryGhost(dt);
    // The player acts: the demonstration rests until "timeout" after the release.
    if (isPrimaryPointerDown())
        holdForPress(kHoldPhase);
    // Uses the count taken at the top of this update and ends the hint for good, since no branch
    // here leaves kFinished.
    if (count > 0)
        m_state = kFinished;
}

void cTutorialTowerDeployment::draw()
{
    if (m_state != kShown || !isBattleScreen() || !isBattleOpen() || !m_visible)
        return;
    // In phase 0 the hand is drawn alone; the ghost joins it from phase 1 on and stays through the
    // restart phase, where the hand is hidden.
    if (m_phase >= 1)
        drawGhost();
    if (m_phase != kRestartPhase)
        drawPointer();
}

// ---- towers management ----

cTutorialTowersManagement::cTutorialTowersManagement(Engine::iXML* config) : cTowerPointerHint(kManagementHint, config, "towers_management")
{
    m_targetDelta = readPoint(m_node, "target_delta", -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
}

// This body runs before the base class destroys m_ghostTower, so the slots still get a living
// tower to drop, at a point away from the slot. A bar that is already gone is skipped.
cTutorialTowersManagement::~cTutorialTowersManagement()
{
    cTowersBarV1* bar = runningBar();
    if (cHeroSlots* slots = bar ? bar->getHeroSlots() : nullptr; slots && m_ghostTower)
        slots->dropTower(m_ghostTower.get(), Engine::cVector2(-100.0f, -100.0f));
}

void cTutorialTowersManagement::update(float dt)
{
    cTutorial::update(dt);
    cTowersBarV1* bar = runningBar();
    const cTowersManager* towers = getTowersManager();
    cHeroSlots* slots = bar ? bar->getHeroSlots() : nullptr;
    if (m_state == kFinished || !slots || !towers || !isBattleOpen())
        return;
    if (m_state == kWaiting)
    {
        // Only once the player opened the hero pane.
        if (bar->getHeroMover().m_state != sPaneMover::kAtTarget)
            return;
        // Null entries are skipped, and >= lets a later tower win a tie: with experience 5, 9, 9
        // the third is chosen. With no tower the hint keeps waiting and looks again on the next
        // update.
        cTowerBase* shown = nullptr;
        for (cTowerBase* tower : towers->getTowers())
            if (tower && (!shown || tower->getExperience() >= shown->getExperience()))
                shown = tower;
        if (!shown)
            return;
        // Only the world position and the kind are used and no pointer to the tower is kept, so
        // the hint does not depend on that tower staying on the field.
        m_sourcePos = shown->getPosition();
        m_pointerPos = toScreen(m_sourcePos);
        // The ghost is built from the root node of the tower's kind, whatever upgrades the tower
        // itself has.
        m_ghostTower.reset(makeGhost(shown->getKind(), currentShopNumber(), m_pointerPos));
        heroSlotPoint(*bar, m_targetPos);
        m_targetPos += m_targetDelta;
        startPointer();
        m_state = kShown;
        return;
    }
    bar->requestHeroForward();
    // The delta is added only to a freshly read point. Added without one it would pile up: a delta
    // of 10 would shift the target by 30 after three failed reads.
    if (heroSlotPoint(*bar, m_targetPos))
        m_targetPos += m_targetDelta;
    // The tip points at the hero slot, so it is requested only while the pane stands in its open
    // position.
    if (bar->getHeroMover().m_state == sPaneMover::kAtTarget)
        if (cToolTip* tips = getToolTip())
            tips->requestTip(kManagementTip, m_targetPos, true, true);
    // The start is converted from world to screen on each update to stay on the tower while the
    // camera moves.
    const eGlideEvent event = runGlide(dt, m_targetPos, toScreen(m_sourcePos));
    carryGhost(dt);
    // Runs after carryGhost, so the ghost handed to the slots already stands at the pointer
    // position passed with it.
    if (event != kNoEvent && m_ghostTower)
        slots->dropTower(m_ghostTower.get(), m_pointerPos);
    if (isPrimaryPointerDown())
        holdForPress(kHoldPhase);
    if (slots->isCollected())
        m_state = kFinished;
}

void cTutorialTowersManagement::draw()
{
    if (m_state != kShown || !isBattleOpen() || !m_visible)
        return;
    // The reverse of the deployment hint: the ghost shows in phases 0 and 1 and is gone after
    // that, while the hand stays through the hold phase.
    if (m_phase <= 1)
        drawGhost();
    if (m_phase <= kHoldPhase)
        drawPointer();
}

// ---- requests and makers ----

void registerTowerHints(cTowersBarV1* (*runningBar)())
{
    s_runningBar = runningBar;
    setTutorialMaker(kDeploymentHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialTowerDeployment(config); });
    setTutorialMaker(kManagementHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialTowersManagement(config); });
}

void requestTowersManagementHint()
{
    cTutorialManager* tutorials = getTutorialManager();
    cTowersBarV1* bar = runningBar();
    // The bar must exist before its state is asked for, so the order of these tests matters. The
    // last one keeps a second hint from being requested while one is live.
    if (!tutorials || !bar || !bar->isHeroCollection() || !bar->getHeroSlots() || bar->getHideState() != cTowersBarV1::kShown ||
        bar->isDialogShown() || tutorials->getTutorial(kManagementHint))
        return;
    tutorials->createTutorial(kManagementHint);
}
