// The end of a mission: the cleared wave that leads to the next wave or to victory, the fallen
// base that leads to defeat, the hero collection after a victory, the accounting of the result
// in the profile, and the mission-over dialog the player leaves the mission from.
#include "game/mission/missionscreen.h"
#include "game/heldbalance.h"

#include "game/aircraft/interceptorsmanager.h"
#include "game/baseupgrades/baseupgradesmanager.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/profilebackup.h"
#include "common/analytics.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "controls/notification.h"
#include "events/seasonalmanagers.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemymanager.h"
#include "common/gamesoundmanager.h"
#include "game/mission/collectherotowers.h"
#include "game/mission/confirmations.h"
#include "game/mission/missionover.h"
#include "game/mission/rateme.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towersbar.h"
#include "game/world.h"
#include "help/resurectlivesdlg.h"
#include "help/towerhints.h"
#include "textencoding.h"

#include <algorithm>
#include <cstdio>

namespace
{
    // Kinds of the battle's end: how the banner and the mission-over dialog are reached.
    constexpr int kEndDefeat = 6;
    constexpr int kEndVictory = 8;
    // The building hint and the first battle's hint.
    constexpr int kTutorialBuild = 1;
    constexpr int kTutorialFirstBattle = 0;
    // The world's achievements: for world number w, w + 1 counts its completed missions and w + 4
    // its three-medal ones; 61 is a number neither may take.
    constexpr int kCompletedAchievementBase = 1;
    constexpr int kThreeMedalsAchievementBase = 4;
    constexpr int kNoAchievement = 61;

    // The settled result's banner, question and dialog show over the field: no tower's panel
    // and range ring under them.
    void deselectTower(cTowersManager* towers)
    {
        if (towers && towers->getTowerInfo())
            towers->getTowerInfo()->select(nullptr);
    }

    void notifyKind(int kind)
    {
        if (cNotification* notification = getNotification())
            notification->notifyKind(kind);
    }
}

cMissionOver* getMissionOverDialog()
{
    auto* screen = dynamic_cast<cMissionScreen*>(getRunningMission());
    return screen ? screen->getMissionOverDialog(false) : nullptr;
}

cMissionOver* cMissionScreen::getMissionOverDialog(bool create)
{
    if (!m_missionOver && create)
    {
        m_missionOver = std::make_unique<cMissionOver>();
        m_missionOver->setLeftCallback([](void* self) { static_cast<cMissionScreen*>(self)->restartMission(); }, this);
        m_missionOver->setRightCallback([](void* self) { static_cast<cMissionScreen*>(self)->onNextMissionChosen(); }, this);
        m_missionOver->setMissionSelectorCallback(
            [](void* self) {
                auto* screen = static_cast<cMissionScreen*>(self);
                screen->storeHeroSlots();
                screen->m_result = kCodeSelection;
            },
            this);
    }
    return m_missionOver.get();
}

void cMissionScreen::removeMissionSave()
{
    deleteMissionSave();
    setPrizeBoxDropped(false);
}

void cMissionScreen::resetEndOfMission()
{
    if (m_collectBanner)
        m_collectBanner->cancel();
    if (m_missionOver && m_missionOver->isShown())
        m_missionOver->show(false);
    if (m_world)
        m_world->setGameOverTint(false);
    if (cGameState* state = getGameState())
        state->setHeroCollection(false);
    if (m_towersBar && m_towersBar->isHeroCollection())
        m_towersBar->setHeroCollection(false);
    m_missionResult = 0;
    m_starsAwarded = 0;
    m_starsBefore = 0;
    // A new battle may offer the resurrection again.
    m_resurrectionOffered = false;
    m_waitingForLives = false;
    if (cResurectLivesByVideoAdsDlg::s_instance)
        cResurectLivesByVideoAdsDlg::s_instance->close();
}

int cMissionScreen::readMissionState(int worldNumber, int mission) const
{
    const cGameState* state = getGameState();
    return state ? state->getInt(formatProfileKey2(kKeyMissionState, worldNumber, mission), 1) : 1;
}

void cMissionScreen::countWorldProgress(int& threeMedals, int& twoMedals, int& completed) const
{
    threeMedals = twoMedals = completed = 0;
    const cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    for (int mission = 0; mission < m_world->getMissionNodeCount(); ++mission)
    {
        const int value = state->getInt(formatProfileKey2(kKeyMissionState, m_world->getWorldNumber(), mission), 0);
        threeMedals += value == 4 ? 1 : 0;
        twoMedals += value == 3 ? 1 : 0;
        completed += value > 1 ? 1 : 0;
    }
}

void cMissionScreen::offerRating()
{
    int three = 0, two = 0, completed = 0;
    countWorldProgress(three, two, completed);
    if (cRateMe* rateMe = getRateMeDialog())
        rateMe->offer(three, two, completed);
}

