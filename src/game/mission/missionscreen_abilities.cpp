// The mission screen's abilities: the four ability buttons that spend supplies (repair, security
// strike, god hand, freeze), their stock checks, the strike's growing ring with its victims, and
// the god hand's and freeze's countdowns at the battle's speed.
#include "game/mission/missionscreen.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/packbutton.h"
#include "controls/suppliescontrol.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "common/gamesoundmanager.h"
#include "common/shoptabs.h"
#include "game/mission/buybuttons.h"
#include "game/panzoom.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gui/guimanager.h"
#include "xml/xml.h"

#include <string>
#include <vector>

namespace
{
    // Each ability button with its supply kind and the profile counter of its stock.
    struct sAbility
    {
        // The HUD id the button is created with and later looked up by; onAbilityClick finds the
        // row through it.
        int id;
        // Name of the button's element in the layout; a layout without it gets no such button, so
        // later lookups of the id must allow for null.
        const char* child;
        // The numbering isSupplyAvailable takes. It is separate from the stock counter and skips
        // 1, so one can't be worked out from the other.
        int kind;
        // The index under which the stock is read, spent and shown on the button.
        int counter;
    };
    constexpr sAbility kAbilities[] = {
        {cMissionScreen::kHudRepair, "btnrepair", 0, 28},
        {cMissionScreen::kHudSecurityStrike, "btnsecuritystrike", 2, 30},
        {cMissionScreen::kHudGodHand, "btngodhand", 3, 31},
        {cMissionScreen::kHudFreeze, "btnfreeze", 4, 32},
    };
    // These repeat the counters of the table above. A click checks the stock through the table,
    // while the start methods spend through these, so both must name the same counter or a power
    // would check one stock and drain another.
    constexpr int kRepairCounter = 28;
    constexpr int kStrikeCounter = 30;
    constexpr int kGodHandCounter = 31;
    constexpr int kFreezeCounter = 32;
    // The hint that points at the abilities; a click moves it on.
    constexpr int kAbilitiesHint = 8;
    constexpr int kStrikeAchievement = 14;
    // Uses that make 100 percent: the third use reports 3 * 100 / 7, about 42.9, and the seventh
    // reports 100.
    constexpr float kStrikeUsesForAchievement = 7.0f;

    // Gives a pointer into the constant table, valid for the whole run, or null for an id that is
    // no ability.
    const sAbility* findAbility(int id)
    {
        for (const sAbility& ability : kAbilities)
            if (ability.id == id)
                return &ability;
        return nullptr;
    }

    void play(const char* sound)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(sound);
    }

    // Tries the named effect at each base position and, where explode reports failure, the
    // fallback at that same position. With a null fallback a failed effect is simply left out.
    void explodeAtBase(const cWorld* world, const std::string& name, const char* fallback)
    {
        cExplodingManager* effects = getExplodingManager();
        if (!effects || !world)
            return;
        for (const Engine::cVector2& position : world->getBoxExplodingPositions())
            if (!effects->explode(name.c_str(), &position, false) && fallback)
                effects->explode(fallback, &position, false);
    }
}

// Needs m_hud to exist already, as it is used unchecked. The element variable only receives what
// getChild finds; the buttons read the layout themselves by name.
void cMissionScreen::readAbilityButtons(Engine::iXML* layout)
{
    // The buy buttons come first, then the abilities as repair, god hand, freeze and strike:
    // widgets of equal depth take the pointer and draw in the order they were added.
    Engine::iXML* element = nullptr;
    // Cleared first so that a layout without the lives button leaves null here, which
    // isBaseProtectionOver relies on, and not a pointer kept from an earlier load.
    m_buyHealths = nullptr;
    if (layout && layout->getChild("buy_healths_btn", element))
    {
        m_buyHealths = new cBuyHealthsButton(kHudBuyHealths, layout, "buy_healths_btn");
        m_hud->add(m_buyHealths);
    }
    if (layout && layout->getChild("buy_game_money_btn", element))
        m_hud->add(new cBuyGameMoneyButton(kHudBuyGameMoney, layout, "buy_game_money_btn"));
    // The outer list sets the order of adding and the inner loop only finds the matching row, so
    // reordering the table doesn't change which button lies on top.
    for (const int id : {kHudRepair, kHudGodHand, kHudFreeze, kHudSecurityStrike})
        for (const sAbility& ability : kAbilities)
            if (ability.id == id && layout && layout->getChild(ability.child, element))
                m_hud->add(new cPackButton(ability.id, layout, ability.child));
}

