// The tournament battle: a mission of the tournament world played from the tournament selector.
// Its wave templates are filled by the tournament wave generator as the mission reads them, and
// from the last wave on one derived wave more is always waiting, so the battle lasts until the
// base falls. The tracking person in the HUD follows the score (100 a cleared wave); when the base
// falls the score goes to the player's tournament and the over dialog shows it with the ranking.
// Its resume buys the mission back for stars; closing it returns to the tournament selector.
#include "game/mission/missionscreen.h"
#include "game/heldbalance.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/shellaccess.h"
#include "common/tournamentworld.h"
#include "common/xmldocuments.h"
#include "controls/notification.h"
#include "debug.h"
#include "game/mission/confirmations.h"
#include "game/missionmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towersbar.h"
#include "game/wave.h"
#include "game/world.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnavigation.h"
#include "tournament/tournamentnew.h"
#include "tournament/tournamentover.h"
#include "tournament/tournamentwavegenerator.h"
#include "tournament/trackingperson.h"

#include <algorithm>

namespace
{
    const char* const kLayoutFile = "game/game.xml";
    const char* const kTrackingElement = "tracking_person";
    // The points a cleared wave is worth.
    constexpr int kScorePerWave = 100;
    // The notice raised when the battle reaches the tournament's waves for the achievement.
    constexpr int kWavesAchievementNotice = 40;
    // The resume's price is in stars (currency 1 of the not-enough notice); its strikes are the
    // security-strike supply.
    constexpr int kCurrencyStars = 1;
    const char* const kStrikesCounter = "securitystrikes";
    // The result of a battle without a medal.
    constexpr int kNoMedal = 5;

    bool inTournament()
    {
        const cGameState* state = getGameState();
        return state && state->isTournamentBattle();
    }
}

bool cMissionScreen::isTournamentOverShown() const
{
    return m_tournamentOver && m_tournamentOver->isShown();
}

void cMissionScreen::onTournamentDialogCommand(int command)
{
    if (command != cTournamentNew::kTournamentButtonId || !dynamic_cast<cMissionScreen*>(getRunningMission()))
        return;
    Engine::debugLog("cMissionScreen: the new tournament's button leads to the tournaments");
    goToTournaments();
}

void cMissionScreen::markTournamentWorld()
{
    // A mission of the tournament world is a tournament battle however it was reached (a
    // checkpoint resumed from the main menu carries no flag).
    cGameState* state = getGameState();
    if (state && m_world && m_world->getWorldNumber() == kTournamentWorldNumber && !state->isTournamentBattle())
    {
        state->setTournamentBattle(true);
        Engine::debugLog("cMissionScreen: the tournament world's mission runs as a tournament battle");
    }
}

void cMissionScreen::attachTournamentWaves()
{
    if (!m_world)
        return;
    m_world->setWaveFiller([this](Engine::iXML* wave, int waveIndex) {
        if (!inTournament())
            return;
        if (!m_tournamentWaves)
            m_tournamentWaves = std::make_unique<cTournamentWaveGenerator>();
        m_tournamentWaves->fillWaveTemplate(wave, waveIndex);
    });
}

void cMissionScreen::startTournamentBattle()
{
    m_tournamentOver.reset();
    m_tournamentResumeAsked = false;
    m_tournamentScore = 0;
    m_trackingPerson.reset();
    if (!inTournament())
        return;
    Engine::iXML* layout = openDataXml(kLayoutFile);
    m_trackingPerson = std::make_unique<cTrackingPerson>(layout, kTrackingElement);
    releaseXml(layout);
    m_trackingPerson->start();
    Engine::debugLog("cMissionScreen: tournament battle on world number %d, mission %d", m_world ? m_world->getWorldNumber() : -1,
                     getGameState()->getCurrentMission());
}

void cMissionScreen::extendTournamentWaves(int waveIndex)
{
    cMissionManager* manager = m_world ? m_world->getMissionManager() : nullptr;
    if (!manager || manager->getWaves().empty() || waveIndex < 0)
        return;
    if (!m_tournamentWaves)
        m_tournamentWaves = std::make_unique<cTournamentWaveGenerator>();
    // From the last wave on, the wave after it is already waiting (derived from the last one).
    while (static_cast<int>(manager->getWaves().size()) <= waveIndex + 1)
        manager->appendWave(m_tournamentWaves->makeNextWave(*manager->getWaves().back(), 0));
}

void cMissionScreen::onTournamentWave(int waveIndex)
{
    if (!inTournament())
        return;
    m_tournamentScore = kScorePerWave * waveIndex;
    if (m_trackingPerson)
        m_trackingPerson->setScore(m_tournamentScore);
    const cTournamentEventManager* tournament = cTournamentEventManager::getInstance();
    if (tournament && waveIndex == tournament->m_wavesForAchievement)
        if (cNotification* notification = getNotification())
            notification->notifyKind(kWavesAchievementNotice);
}

