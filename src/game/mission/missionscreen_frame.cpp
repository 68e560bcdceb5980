// The mission screen's frame: which part has the input (an open confirmation, the all-missions
// notice, the in-game menu, the HUD), the pause and speed-up controls and their shortcuts, and
// the battle advanced in slices of at most 1/60 s.
#include "game/mission/missionscreen.h"

#include "actions/newyear2014view.h"
#include "common/adpopup.h"
#include "common/gamestate.h"
#include "common/pointer.h"
#include "common/tutorialmanager.h"
#include "controls/dialog.h"
#include "controls/floatingtext.h"
#include "controls/glowbuttons.h"
#include "editor/editor.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "debug.h"
#include "common/gamesoundmanager.h"
#include "game/mission/confirmations.h"
#include "game/mission/ingamemenu.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemymanager.h"
#include "game/mission/missionover.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towersbar.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "game/world.h"
#include "game/wavetrails.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "help/baseupgradehints.h"
#include "help/resurectlivesdlg.h"
#include "input/input.h"
#include "shop/collection/buybotconfirmation.h"
#include "ui/tooltip.h"

#include <algorithm>

namespace
{
    constexpr float kSlice = 1.0f / 60.0f;

    // The engine's key codes of the shortcuts.
    constexpr int kKeySpace = 57;
    constexpr int kKeyOne = 2;
    constexpr int kKeyTwo = 3;
    constexpr int kKeyPadOne = 79;
    constexpr int kKeyPadTwo = 80;

    // Whether each shortcut was down at the last look: they act on the press only. Kept across
    // missions, as a held key stays held when a mission starts.
    struct sShortcutKeys
    {
        bool space = false;
        bool one = false;
        bool two = false;
    };
    sShortcutKeys g_keys;

    // True on the frame the key (or either of two keys) goes down.
    bool pressedNow(bool& wasDown, bool down)
    {
        const bool pressed = down && !wasDown;
        wasDown = down;
        return pressed;
    }
}

void cMissionScreen::setEmitterTimeScale(bool enabled, float scale)
{
    cEmitter::s_updateEnabled = enabled;
    cEmitter::s_timeScale = scale;
}

guiObject* cMissionScreen::hud(int id) const
{
    return m_hud ? m_hud->getObject(id) : nullptr;
}

bool cMissionScreen::isHudChecked(int id, bool fallback) const
{
    auto* box = dynamic_cast<guiCheckBox*>(hud(id));
    return box ? box->isChecked() : fallback;
}

void cMissionScreen::setHudChecked(int id, bool checked)
{
    if (auto* box = dynamic_cast<guiCheckBox*>(hud(id)))
        box->setState(checked ? 1 : 0);
}

bool cMissionScreen::applyPauseState()
{
    cGameState* state = getGameState();
    // Without the pause check box the game state's flag carries the pause.
    const bool paused = isHudChecked(kHudPause, state && state->isPaused());
    if (state)
        state->setPaused(paused);
    if (guiObject* title = hud(kHudPauseTitle))
    {
        title->setVisible(paused);
        title->reset();
    }
    // The enemies' engine loops are released here: a paused battle does not update the enemy
    // manager, which would otherwise keep them playing. Its next update starts them again.
    if (paused && m_enemies)
        m_enemies->stopEngineSounds();
    if (m_constructions)
        m_constructions->updatePauseSound();
    Engine::debugLog(paused ? "cMissionScreen: the battle is paused" : "cMissionScreen: the battle runs");
    return paused;
}

void cMissionScreen::pauseAndStopSpeedUp()
{
    if (!applyPauseState())
        return;
    setHudChecked(kHudSpeedUp, false);
    if (cGameState* state = getGameState())
        state->setSpeedUp(false);
}

void cMissionScreen::setPaused(bool paused)
{
    setHudChecked(kHudPause, paused);
    if (cGameState* state = getGameState())
        state->setPaused(paused);
    pauseAndStopSpeedUp();
}