void cMissionScreen::reportWorldAchievements()
{
    cNotification* notification = getNotification();
    if (!notification || !m_world || getWorldHolidayKind(m_world->getWorldIndex()) != 0)
        return;
    const int missions = m_world->getMissionNodeCount();
    if (missions <= 0)
        return;
    int three = 0, two = 0, completed = 0;
    countWorldProgress(three, two, completed);
    const int worldNumber = m_world->getWorldNumber();
    if (worldNumber + kCompletedAchievementBase != kNoAchievement)
        notification->setAchievementProgress(worldNumber + kCompletedAchievementBase, static_cast<float>(completed * 100 / missions));
    if (worldNumber + kThreeMedalsAchievementBase != kNoAchievement)
        notification->setAchievementProgress(worldNumber + kThreeMedalsAchievementBase, static_cast<float>(three * 100 / missions));
}

sMissionResult cMissionScreen::makeResult(int lives, int heldState) const
{
    sMissionResult result;
    result.lives = lives;
    if (m_world)
    {
        m_world->splitFinishMoney(result.medalStars, m_world->getFinishMoneySum() - m_starsBefore);
        cWorld::subtractFinishMoney(result.starsLeft, result.medalStars, m_starsAwarded);
        result.titleKey = Engine::wideToUtf8(m_world->getTitle());
    }
    result.totalAward = m_starsAwarded;
    result.medalState = heldState;
    const cGameState* state = getGameState();
    // A mission number outside the world (a damaged save) must not overflow.
    const int mission = state ? state->getCurrentMission() : 0;
    result.missionNumber = m_world && mission >= 0 && mission < m_world->getMissionNodeCount() ? mission + 1 : 0;
    return result;
}

sFinishMoney cMissionScreen::finishMoney() const
{
    sFinishMoney money;
    if (m_world)
    {
        money.entries[0] = m_world->getFinishMoneySum() - m_world->getFinishMoneyForLevel(3);
        money.entries[1] = m_world->getFinishMoneyForLevel(3) - m_world->getFinishMoneyForLevel(2);
        money.entries[2] = m_world->getFinishMoneyForLevel(2);
        money.entries[3] = m_world->getFinishMoney4();
        money.entries[4] = m_world->getFinishMoney5();
    }
    return money;
}

void cMissionScreen::onWaveCleared()
{
    if (!m_world)
        return;
    if (m_towers)
        m_towers->addKillToCommanders();
    if (startWave(m_world->getCurrentWaveIndex() + 1))
        return;
    winMission();
}

void cMissionScreen::winMission()
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    if (m_statisticPanel)
        m_statisticPanel->update(0.0f);
    if (cTutorialManager* tutorials = getTutorialManager())
    {
        if (cTutorial* building = tutorials->getTutorial(kTutorialBuild); building && building->getStep() != 0)
            building->setStep(0);
        if (tutorials->getTutorial(kTutorialFirstBattle))
        {
            tutorials->setDone(kTutorialFirstBattle, true);
            tutorials->removeTutorial(kTutorialFirstBattle);
        }
    }
    // A repair running over the last waves ends with the mission.
    endRepair();
    removeMissionSave();
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("mission_completed");

    const int lives = state->getLives();
    const int level = state->getMedalLevel(lives);
    if (level != 0)
    {
        if (level == 4 && m_towers && m_towers->isOnlyFirstKind())
            notifyKind(11);
        notifyKind(24);
    }
    const int worldNumber = m_world->getWorldNumber();
    const int mission = state->getCurrentMission();
    const int held = readMissionState(worldNumber, mission);
    state->adjustComplexityFactor(level == 4);
    m_starsBefore = state->getInt(formatProfileKey2(kKeyMissionStars, worldNumber, mission), 0);
    const sMissionAward award = decideVictoryAward(level, held, m_starsBefore, finishMoney());
    // The commanders are paid by the medal this battle won, not by the better one a replay keeps.
    if (m_towers)
        m_towers->applyCommandersBattleExperience(getResultOfMedalLevel(level));
    if (award.firstCompletion)
        state->addInt("finish_missions_count", 1);
    m_missionResult = award.result;
    m_starsAwarded = award.award;
    // A running season counts what a won mission brings, outside tournaments.
    if (!state->isTournamentBattle())
        tellSeasonsMissionWon(m_missionResult, held);

    sMissionResult result = makeResult(lives, held);
    result.socialMessage = level;
    trackPlayMission("victory");

    unlockNextMission();
    if (cMissionOver* dialog = getMissionOverDialog(true))
        dialog->setResult(result);
    payMissionAward();
    offerRating();
    reportWorldAchievements();
    endBattle(kEndVictory);
    state->save();
    Engine::debugLog("cMissionScreen: mission won, lives %d, result %d, stars %d", lives, m_missionResult, m_starsAwarded);
}

