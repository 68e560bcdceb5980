// The base-upgrade hints and their makers.
#include "help/baseupgradehints.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "game/game.h"
#include "game/towers/towersmanager.h"
#include "gfx/gfxanimation.h"
#include "help/battlewatchhints.h"
#include "help/pointerhint.h"
#include "ui/tooltip.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

namespace
{
    // Each number is used twice, in the hint's constructor and when its maker is registered, and
    // the request and panel functions look the pointer hint up by it.
    constexpr int kBaseHint = 21;
    constexpr int kBaseUpgradesHint = 22;
    constexpr int kBaseUpgradeBHint = 23;
    // The battle's base-upgrades button and the first button of its panel.
    constexpr int kBaseUpgradesButton = 14;
    constexpr int kFirstPanelButton = 15;
    // Both ends belong to the range that requestBaseUpgradesHint searches for a visible tip.
    constexpr int kFirstBaseTip = 19;
    constexpr int kLastBaseTip = 21;
    constexpr int kFirstPanel = 0;
    constexpr int kSecondPanel = 1;

    // The code here moves these states forward only, so a finished hint does not start again.
    constexpr int kWaiting = 0;
    constexpr int kShown = 1;
    constexpr int kFinished = 2;

    // Saved in the game state: any value other than 0 stops the pointer hint from updating and
    // drawing.
    const char* const kDoneKey = "tutorial_base_upgrades_1";

    bool isPanelOpen(const cGame& game)
    {
        return game.isBasePanelOpen(kFirstPanel) || game.isBasePanelOpen(kSecondPanel);
    }

    // One tip once no panel is open; the hint ends on the update after.
    template <typename ShowTip>
    void updateBaseTipHint(int& state, ShowTip showTip)
    {
        // Without a running mission the state is left alone, so a waiting hint keeps waiting
        // rather than ending.
        cGame* game = getRunningMission();
        if (state == kFinished || !game)
            return;
        if (state == kWaiting)
        {
            // An open panel only postpones the tip; the test is repeated on the next update.
            if (isPanelOpen(*game))
                return;
            showTip(*game);
            state = kShown;
            return;
        }
        state = kFinished;
    }

    Engine::cVector2 readPoint(Engine::iXML* node, const char* name, float min, float max)
    {
        float point[2] = {0.0f, 0.0f};
        if (node)
            wstringToFloat2Within(point, node->getAttribute(name), min, max);
        return Engine::cVector2(point[0], point[1]);
    }