bool cMissionScreen::isBaseProtectionOver() const
{
    // Without the lives button no protection can be running, so the answer is true.
    return !m_buyHealths || m_buyHealths->isProtectionOver();
}

void cMissionScreen::updateSupplyButtons()
{
    const cGameState* state = getGameState();
    // A missing world counts as the first mission, which keeps the buttons hidden until there is a
    // battle to use them in.
    const bool firstMission = !m_world || (m_world->getWorldIndex() == 0 && (state ? state->getCurrentMission() : 0) == 0);
    const bool shown = state && state->getInt("new_packs_already_shown", 0) != 0 && !firstMission;
    for (const sAbility& ability : kAbilities)
    {
        auto* button = dynamic_cast<cPackButton*>(hud(ability.id));
        if (!button)
            continue;
        // Lock and plus exclude each other: a supply not yet available shows only the lock, even
        // when its stock is 0.
        if (cSuppliesControl::isSupplyAvailable(ability.kind))
        {
            button->setShowLock(false);
            button->setShowPlus(getSupplyStockById(ability.counter) == 0);
        }
        else
        {
            button->setShowPlus(false);
            button->setShowLock(true);
        }
        button->onProfileCount(ability.counter);
        button->setVisible(shown);
    }
}

// Call it after the supply is spent, since it reads the current stock. It only ever turns the plus
// on; updateSupplyButtons is what turns it off again once there is stock.
void cMissionScreen::showPlusWhenEmpty(int id, int counter)
{
    auto* button = dynamic_cast<cPackButton*>(hud(id));
    if (button && getSupplyStockById(counter) == 0)
        button->setShowPlus(true);
    if (button)
        button->onProfileCount(counter);
}

void cMissionScreen::onAbilityClick(int id)
{
    const sAbility* ability = findAbility(id);
    cGameState* state = getGameState();
    if (!ability || !state)
        return;
    // The hint moves on and the engine sounds stop before the stock is checked, so both also
    // happen when the click ends in the shop.
    if (cTutorialManager* tutorials = getTutorialManager())
        if (cTutorial* hint = tutorials->getTutorial(kAbilitiesHint))
            hint->setStep(2);
    if (m_enemyManager)
        m_enemyManager->stopEngineSounds();
    // This is the only stock check: the start methods spend one supply without looking, so they
    // must be reached through here.
    if (!cSuppliesControl::isSupplyAvailable(ability->kind) || getSupplyStockById(ability->counter) <= 0)
    {
        // The page is stored before the shop is requested, so that it opens on the supplies.
        // m_result only records the request; the screen's update hands it to the shell.
        state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(1));
        m_result = kCodeShop;
        return;
    }
    switch (id)
    {
    case kHudRepair:
        startRepair();
        break;
    case kHudSecurityStrike:
        startSecurityStrike();
        break;
    case kHudGodHand:
        startGodHand();
        break;
    case kHudFreeze:
        startFreeze();
        break;
    default:
        break;
    }
}

void cMissionScreen::startRepair()
{
    if (m_towersManager)
        m_towersManager->setAutoRepair(true);
    if (auto* button = dynamic_cast<cPackButton*>(hud(kHudRepair)))
    {
        button->setEnabled(false);
        button->setShowEffects(true);
    }
    // The world keeps track of the repair's waves from here. hasWaveCall later tells a reset or a
    // resume whether the repair is still running.
    if (m_world)
        m_world->requestWaveCall();
    // The game state is saved straight after spending, so the used supply is on record even if the
    // battle is not finished.
    useSupply(kRepairCounter, 1);
    if (cGameState* state = getGameState())
        state->save();
    play("repair");
    showPlusWhenEmpty(kHudRepair, kRepairCounter);
}