void cMissionScreen::settleDefeat()
{
    cGameState* state = getGameState();
    setHudChecked(kHudPause, false);
    pauseAndStopSpeedUp();
    m_deathPauseShown = false;
    if (m_towers && m_world)
        m_towers->removeTowersAt(m_world->getExtraTowerPlaces());
    const cExplodingManager* exploding = getExplodingManager();
    if (!state || !m_world || (exploding && !exploding->getExplosions().empty()))
        return;
    if (state->isTournamentBattle())
    {
        endTournamentBattle();
        return;
    }

    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("game_over");
    offerRating();
    const int worldNumber = m_world->getWorldNumber();
    const int mission = state->getCurrentMission();
    const int held = readMissionState(worldNumber, mission);
    m_starsBefore = state->getInt(formatProfileKey2(kKeyMissionStars, worldNumber, mission), 0);
    const sMissionAward award = decideDefeatAward(held, m_starsBefore, finishMoney());
    m_missionResult = award.result;
    m_starsAwarded = award.award;
    const sMissionResult result = makeResult(0, held);
    trackPlayMission("defeat");
    if (cMissionOver* dialog = getMissionOverDialog(true))
        dialog->setResult(result);
    payMissionAward();

    endBattle(kEndDefeat);
    removeMissionSave();
    Engine::debugLog("cMissionScreen: mission lost, result %d, stars %d", m_missionResult, m_starsAwarded);
}

void cMissionScreen::endBattle(int kind)
{
    m_state = kind == kEndDefeat ? kDefeat : kCollectingHeroes;
    setHudChecked(kHudSpeedUp, false);
    if (cGameState* state = getGameState())
        state->setSpeedUp(false);
    if (m_interceptors)
        m_interceptors->clear();
    if (m_bullets)
        m_bullets->clear();
    if (m_enemies)
        m_enemies->clear();
    if (m_constructions)
        m_constructions->clear();
    if (m_baseUpgrades)
        m_baseUpgrades->reset();
    // A tower still being dragged is not built any more (the collection has not begun: it goes).
    interruptBattle(false);
    deselectTower(m_towers.get());
    if (m_state == kCollectingHeroes)
    {
        // Without the bar's layout there is no done button to leave the collection by: the
        // mission goes straight on to its end.
        if (m_towersBar && m_towersBar->isLoaded())
            m_towersBar->setHeroCollection(true);
        if (m_towers)
            m_towers->refreshTowerConfigs();
    }
    if (m_collectBanner)
    {
        // The banner shows for a defeat; a victory goes straight to the collection.
        m_collectBanner->show(kind != kEndDefeat);
        m_collectBanner->setEndKind(kind);
    }
    if (m_world)
        m_world->setGameOverTint(kind == kEndDefeat);
}

void cMissionScreen::finishHeroCollection()
{
    cGameState* state = getGameState();
    if (!state || getRunningMission() != this || !m_towers)
        return;
    const int kind = m_collectBanner ? m_collectBanner->getEndKind() : kEndVictory;
    if (!m_towers->getTowers().empty())
    {
        removeMissionSave();
        if (!state->isTournamentBattle() && kind != kEndDefeat)
        {
            m_towers->returnCommanders();
            cCommandersStore& store = state->getCommandersStore();
            store.returnSoldCommanders();
            store.returnDestroyedCommanders();
            state->rebuildCommandersRoster();
            // The heroes left standing are not the deck's any more.
            if (m_towersBar)
                m_towersBar->loadHeroSlots();
            state->save();
        }
    }
    m_state = kind;
    deselectTower(m_towers.get());
    // The collection's done button marked the battle as over for the lives' purchase; now that it
    // has ended nothing is being resumed, and the next battle's first wave (a restart, the next
    // mission, one chosen from the map) writes its checkpoint.
    state->setResumedFromSave(false);
    if (m_collectBanner)
        m_collectBanner->cancel();
    if (kind != kEndDefeat && m_towersBar)
        m_towersBar->loadHeroSlots();
    if (cMissionOver* dialog = getMissionOverDialog(true))
        dialog->show(true);
    Engine::debugLog("cMissionScreen: the mission-over dialog shows");
    if (kind == kEndDefeat && m_towersBar)
        m_towersBar->storeHeroSlots(true);
    m_state = kMissionOver;
    state->save();
    unlockNextMission();
    if (m_statisticPanel)
        m_statisticPanel->setLivesVisible(false);
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->removeTutorial(3);
    runBackup(false);
}