    // The node's pointer, its start (the pointer is put there), target and blink period.
    std::unique_ptr<gfxAnimation2> readPointer(Engine::iXML* config, const char* name, Engine::cVector2& start,
                                               Engine::cVector2& target, cCountDown& blink)
    {
        Engine::iXML* node = nullptr;
        // When the node is missing, the outputs keep the values the caller had.
        if (!config || !config->getChild(name, node) || !node)
            return nullptr;
        start = readPoint(node, "start_pos", -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        target = readPoint(node, "default_target", -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        float timeout = 0.0f;
        wstringToFloatWithin(timeout, node->getAttribute("timeout"), 0.0f, kMaxLayoutSeconds);
        blink.setDuration(timeout);
        Engine::iXML* pointer = nullptr;
        // By now the start, target and period are filled in, so a hint without a picture still
        // glides and changes phase; users of the pointer test it for null.
        if (!node->getChild("pointer", pointer) || !pointer)
            return nullptr;
        return std::make_unique<gfxAnimation2>(node, "pointer");
    }

    void tap(gfxAnimation2* pointer)
    {
        if (!pointer)
            return;
        pointer->setMode(cPointerHint::kTapMode);
        pointer->setPlaying(true);
    }
}

cTutorialBaseUpgrades_0::cTutorialBaseUpgrades_0(Engine::iXML* config) : cTutorial(kBaseHint, config)
{
}

void cTutorialBaseUpgrades_0::update(float)
{
    updateBaseTipHint(m_state, [](cGame& game) { game.showBaseTip(true); });
}

cTutorialBaseUpgrades_B_0::cTutorialBaseUpgrades_B_0(Engine::iXML* config) : cTutorial(kBaseUpgradeBHint, config)
{
}

void cTutorialBaseUpgrades_B_0::update(float)
{
    updateBaseTipHint(m_state, [](cGame& game) { game.showBaseUpgradeBTip(true); });
}

cTutorialBaseUpgrades_1::cTutorialBaseUpgrades_1(Engine::iXML* config) : cTutorial(kBaseUpgradesHint, config)
{
    Engine::iXML* node = nullptr;
    // The speed comes from the first pointer's node but serves both glides; without that node the
    // member's default stays.
    if (config && config->getChild("base_upgrade_1", node))
        m_speed = readGlideSpeed(node, m_speed);
    m_pointer = readPointer(config, "base_upgrade_1", m_startPos, m_target, m_blink);
    m_pointer2 = readPointer(config, "base_upgrade_2", m_start2Pos, m_target2, m_blink2);
    // The moving positions are separate from the starts, which setPhase needs again when it puts
    // the pointers back.
    m_pointerPos = m_startPos;
    m_pointer2Pos = m_start2Pos;
}

cTutorialBaseUpgrades_1::~cTutorialBaseUpgrades_1() = default;

// Swaps the pointer between frames 0 and 1 each time the countdown runs out. The frame flag is
// shared by both pointers, so the second carries on from whatever the first left. The restart
// makes the blink periodic.
void cTutorialBaseUpgrades_1::blink(cCountDown& countdown, gfxAnimation2* pointer, float dt)
{
    if (!countdown.update(dt))
        return;
    m_blinkFrame = !m_blinkFrame;
    if (pointer)
        pointer->setFrame(m_blinkFrame ? 1 : 0);
    countdown.restart();
}

// Moves the hand in two legs. It glides to the base-upgrades button and taps there, and the second
// leg, to the panel's first button, begins only when setPhase(kToPanel) is called on the opening
// of the first panel. Arrival alone does not lead from one leg to the other.
void cTutorialBaseUpgrades_1::update(float dt)
{
    cTutorial::update(dt);
    const cGameState* state = getGameState();
    cGame* game = getRunningMission();
    if (!state || state->getInt(kDoneKey, 0) != 0 || m_state == kFinished || !game)
        return;
    // The first active update only starts the animation and sets the phase; gliding begins on the
    // next one.
    if (m_state == kWaiting)
    {
        if (m_pointer)
            m_pointer->setPlaying(true);
        m_phase = kToButton;
        m_state = kShown;
        return;
    }
    switch (m_phase)
    {
    case kToButton:
        // Asked again on every update of this phase, so the glide aims at the button's current
        // place and not at a stored one.
        game->getElementScreenPos(kBaseUpgradesButton, m_target);
        if (glidePoint(m_pointerPos, m_target, m_speed))
        {
            m_phase = kAtButton;
            tap(m_pointer.get());
        }
        break;
    case kAtButton:
        blink(m_blink, m_pointer.get(), dt);
        // If a panel is open on arrival, the request waits until both are closed. The flag then
        // stays set, so coming back to the button does not ask for the tip again.
        if (!m_tipRequested && !isPanelOpen(*game))
        {
            game->showBaseUpgradesButtonTip(true);
            m_tipRequested = true;
        }
        break;
    case kToPanel:
        game->getElementScreenPos(kFirstPanelButton, m_target2);
        if (glidePoint(m_pointer2Pos, m_target2, m_speed))
        {
            m_phase = kAtPanel;
            tap(m_pointer2.get());
        }
        break;
    case kAtPanel:
        blink(m_blink2, m_pointer2.get(), dt);
        break;
    default:
        break;
    }
    // Both animations advance whatever the phase, even the one that draw is not showing.
    if (m_pointer)
        m_pointer->update(dt);
    if (m_pointer2)
        m_pointer2->update(dt);
}

void cTutorialBaseUpgrades_1::draw()
{
    const cGameState* state = getGameState();
    cGame* game = getRunningMission();
    // The hand is drawn only over a battle that is running or between waves, with nothing blocking
    // the interface. None of these tests stops update, so the glide may go on unseen.
    if (m_state != kShown || !state || state->getInt(kDoneKey, 0) != 0 || !game || !isBattleScreen() || !m_visible ||
        (game->getState() != cGame::kRunning && game->getState() != cGame::kWaveCleared) || game->isUiBlocking())
        return;
    const bool firstOpen = game->isBasePanelOpen(kFirstPanel);
    // Phases are compared by order: the two button phases must stay at or below kAtButton and the
    // panel phases above it.
    if (m_phase <= kAtButton)
    {
        if (!isPanelOpen(*game) && m_pointer)
            m_pointer->renderAt(m_pointerPos.x, m_pointerPos.y);
    }
    else if (m_phase == kToPanel || m_phase == kAtPanel)
    {
        // Drawing also changes the phase here, which catches a first panel found closed without
        // setPhase having been told. Nothing is drawn in this pass; the first pointer appears from
        // the next draw on.
        if (!firstOpen)
        {
            // The player closed the panel: the hand points at the button again.
            m_pointerPos = m_pointer2Pos;
            m_phase = kToButton;
        }
        else if (!game->isBasePanelOpen(kSecondPanel) && m_pointer2)
            m_pointer2->renderAt(m_pointer2Pos.x, m_pointer2Pos.y);
    }
}

// Keeps the hand continuous when the legs change. If the second pointer stands at (300, 200) when
// the panel closes, the first one sets off from (300, 200), and opening the panel hands the
// position over the other way. Any other change, such as kToButton during a button phase, puts
// both pointers back at their starts.
void cTutorialBaseUpgrades_1::setPhase(int phase)
{
    if (m_phase > kAtButton && phase == kToButton)
        m_pointerPos = m_pointer2Pos;
    else if (phase == kToPanel)
        m_pointer2Pos = m_pointerPos;
    else
    {
        m_pointerPos = m_startPos;
        m_pointer2Pos = m_start2Pos;
    }
    m_phase = phase;
}

void cTutorialBaseUpgrades_1::complete()
{
    m_phase = kDone;
    // This state is what ends the hint: update and draw both test it, so a later setPhase moves
    // the phase but shows nothing.
    m_state = kFinished;
}

void registerBaseUpgradeHints()
{
    // Each maker returns a newly allocated hint as a raw pointer, leaving its deletion to the
    // receiving side.
    setTutorialMaker(kBaseHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialBaseUpgrades_0(config); });
    setTutorialMaker(kBaseUpgradesHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialBaseUpgrades_1(config); });
    setTutorialMaker(kBaseUpgradeBHint, [](Engine::iXML* config) -> cTutorial* { return new cTutorialBaseUpgrades_B_0(config); });
}