void cMissionScreen::setSpeedUp(bool on)
{
    const bool checked = on && isHudChecked(kHudSpeedUp, true);
    setHudChecked(kHudSpeedUp, checked);
    if (cGameState* state = getGameState())
        state->setSpeedUp(checked);
    Engine::debugLog("cMissionScreen: speed-up %s", checked ? "on" : "off");
}

void cMissionScreen::onPause(bool paused)
{
    if (!paused || !m_missionLoaded)
        return;
    // The pointer that dragged a tower is forgotten with the focus: the tower is taken back
    // rather than left to be placed wherever the next release happens. The hero collection
    // has no pause.
    const cGameState* state = getGameState();
    interruptBattle(!(state && state->isHeroCollection()));
}

bool cMissionScreen::isUiBlocking() const
{
    return (m_missionOver && m_missionOver->isShown()) || (m_inGameMenu && m_inGameMenu->isShown()) ||
           (m_confirmation && m_confirmation->isOpen()) || (m_newYearView && m_newYearView->isShowing()) ||
           (m_allMissionsDialog && m_allMissionsDialog->isShown()) || (m_towersBar && m_towersBar->isDialogShown()) ||
           (m_buyBotConfirmation && m_buyBotConfirmation->isVisible()) || cResurectLivesByVideoAdsDlg::s_instance ||
           isEditorActive() || isSeasonalBlocking() || isTournamentOverShown();
}

bool cMissionScreen::isResultSettled() const
{
    const int state = m_state == kMenuOpen ? m_stateUnderMenu : m_state;
    return state == kDefeat || state == kDefeatAccepted || state == kCollectingHeroes || state == kMissionOver;
}

void cMissionScreen::returnFromMenu()
{
    m_state = m_stateUnderMenu;
}

int cMissionScreen::handOverResult()
{
    // A request is the shell's once: the screen it opens (the shop, the options) comes back to
    // a battle that does not ask again.
    const int code = m_result;
    m_result = kCodeNone;
    if (code != kCodeNone)
        Engine::debugLog("cMissionScreen: the shell is asked for %d", code);
    return code;
}

void cMissionScreen::handleShortcuts()
{
    Engine::iInput* input = Engine::iInput::getInstance();
    if (!input)
        return;
    cGameState* state = getGameState();
    if (pressedNow(g_keys.space, input->isKeyDown(kKeySpace)))
    {
        setPaused(!(state && state->isPaused()));
        return;
    }
    if (pressedNow(g_keys.one, input->isKeyDown(kKeyOne) || input->isKeyDown(kKeyPadOne)))
    {
        setPaused(false);
        setSpeedUp(false);
    }
    if (pressedNow(g_keys.two, input->isKeyDown(kKeyTwo) || input->isKeyDown(kKeyPadTwo)))
    {
        setPaused(false);
        setHudChecked(kHudSpeedUp, true);
        setSpeedUp(true);
    }
}

void cMissionScreen::onHudClick(int id)
{
    cGameState* state = getGameState();
    switch (id)
    {
    case kHudBack:
        // A tower dragged out of the bar (or picked up) is not left floating under the menu, to
        // be built and paid where it hovered once the menu closes: the drag ends unpaid.
        interruptBattle(false);
        if (m_state != kMenuOpen)
            m_stateUnderMenu = m_state;
        m_state = kMenuOpen;
        // The battle stands still under the menu: no hint over it, no engines, no loops.
        if (cToolTip* tip = getToolTip())
        {
            tip->clearQueue();
            tip->hide();
        }
        updateAdPopupState();
        setBannerShown(true);
        if (m_enemies)
            m_enemies->stopEngineSounds();
        if (m_inGameMenu)
            m_inGameMenu->show(true);
        if (m_constructions)
            m_constructions->updatePauseSound();
        break;
    case kHudPause:
        pauseAndStopSpeedUp();
        break;
    case kHudSpeedUp:
    {
        // The click has already toggled the box; unpausing first keeps that choice.
        const bool speedUp = isHudChecked(kHudSpeedUp, false);
        setHudChecked(kHudPause, false);
        if (state)
            state->setPaused(false);
        pauseAndStopSpeedUp();
        setHudChecked(kHudSpeedUp, speedUp);
        if (state)
            state->setSpeedUp(speedUp);
        break;
    }
    case kHudHoliday4:
        onHoliday4Button();
        break;
    case kHudBaseUpgradesD:
    case kHudBaseUpgradesB:
        onBaseUpgradeClick(id);
        break;
    case kHudRepair:
    case kHudSecurityStrike:
    case kHudGodHand:
    case kHudFreeze:
        onAbilityClick(id);
        break;
    default:
        if (id > kHudBaseUpgradesD && id <= kHudLastBaseUpgrade)
            onBaseUpgradeClick(id);
        break;
    }
}