void cMissionScreen::recordSettledResult()
{
    const bool underMenu = m_state == kMenuOpen;
    const int settled = underMenu ? m_stateUnderMenu : m_state;
    if (settled != kDefeat && settled != kCollectingHeroes && settled != kMissionOver)
        return;
    // Left during the defeat's banner (or the collection): the end its banner would have reached
    // (the deck stored, the backup), as if it had run out. The menu's closing still returns to it.
    if (settled != kMissionOver)
        finishHeroCollection();
    if (underMenu)
    {
        m_stateUnderMenu = m_state;
        m_state = kMenuOpen;
    }
    if (m_missionOver)
    {
        m_missionOver->recordResult();
        m_missionOver->show(false);
    }
}

void cMissionScreen::unlockNextMission()
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    const int current = state->getCurrentMission();
    if (current < 0 || current >= m_world->getMissionNodeCount())
        return;
    int mission = current + 1;
    int worldNumber = m_world->getWorldNumber();
    if (mission >= m_world->getMissionNodeCount())
    {
        const int nextIndex = m_world->getWorldIndex() + 1;
        if (nextIndex < 1 || nextIndex >= getWorldTableSize())
            return;
        worldNumber = getWorldNumber(nextIndex);
        if (state->getInt("unlocked_worlds", 1) <= worldNumber + 1)
            state->setInt("unlocked_worlds", worldNumber + 1);
        mission = 0;
    }
    const std::string key = formatProfileKey2(kKeyMissionState, worldNumber, mission);
    if (state->getInt(key.c_str(), 0) == 0)
    {
        state->setInt(key.c_str(), 1);
        Engine::debugLog("cMissionScreen: world %d mission %d opened", worldNumber, mission);
    }
}

void cMissionScreen::payMissionAward()
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    const int worldNumber = m_world->getWorldNumber();
    const int mission = state->getCurrentMission();
    state->setInt(formatProfileKey2(kKeyMissionStars, worldNumber, mission), m_starsBefore + m_starsAwarded);
    char worldStars[64];
    std::snprintf(worldStars, sizeof(worldStars), "world_%d_stars", worldNumber);
    state->addInt(worldStars, m_starsAwarded);
    state->setInt(formatProfileKey2(kKeyMissionState, worldNumber, mission), m_missionResult);
    state->setStars(heldBalance(int64_t{state->getStars()} + m_starsAwarded));
    state->save();
    trackReceiveStars(m_starsAwarded, makeIndexedName(mission, "mission_award"));
}

int cMissionScreen::updateEndOfMission(float dt)
{
    switch (m_state)
    {
    case kWaveCleared:
        onWaveCleared();
        break;
    case kDefeat:
        if (m_collectBanner)
            m_collectBanner->update(dt);
        if (!m_collectBanner || m_collectBanner->isFinished())
            finishHeroCollection();
        break;
    case kCollectingHeroes:
        updateHeroCollection(dt);
        break;
    case kMissionOver:
    {
        cMissionOver* dialog = getMissionOverDialog(true);
        if (!dialog->isLoaded())
        {
            // Without its layout the dialog cannot run: the result is recorded and the player
            // goes back to the map.
            dialog->recordResult();
            m_result = kCodeSelection;
        }
        else
            dialog->processInput(dt);
        // What its buttons asked (a leave from the in-game menu asked before it opened).
        return handOverResult();
    }
    default:
        break;
    }
    return -1;
}

void cMissionScreen::updateHeroCollection(float dt)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // While the bar holds a press or a drag (no hero floats yet) the camera keeps its bounds for
    // a new screen size, as in the battle.
    if (m_panZoom && m_towersBar && !m_towersBar->isReady() && !(m_towers && m_towers->isFloating()))
        m_panZoom->checkScreenSize(dt);
    if (m_collectBanner)
        m_collectBanner->update(dt);
    // Once the banner is gone the demonstration shows how a tower on the field goes into a hero
    // slot.
    if (!m_collectBanner || m_collectBanner->isFinished())
        requestTowersManagementHint();
    if (m_towersBar)
    {
        // A hero dragged out of its slot floats after the pointer and stands where it is
        // dropped, without payment.
        const int kind = m_towersBar->processInput(dt, nullptr);
        if (kind >= 0 && m_towers)
            m_towers->createFloatingTower(kind, cTowersManager::kFloatingFree, m_towersBar->getPressedShopNumber());
    }
    if (m_towers)
        m_towers->update(dt);
    if (m_constructions)
        m_constructions->update(dt);
    if (state->isHeroCollection() || (m_confirmation && m_confirmation->isOpen()))
        return;
    if (!m_towers || m_towers->getTowers().empty())
    {
        runBackup(false);
        finishHeroCollection();
        return;
    }
    // A hero picked up in the collection leaves the panel on it.
    deselectTower(m_towers.get());
    m_confirmation->open("game/confirmation_hero.xml", [this] { finishHeroCollection(); },
                         [this] {
                             endBattle(m_collectBanner ? m_collectBanner->getEndKind() : kEndVictory);
                             if (m_collectBanner)
                                 m_collectBanner->cancel();
                         });
}