void cMissionScreen::endRepair()
{
    if (guiObject* button = hud(kHudRepair))
        button->setEnabled(true);
    if (m_towersManager)
        m_towersManager->setAutoRepair(false);
    showPlusWhenEmpty(kHudRepair, kRepairCounter);
}

void cMissionScreen::startSecurityStrike()
{
    cGameState* state = getGameState();
    // While paused the strike neither starts nor spends.
    if (!state || state->isPaused())
        return;
    explodeAtBase(m_world.get(), "base_wave", nullptr);
    play("ras_zaschitny_udar");
    beginStrike();
    useSupply(kStrikeCounter, 1);
    // Read before the increment, so this use counts as used + 1 both in the achievement and in the
    // stored number.
    const int used = state->getInt("security_strike_used_count", 0);
    if (iNotices* notices = getNotices())
        notices->setAchievementProgress(kStrikeAchievement, static_cast<float>(used + 1) * 100.0f / kStrikeUsesForAchievement);
    state->setInt("security_strike_used_count", used + 1);
    state->save();
    showPlusWhenEmpty(kHudSecurityStrike, kStrikeCounter);
    // Disabled until the ring has passed half its radius, where updateStrike enables it again.
    if (guiObject* button = hud(kHudSecurityStrike))
        button->setEnabled(false);
}

// Spends nothing, counts no use and leaves the button as it is. In holiday 3, for instance, it
// tries "feast3_base_wave" and falls back to "base_wave"; with no holiday there is no explosion,
// but the sound and the ring still come.
void cMissionScreen::securityStrikeFeast()
{
    const int holiday = m_world ? getBattleHolidayKind(m_world->getWorldIndex()) : 0;
    if (holiday != 0)
        explodeAtBase(m_world.get(), "feast" + std::to_string(holiday) + "_base_wave", "base_wave");
    play("ras_zaschitny_udar");
    beginStrike();
}

void cMissionScreen::beginStrike()
{
    cGameState* state = getGameState();
    m_speedUpBeforeStrike = state && state->isSpeedUp();
    if (m_speedUpBeforeStrike)
    {
        // The check box and the game state's flag change together, so that the HUD shows the speed
        // the battle really has.
        setHudChecked(kHudSpeedUp, false);
        state->setSpeedUp(false);
    }
    m_strikeActive = true;
    m_strikeProgress = 0.0f;
}

void cMissionScreen::updateStrike(float dt)
{
    cGameState* state = getGameState();
    if (!m_strikeActive || !state || state->isPaused())
        return;
    m_strikeProgress += m_strikeSpeed * dt;
    // The step that takes the ring past its radius only ends the strike and strikes nobody: with a
    // radius of 300, going from 290 to 310 returns here.
    if (m_strikeProgress > m_strikeRadius)
    {
        m_strikeActive = false;
        m_strikeProgress = 0.0f;
        if (m_speedUpBeforeStrike)
        {
            setHudChecked(kHudSpeedUp, true);
            // The flag is read back from the check box, with true as the fallback, so speed-up
            // also returns in a layout without that box.
            state->setSpeedUp(isHudChecked(kHudSpeedUp, true));
        }
        return;
    }
    if (m_strikeProgress > m_strikeRadius * 0.5f)
        if (guiObject* button = hud(kHudSecurityStrike))
            button->setEnabled(true);
    if (!m_enemyManager || !m_world)
        return;
    // The ring spreads from every base position in turn; a world without any strikes nothing.
    const std::vector<Engine::cVector2>& positions = m_world->getBoxExplodingPositions();
    // Also handed to findTarget as the units already taken. The loop relies on the search leaving
    // them out; otherwise the same unit would come back and the loop would not end.
    std::vector<cEnemyBase*> victims;
    for (size_t i = 0; !positions.empty();)
    {
        cEnemyBase* victim = m_enemyManager->findTarget(positions[i], m_strikeProgress, 0.0f, nullptr, 4, 0, victims);
        if (!victim)
            break;
        victims.push_back(victim);
        i = (i + 1) % positions.size();
    }
    // Damage waits until the search is complete, so units are not changed or killed while the
    // enemy manager is still being searched. The list lasts for one call; what stays with a unit
    // is its struck mark.
    const float power = getAppSettings().secureStrikePower;
    for (cEnemyBase* victim : victims)
    {
        victim->setStruck(true);
        victim->takeDamage(power, victim->getPosition(), 0, nullptr);
        play("destroy_unit_god_mode");
    }
}