void cMissionScreen::endTournamentBattle()
{
    cGameState* state = getGameState();
    const int waves = m_world ? m_world->getCurrentWaveIndex() : 0;
    m_tournamentScore = kScorePerWave * waves;
    if (m_trackingPerson)
        m_trackingPerson->setScore(m_tournamentScore);
    if (cTournamentEventManager* tournament = cTournamentEventManager::getInstance())
    {
        tournament->sendScore(m_tournamentScore);
        tournament->markTournamentPlayed();
    }
    else
        Engine::debugLog("(WW) cMissionScreen: no tournament: the score %d is not sent", m_tournamentScore);
    payTournamentCommanders();
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("game_over");
    m_state = kMissionOver;
    setHudChecked(kHudSpeedUp, false);
    if (state)
    {
        state->setSpeedUp(false);
        state->save();
    }
    m_tournamentOver = std::make_unique<cTournamentOver>();
    m_tournamentOver->setResult(m_tournamentScore, 0, waves, 0);
    m_tournamentOver->refreshRanking();
    m_tournamentOver->setResumeCallback(&cMissionScreen::onTournamentResume, this);
    m_tournamentOver->show(true);
    m_tournamentResumeAsked = false;
    Engine::debugLog("cMissionScreen: tournament battle over after %d waves, score %d", waves, m_tournamentScore);
}

void cMissionScreen::payTournamentCommanders()
{
    if (!m_towers)
        return;
    // The tournament pays by its own factor whatever the medal.
    m_towers->applyCommandersBattleExperience(kNoMedal);
    // The heroes go back to the slots the battle started with: those slots take the commanders'
    // new experience, which the next save of the deck keeps.
    cHeroSlots* heroes = m_towersBar ? m_towersBar->getHeroSlots() : nullptr;
    if (!heroes)
        return;
    std::vector<cCommander> paid;
    for (cTowerBase* tower : m_towers->getTowers())
        if (tower->hasCommander())
            paid.push_back(tower->getHeroProperties().m_commander);
    heroes->assignCommanders(paid);
}

void cMissionScreen::onTournamentResume(void* self)
{
    static_cast<cMissionScreen*>(self)->m_tournamentResumeAsked = true;
}

bool cMissionScreen::resumeTournament()
{
    cGameState* state = getGameState();
    if (!state || !m_tournamentOver)
        return false;
    const int price = m_tournamentOver->getPrice();
    const int stars = state->getStars();
    if (stars < price)
    {
        // The dialog stays: the notice tells how many stars are missing.
        if (m_confirmation)
            m_confirmation->openNotEnough(kCurrencyStars, price - stars, nullptr, nullptr);
        Engine::debugLog("cMissionScreen: the resume costs %d stars, the player has %d", price, stars);
        return false;
    }
    const int lives = m_tournamentOver->getLifes();
    const int strikes = m_tournamentOver->getSecurityStrike();
    state->setStars(heldBalance(int64_t{stars} - price));
    state->setInt(kStrikesCounter, std::max(0, state->getInt(kStrikesCounter, 0)) + strikes);
    m_tournamentOver->show(false);
    m_tournamentOver.reset();
    Engine::debugLog("cMissionScreen: tournament battle resumed for %d stars with %d lives and %d strikes", price, lives, strikes);
    // The wave in which the base fell starts again from its checkpoint, with the lives bought.
    restoreLives(lives);
    updateSupplyButtons();
    state->save();
    return true;
}

bool cMissionScreen::updateTournamentOver(float dt, int& code)
{
    if (!m_tournamentOver)
        return false;
    code = kCodeNone;
    if (!m_tournamentOver->processInput(dt))
        return true;
    if (m_tournamentResumeAsked)
    {
        m_tournamentResumeAsked = false;
        resumeTournament();
        return true;
    }
    // Closed: the tournament selector shows the new score.
    m_tournamentOver.reset();
    removeMissionSave();
    storeHeroSlots();
    if (cGameState* state = getGameState())
        state->save();
    code = kCodeSelection;
    return true;
}

void cMissionScreen::drawTournamentHud()
{
    if (m_trackingPerson && inTournament())
        m_trackingPerson->draw();
}

void cMissionScreen::drawTournamentOver()
{
    if (m_tournamentOver)
        m_tournamentOver->draw();
}

void cMissionScreen::destroyTournament()
{
    m_tournamentOver.reset();
    m_trackingPerson.reset();
    m_tournamentWaves.reset();
    m_tournamentResumeAsked = false;
}
