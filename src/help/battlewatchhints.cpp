// The battle-watch hints: their state machines and timers, their makers and the handlers that
// drop a removed tower.
#include "help/battlewatchhints.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "ui/tooltip.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "xml/xml.h"
#include "vector2.h"

namespace
{
    constexpr int kAntitankHint = 1;
    constexpr int kUnpauseHint = 2;
    constexpr int kUpgradeHint = 6;
    constexpr int kRepairHint = 7;
    constexpr int kSpeedupHint = 11;
    constexpr int kRescueDeerHint = 18;
    constexpr int kUseDeerHint = 19;
    // Tool-tip numbers, counted apart from the hint ids above: hint 6 requests tip 4 and hint 7
    // requests tip 5.
    constexpr int kUpgradeTip = 4;
    constexpr int kRepairTip = 5;

    // Values of m_state for the unpause, speed-up, upgrade and repair hints. They run forwards,
    // except that setTarget and leaving the battle screen put a tower hint back to kWaiting.
    constexpr int kWaiting = 0;
    constexpr int kShown = 1;
    constexpr int kFinished = 2;

    // Stays null when the hints are registered without a test; isBattleScreen then asks for a
    // running mission instead.
    bool (*s_inBattle)() = nullptr;

    bool hasTowers()
    {
        const cTowersManager* towers = getTowersManager();
        return towers && !towers->getTowers().empty();
    }

    bool isBattlePaused()
    {
        const cGameState* state = getGameState();
        return state && state->isPaused();
    }

    // Reads a seconds attribute of the node named in the document root, held within min..max;
    // absent stays as it is.
    void readDelay(Engine::iXML* node, const char* name, float& out, float min, float max)
    {
        // findNode returns null for an absent child, so the constructors can pass its result on
        // unchecked: a null node leaves the member at its initial 0.
        if (node)
            wstringToFloatWithin(out, node->getAttribute(name), min, max);
    }

    Engine::iXML* findNode(Engine::iXML* config, const char* name)
    {
        Engine::iXML* node = nullptr;
        if (!config || !config->getChild(name, node))
            return nullptr;
        return node;
    }

    template <class Hint>
    void dropRemovedTower(cTutorial* tutorial, cTowerBase* tower)
    {
        // The cast gives null for no hint or a hint of another class. Only the hint pointing at
        // this very tower is reset; the removal of another tower leaves its state and glows alone.
        // The comparison goes through the live reference, so it matches only while the tower still
        // resolves.
        if (auto* hint = dynamic_cast<Hint*>(tutorial); hint && hint->getTarget() == tower)
            hint->setTarget(nullptr, nullptr);
    }

    template <class Hint>
    void pointAtTower(cTutorial* tutorial, cTowerBase* tower, cTowerInfo* towerInfo)
    {
        if (auto* hint = dynamic_cast<Hint*>(tutorial))
            hint->setTarget(tower, towerInfo);
    }

    template <class Hint>
    void cancelHint(cTutorial* tutorial)
    {
        if (auto* hint = dynamic_cast<Hint*>(tutorial))
            hint->cancel();
    }
}

bool isBattleScreen()
{
    return s_inBattle ? s_inBattle() : getRunningMission() != nullptr;
}

float getBattleHintTime(float dt)
{
    const cGameState* state = getGameState();
    if (!state || state->isPaused())
        return 0.0f;
    // With a factor of 2, a frame of 0.02 s counts as 0.04 s.
    return dt * static_cast<float>(state->getSpeedUpFactor());
}

cTutorialUnpauseGame::cTutorialUnpauseGame(Engine::iXML* config) : cTutorial(kUnpauseHint, config)
{
}