int cMissionScreen::update(float dt)
{
    cGameState* state = getGameState();
    if (!state || !getTutorialManager() || !m_missionLoaded)
        return kCodeNone;
    if (m_battleUnloadable)
        return handOverResult();

    // A running strike spreads on before any dialog takes the frame: only a pause holds it.
    updateStrike(dt);
    // An open confirmation stops everything else, even a falling base.
    if (m_confirmation && m_confirmation->isOpen())
    {
        m_confirmation->processInput(dt);
        return kCodeNone;
    }
    if (m_allMissionsDialog)
    {
        // Any of its buttons (or the back key) closes the notice.
        if (!m_allMissionsDialog->processInput(dt) && m_allMissionsDialog->isShown())
            return kCodeNone;
        m_allMissionsDialog.reset();
        return kCodeSelection;
    }
    if (int code = kCodeNone; updateTournamentOver(dt, code))
        return code;

    // The Halloween modifiers play their shows in every state of the mission, under the menu
    // and the end of the mission as well.
    updateModifiers(dt);
    if (m_panZoom && !isEditorActive())
        m_panZoom->update(dt);
    const float speed = static_cast<float>(std::max(1, getGameSpeed()));
    if (m_floating)
        m_floating->update(speed * dt);
    if (m_waveInfoEffect)
        m_waveInfoEffect->update(dt);
    if (m_waveSplash)
        m_waveSplash->update(dt);

    const bool missionOverShown = m_missionOver && m_missionOver->isShown();
    // A press on what the editor draws over the HUD or the menu is the editor's, even one that
    // began on a widget.
    const bool editorHolds = takePressForEditor();
    const bool hudTakesInput = !editorHolds && !state->isHeroCollection() && !missionOverShown && !(m_inGameMenu && m_inGameMenu->isShown()) && m_hud;
    if (hudTakesInput && isResultSettled())
    {
        // Once the result is settled the HUD takes no action (no supply, purchase, upgrade or
        // pause acts on a battle that is over); the back key still opens the menu, whose closing
        // returns to the settled state.
        if (isBackPressed())
        {
            clearBackPressed();
            onHudClick(kHudBack);
        }
    }
    else if (hudTakesInput)
    {
        int id = m_hud->update(dt);
        if (id == 0 && isBackPressed())
        {
            clearBackPressed();
            id = kHudBack;
        }
        if (id != 0)
            onHudClick(id);
        // A press on free HUD space folds the base-upgrade panels.
        if ((id < kHudBaseUpgradesD || id > kHudLastBaseUpgrade) && isPointerDownUnblocked(0))
            foldBaseUpgradePanels();
        // An ability without stock sends the player to the shop at once.
        if (m_result == kCodeShop)
            return handOverResult();
    }
    updateAbilityCountdowns(dt);
    updateBaseUpgradeButtons();
    if (m_state == kCollectingHeroes)
        deactivateModifiers();

    switch (m_state)
    {
    case kRunning:
        m_deathCountDown.update(dt);
        // While the bar holds a press or a drag (no tower floats yet) the camera keeps its
        // bounds for a new screen size.
        if (m_panZoom && m_towersBar && !m_towersBar->isReady() && !(m_towers && m_towers->isFloating()))
            m_panZoom->checkScreenSize(dt);
        if (m_statisticPanel)
            m_statisticPanel->update(dt);
        handleShortcuts();
        requestBaseUpgradesHint();
        if (m_battlefieldWidgets)
            m_battlefieldWidgets->update(dt);
        // The bar takes no input once the base has fallen: during the death countdown the towers
        // stand still, and a tower dragged out then would hang frozen over the field.
        if (m_towersBar && !isEditorActive() && state->getLives() > 0)
        {
            // A tower dragged out of the bar floats after the pointer until it is placed.
            bool isHero = false;
            const int kind = m_towersBar->processInput(dt, &isHero);
            if (kind >= 0 && m_towers)
                m_towers->createFloatingTower(kind, isHero ? cTowersManager::kFloatingHero : cTowersManager::kFloatingBought,
                                              m_towersBar->getPressedShopNumber());
        }
        updateWaveMarker(speed * dt);
        if (m_waveTrails)
            m_waveTrails->update(speed * dt);
        updateEvilView(dt);
        stepBattle(speed * dt);
        updateRescueDeerHint();
        break;
    case kMenuOpen:
        if (m_inGameMenu && !editorHolds)
            m_inGameMenu->processInput(dt);
        if (!m_inGameMenu || !m_inGameMenu->isShown())
        {
            clearAdPopupState();
            setBannerShown(false);
            if (!(m_confirmation && m_confirmation->isOpen()))
            {
                if (m_state == kMenuOpen)
                    returnFromMenu();
                Engine::debugLog("cMissionScreen: the in-game menu is closed, state %d", m_state);
            }
            return handOverResult();
        }
        break;
    case kWaveCleared:
    case kCollectingHeroes:
    case kDefeat:
    case kMissionOver:
    {
        const int code = updateEndOfMission(dt);
        if (code >= 0)
            return code;
        break;
    }
    default:
        break;
    }

    updateEditor(dt);
    // The towers asked for the shop (its page is chosen).
    if (isShopRequested())
    {
        setShopRequested(false);
        m_result = kCodeShop;
    }
    // What the menu's shop and options asked while the menu stays open, or the towers' shop.
    return handOverResult();
}