void requestBaseUpgradesHint()
{
    cTutorialManager* tutorials = getTutorialManager();
    const cToolTip* tips = getToolTip();
    const cTowersManager* towers = getTowersManager();
    // The pointer shows how a standing defence is made stronger: it waits for the first tower.
    if (!tutorials || !tips || !towers || towers->getTowers().empty() || !tutorials->isDone(kBaseHint) ||
        tutorials->getTutorial(kBaseUpgradesHint))
        return;
    for (int tip = kFirstBaseTip; tip <= kLastBaseTip; ++tip)
        if (tips->isTipShown(tip))
        {
            // One visible tip is enough; returning at once keeps a second visible tip from
            // creating the hint again.
            tutorials->createTutorial(kBaseUpgradesHint);
            return;
        }
}

void onFirstBasePanelToggled(bool open)
{
    cTutorialManager* tutorials = getTutorialManager();
    // A dynamic_cast of null gives null, so a missing manager, a missing hint or one of another
    // type all end in doing nothing.
    if (auto* hint = dynamic_cast<cTutorialBaseUpgrades_1*>(tutorials ? tutorials->getTutorial(kBaseUpgradesHint) : nullptr))
        hint->setPhase(open ? cTutorialBaseUpgrades_1::kToPanel : cTutorialBaseUpgrades_1::kToButton);
}

void completeBaseUpgradesHint()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (auto* hint = dynamic_cast<cTutorialBaseUpgrades_1*>(tutorials ? tutorials->getTutorial(kBaseUpgradesHint) : nullptr))
        hint->complete();
    // The key is written even if no hint exists, so upgrading without ever seeing the pointer also
    // counts as done. A value already other than 0 is left as it is.
    cGameState* state = getGameState();
    if (state && state->getInt(kDoneKey, 0) == 0)
        state->setInt(kDoneKey, 1);
}