void cTutorialUnpauseGame::update(float dt)
{
    cTutorial::update(dt);
    cGame* game = getRunningMission();
    if (m_state == kFinished || !game)
        return;
    if (m_state == kWaiting)
    {
        if (!hasTowers())
            return;
        // Taken anew on each update while waiting, and the hint moves on only when it is true.
        // Once shown, the comparison below therefore means that the battle was resumed.
        m_pausedAtStart = isBattlePaused();
        if (!m_pausedAtStart)
            return;
        game->showUnpauseTip(true);
        m_state = kShown;
        return;
    }
    // isBattlePaused reports false without a game state, so losing the state also takes the tip
    // away and ends the hint.
    if (isBattlePaused() != m_pausedAtStart)
    {
        game->showUnpauseTip(false);
        m_state = kFinished;
    }
}

cTutorialSpeedupGame::cTutorialSpeedupGame(Engine::iXML* config) : cTutorial(kSpeedupHint, config)
{
}

void cTutorialSpeedupGame::update(float dt)
{
    cTutorial::update(dt);
    const cGameState* state = getGameState();
    cGame* game = getRunningMission();
    const cTutorialManager* tutorials = getTutorialManager();
    // Hint 2 must be recorded as done first, so that the player learns to start the battle before
    // learning to speed it up.
    if (!state || m_state == kFinished || !game || !tutorials || !tutorials->isDone(kUnpauseHint))
        return;
    if (m_state == kWaiting)
    {
        // Speed-up itself is not tested here: if it is already on, the tip is shown now and the
        // next update switches it off and finishes.
        if (hasTowers() && !state->isPaused() && game->getState() == cGame::kRunning)
        {
            game->showSpeedUpTip(true);
            m_state = kShown;
        }
        return;
    }
    if (state->isSpeedUp())
    {
        game->showSpeedUpTip(false);
        m_state = kFinished;
    }
}

cTutorialTowerHint::cTutorialTowerHint(int id, int tip, Engine::iXML* config) : cTutorial(id, config), m_tip(tip)
{
}

void cTutorialTowerHint::setTarget(cTowerBase* tower, cTowerInfo* towerInfo)
{
    // Pointing at a tower restarts the hint even after it finished; updateCommon then waits for
    // the panel to show that tower.
    m_state = kWaiting;
    m_target = cLiveRef<cTowerBase>(tower);
    if (tower)
    {
        tower->setGlowEnabled(true);
        const Engine::cVector2 place = tower->getPosition();
        // worldToScreen converts in place, so a copy is used and the world position is kept for
        // the log. Without a running game or its pan-zoom the tip is requested at the unconverted
        // position.
        Engine::cVector2 at = place;
        if (cGame* game = getRunningMission(); game && game->getPanZoom())
            game->getPanZoom()->worldToScreen(at);
        Engine::debugLog("hints: %d points at the tower at (%.0f, %.0f), on the screen at (%.0f, %.0f)", getId(), static_cast<double>(place.x),
                         static_cast<double>(place.y), static_cast<double>(at.x), static_cast<double>(at.y));
        if (cToolTip* tips = getToolTip())
            tips->requestTip(m_tip, at, false, true);
    }
    // Stored outside the tower test so that two nulls clear both references. A tower given without
    // a panel keeps the hint waiting, since updateCommon needs both.
    m_towerInfo = cLiveRef<cTowerInfo>(towerInfo);
}

bool cTutorialTowerHint::updateCommon()
{
    if (!isBattleScreen())
    {
        // A shown hint loses its tower here, so back in battle it stays idle until setTarget is
        // called again. A hint that was still waiting keeps its tower and carries on when the
        // battle screen returns.
        if (m_state == kShown)
        {
            m_target.reset();
            m_state = kWaiting;
        }
        return false;
    }
    if (m_state == kWaiting)
    {
        cTowerBase* target = getTarget();
        cTowerInfo* panel = getTowerInfo();
        // The panel must show the very tower pointed at; opening it for another tower changes
        // nothing. The glow then passes from the tower to the buttons in one step, and the false
        // returned below leaves the derived class's own work to the next update.
        if (target && panel && panel->getTower() == target)
        {
            target->setGlowEnabled(false);
            setPanelGlow(true);
            m_state = kShown;
            Engine::debugLog("hints: %d lights the panel's buttons", getId());
        }
        return false;
    }
    // False in kFinished, which is what stops the derived updates after the hint has ended.
    return m_state == kShown;
}