void cMissionScreen::startGodHand()
{
    if (m_enemyManager)
        m_enemyManager->m_godHandArmed = true;
    auto* button = dynamic_cast<cPackButton*>(hud(kHudGodHand));
    if (button)
        button->setEnabled(false);
    // The flag is the reverse of the power: false while the god hand runs, true again when its
    // countdown ends.
    if (m_panZoom)
        m_panZoom->setLastFlag(false);
    // A positive time left is what marks the power as running, for the countdown, for the reset
    // and for a resumed checkpoint.
    m_godHandTimeLeft = m_godHandDuration;
    useSupply(kGodHandCounter, 1);
    if (cGameState* state = getGameState())
        state->save();
    if (button)
    {
        button->setShowBack(true);
        button->setProgress(0.0f);
    }
    play("hand_of_god");
    showPlusWhenEmpty(kHudGodHand, kGodHandCounter);
}

// Works as startGodHand does, with the enemy manager's frozen flag, but leaves the camera alone.
void cMissionScreen::startFreeze()
{
    if (m_enemyManager)
        m_enemyManager->m_frozen = true;
    auto* button = dynamic_cast<cPackButton*>(hud(kHudFreeze));
    if (button)
        button->setEnabled(false);
    m_freezeTimeLeft = m_freezeDuration;
    useSupply(kFreezeCounter, 1);
    if (cGameState* state = getGameState())
        state->save();
    if (button)
    {
        button->setShowBack(true);
        button->setProgress(0.0f);
    }
    play("freeze");
    showPlusWhenEmpty(kHudFreeze, kFreezeCounter);
}

void cMissionScreen::resetAbilityButtons()
{
    // While the world still counts the repair's waves the button stays disabled; endRepair enables
    // it later.
    if (guiObject* repair = hud(kHudRepair); repair && m_world && !m_world->hasWaveCall())
        repair->setEnabled(true);
    // A time left of 0 ends the countdown at the battle's first step (the enemy manager's flags
    // go off there).
    for (auto [timeLeft, id] : {std::pair<float*, int>{&m_godHandTimeLeft, kHudGodHand}, std::pair<float*, int>{&m_freezeTimeLeft, kHudFreeze}})
    {
        // Only an exact 0 is skipped, so an idle -1 becomes 0 as well. The next countdown step,
        // say 0.016, makes it -0.016, which clears the enemy manager's flag, restores the camera's
        // and sets -1 again.
        if (*timeLeft == 0.0f)
            continue;
        *timeLeft = 0.0f;
        if (auto* button = dynamic_cast<cPackButton*>(hud(id)))
        {
            button->setEnabled(true);
            button->setShowBack(false);
            button->setProgress(0.0f);
        }
    }
    // A strike cut short by the restart gives its button back as its end would have; the speed-up
    // it switched off stays off (a mission begins without it).
    m_strikeActive = false;
    m_strikeProgress = 0.0f;
    m_speedUpBeforeStrike = false;
    if (guiObject* strike = hud(kHudSecurityStrike))
        strike->setEnabled(true);
}