std::vector<float> cMissionScreen::sliceBattleTime(float time)
{
    std::vector<float> slices;
    for (float remaining = time; remaining > 0.0f;)
    {
        const float slice = std::min(remaining, kSlice);
        remaining -= slice;
        slices.push_back(slice);
    }
    return slices;
}

void cMissionScreen::stepBattle(float time)
{
    setEmitterTimeScale(true, time * 60.0f);
    cGameState* state = getGameState();
    for (const float slice : sliceBattleTime(state ? time : 0.0f))
    {
        const int lives = state->getLives();
        if (lives == 0 && m_livesSeen > 0)
        {
            m_deathCountDown.restart();
            m_deathPauseShown = true;
            // The towers stand still from here: a tower being dragged goes back unpaid rather
            // than hang frozen over the field through the countdown.
            interruptBattle(true);
            m_waitingForLives = true;
            if (cGameSoundManager* sounds = getGameSoundManager())
                sounds->play("explode_tower");
        }
        else if (lives > 0 && m_livesSeen == 0)
        {
            // The base stands again: its next fall may be offered the resurrection again.
            m_deathPauseShown = false;
            m_waitingForLives = false;
            m_resurrectionOffered = false;
        }
        else if (m_deathCountDown.m_timeLeft <= 0.0f && m_waitingForLives && !m_resurrectionOffered)
        {
            // Once per fall the fallen base may come back for a video advertisement; while the
            // offer is open the battle waits for its answer, without one it is lost.
            m_resurrectionOffered = true;
            m_waitingForLives = showResurectLivesByVideoAdsDlg();
        }
        if (lives != m_livesSeen)
            Engine::debugLog("cMissionScreen: lives %d", lives);
        m_livesSeen = lives;
        if (lives > 0)
            stepUnits(slice);
        else if (m_deathCountDown.m_timeLeft <= 0.0f && !m_waitingForLives && m_state == kRunning)
            settleDefeat();
    }
    setEmitterTimeScale(true, 1.0f);
}