cTutorialTowerUpgrade::cTutorialTowerUpgrade(Engine::iXML* config) : cTutorialTowerHint(kUpgradeHint, kUpgradeTip, config)
{
}

void cTutorialTowerUpgrade::setPanelGlow(bool on)
{
    // The panel goes away with its mission; then there is nothing to switch, and callers need not
    // test for it.
    if (cTowerInfo* panel = getTowerInfo())
        panel->setUpgradeButtonsGlow(on);
}

void cTutorialTowerUpgrade::update(float dt)
{
    cTutorial::update(dt);
    cTowerInfo* panel = getTowerInfo();
    // updateCommon stands first because || stops at the first true operand: with the panel test in
    // front, a lost panel would skip the reset done outside the battle screen.
    if (!updateCommon() || !panel)
        return;
    cTowerBase* shown = panel->getTower();
    if (!shown && getTarget())
        Engine::debugLog("hints: %d follows the panel, which shows no tower", getId());
    // The target follows whichever tower the panel shows, so an upgrade of another tower ends the
    // hint too. With no tower in the panel the target becomes null while the state stays kShown,
    // and the message above is logged once, not on each update.
    m_target = cLiveRef<cTowerBase>(shown);
    // Level 0 keeps the buttons glowing. A tower that is already at level 1 when the panel turns
    // to it ends the hint at once.
    if (shown && shown->getLevel() > 0)
    {
        setPanelGlow(false);
        m_state = kFinished;
    }
}

void cTutorialTowerUpgrade::cancel()
{
    Engine::debugLog("hints: %d told of an upgrade", getId());
    cTowerInfo* panel = getTowerInfo();
    if (!panel)
        return;
    // The upgrade can come while the hint is still waiting and the tower itself glows. The glow
    // must go off before m_target is replaced, because that reference is the hint's way to the old
    // tower.
    if (cTowerBase* target = getTarget())
        target->setGlowEnabled(false);
    cTowerBase* shown = panel->getTower();
    m_target = cLiveRef<cTowerBase>(shown);
    if (shown)
        setPanelGlow(false);
    m_state = kFinished;
}

cTutorialTowerRepair::cTutorialTowerRepair(Engine::iXML* config) : cTutorialTowerHint(kRepairHint, kRepairTip, config)
{
}

cTutorialTowerRepair::~cTutorialTowerRepair()
{
    // Both ways into kFinished have switched the glows off already. The cleanup sits in this
    // destructor because setPanelGlow is pure in the base class and could not be called from the
    // base's destructor.
    if (m_state == kFinished)
        return;
    if (cTowerBase* target = getTarget())
        target->setGlowEnabled(false);
    setPanelGlow(false);
}

void cTutorialTowerRepair::setPanelGlow(bool on)
{
    if (cTowerInfo* panel = getTowerInfo())
        panel->setRepairButtonGlow(on);
}

void cTutorialTowerRepair::update(float dt)
{
    cTutorial::update(dt);
    cTowerInfo* panel = getTowerInfo();
    if (!updateCommon() || !panel)
        return;
    cTowerBase* target = getTarget();
    const bool showsTarget = target && panel->getTower() == target;
    // Written on every update, so the button goes dark while the panel shows another tower and
    // lights again when it returns to the target. Unlike the upgrade hint, this one keeps its
    // target.
    setPanelGlow(showsTarget);
    // 99 percent keeps the hint running, 100 ends it. If the target is gone, showsTarget is false
    // and the hint stays shown with a dark button until it is cancelled, pointed anew or the
    // battle screen is left.
    if (showsTarget && target->getHealthPercent() >= 100)
    {
        setPanelGlow(false);
        m_state = kFinished;
    }
}

void cTutorialTowerRepair::cancel()
{
    // Ends the hint even when the tower or the panel is gone; the upgrade hint's cancel, by
    // contrast, does nothing without a panel.
    if (cTowerBase* target = getTarget())
        target->setGlowEnabled(false);
    setPanelGlow(false);
    m_state = kFinished;
}