// Derives everything from the world's wave call and the two times left, so these must be read from
// the checkpoint before it is called.
void cMissionScreen::resumeAbilityButtons()
{
    const bool repairing = m_world && m_world->hasWaveCall();
    if (m_towersManager)
        m_towersManager->setAutoRepair(repairing);
    if (auto* repair = dynamic_cast<cPackButton*>(hud(kHudRepair)))
    {
        repair->setEnabled(!repairing);
        repair->setShowEffects(repairing);
        // No plus while the repair runs; endRepair brings it back if the stock is empty.
        if (repairing)
            repair->setShowPlus(false);
    }
    struct sTimer
    {
        float timeLeft;
        float duration;
        int id;
        bool godHand;
    };
    for (const sTimer& timer : {sTimer{m_godHandTimeLeft, m_godHandDuration, kHudGodHand, true},
                                sTimer{m_freezeTimeLeft, m_freezeDuration, kHudFreeze, false}})
    {
        // Both idle values, -1 and 0, count as not running.
        const bool running = timer.timeLeft > 0.0f;
        if (m_enemyManager)
            (timer.godHand ? m_enemyManager->m_godHandArmed : m_enemyManager->m_frozen) = running;
        if (timer.godHand && m_panZoom)
            m_panZoom->setLastFlag(!running);
        // A power that was not running at the checkpoint is idle again, whatever the battle
        // before the resume had started (the resurrection resumes in the same screen).
        if (auto* button = dynamic_cast<cPackButton*>(hud(timer.id)))
        {
            button->setEnabled(!running);
            button->setShowBack(running);
            // The elapsed share: 4 seconds left of 10 gives 0.6. The check on the duration keeps
            // out a division by zero.
            button->setProgress(running && timer.duration > 0.0f ? (timer.duration - timer.timeLeft) / timer.duration : 0.0f);
        }
    }
}

void cMissionScreen::updateAbilityCountdowns(float dt)
{
    const cGameState* state = getGameState();
    if (!state || state->isPaused() || m_state == kMenuOpen)
        return;
    // Scaled by game speed, so at speed 2 a frame of 0.016 s takes 0.032 s off the power.
    const float step = static_cast<float>(getGameSpeed()) * dt;
    struct sCountdown
    {
        // A reference, so the subtraction and the final -1 reach the screen's own member although
        // the loop copies the struct.
        float& timeLeft;
        float duration;
        int id;
        int counter;
        bool godHand;
    };
    for (sCountdown countdown : {sCountdown{m_godHandTimeLeft, m_godHandDuration, kHudGodHand, kGodHandCounter, true},
                                 sCountdown{m_freezeTimeLeft, m_freezeDuration, kHudFreeze, kFreezeCounter, false}})
    {
        // Negative means idle. A 0 must pass, because resetAbilityButtons leaves it for this
        // method to finish.
        if (countdown.timeLeft < 0.0f)
            continue;
        countdown.timeLeft -= step;
        auto* button = dynamic_cast<cPackButton*>(hud(countdown.id));
        // The last step can go slightly over 1: with -0.02 left of 10 it gives 1.002, and the end
        // of the countdown below puts the bar back to 0 in the same call.
        if (button && countdown.duration > 0.0f)
            button->setProgress((countdown.duration - countdown.timeLeft) / countdown.duration);
        if (countdown.timeLeft > 0.0f)
            continue;
        // Over: idle again until the next use.
        countdown.timeLeft = -1.0f;
        if (button)
        {
            button->setEnabled(true);
            button->setShowBack(false);
            button->setProgress(0.0f);
        }
        // Each power undoes just what its start set, so ending the freeze leaves a running god
        // hand and its camera flag untouched.
        if (countdown.godHand)
        {
            if (m_enemyManager)
                m_enemyManager->m_godHandArmed = false;
            if (m_panZoom)
                m_panZoom->setLastFlag(true);
        }
        else if (m_enemyManager)
            m_enemyManager->m_frozen = false;
        showPlusWhenEmpty(countdown.id, countdown.counter);
    }
}