cTutorialAntitank::cTutorialAntitank(Engine::iXML* config) : cTutorial(kAntitankHint, config)
{
}

void cTutorialAntitank::update(float dt)
{
    // In a pause the step time stands still, while the world's glow below still receives the full
    // dt.
    m_stepTime += getBattleHintTime(dt);
    if (cGame* game = getRunningMission(); game && game->getWorld())
        game->getWorld()->updateGlow(dt);
}

cTutorialRescueDeer::cTutorialRescueDeer(int id, Engine::iXML* config) : cTutorial(id, config)
{
    readDelay(findNode(config, "rescue_deer"), "tip_delay", m_tipDelay, 0.0f, kMaxLayoutSeconds);
}

void cTutorialRescueDeer::update(float dt)
{
    m_stepTime += getBattleHintTime(dt);
}

cTutorialUseDeer::cTutorialUseDeer(int id, Engine::iXML* config) : cTutorial(id, config)
{
    // Looked up once for all six reads; when the node is absent each delay stays 0.
    Engine::iXML* node = findNode(config, "use_deer");
    readDelay(node, "santa_glow_delay", m_santaGlowDelay, 0.0f, kMaxLayoutSeconds);
    readDelay(node, "santa_glow_duration", m_santaGlowDuration, 0.0f, kMaxLayoutSeconds);
    readDelay(node, "santa_tip_delay", m_santaTipDelay, 0.0f, kMaxLayoutSeconds);
    readDelay(node, "supply_glow_delay", m_supplyGlowDelay, 0.0f, kMaxLayoutSeconds);
    readDelay(node, "supply_glow_duration", m_supplyGlowDuration, 0.0f, kMaxLayoutSeconds);
    readDelay(node, "supply_tip_delay", m_supplyTipDelay, 0.0f, kMaxLayoutSeconds);
}

void cTutorialUseDeer::update(float dt)
{
    // With dt 0.02 and a factor of 2, step 1 adds 0.04, or nothing in a pause; step 2 adds 0.02 in
    // either case.
    m_stepTime += m_step < 2 ? getBattleHintTime(dt) : dt;
}

void registerBattleWatchHints(bool (*inBattle)())
{
    // Replaces an earlier test; a call without an argument sets it back to null.
    s_inBattle = inBattle;
    setTutorialMaker(kAntitankHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialAntitank(config); });
    setTutorialMaker(kUnpauseHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialUnpauseGame(config); });
    setTutorialMaker(kUpgradeHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialTowerUpgrade(config); });
    setTutorialMaker(kRepairHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialTowerRepair(config); });
    setTutorialMaker(kSpeedupHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialSpeedupGame(config); });
    setTutorialMaker(kRescueDeerHint,
                     [](Engine::iXML* config) -> cTutorial* { return new cTutorialRescueDeer(kRescueDeerHint, config); });
    setTutorialMaker(kUseDeerHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialUseDeer(kUseDeerHint, config); });
    // Only 6 and 7 hold a tower, so only they get handlers. Each template argument must be the
    // class that the maker of the same id creates: with another class the cast yields null and the
    // handler silently does nothing.
    setTutorialTowerRemovedHandler(kUpgradeHint, &dropRemovedTower<cTutorialTowerUpgrade>);
    setTutorialTowerRemovedHandler(kRepairHint, &dropRemovedTower<cTutorialTowerRepair>);
    setTutorialTowerTargetHandler(kUpgradeHint, &pointAtTower<cTutorialTowerUpgrade>);
    setTutorialTowerTargetHandler(kRepairHint, &pointAtTower<cTutorialTowerRepair>);
    setTutorialCancelHandler(kUpgradeHint, &cancelHint<cTutorialTowerUpgrade>);
    setTutorialCancelHandler(kRepairHint, &cancelHint<cTutorialTowerRepair>);
}
