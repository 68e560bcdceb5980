// The Halloween nasties and the battle's list of them.
#include "events/battle/nasties.h"

#include "common/analytics.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "convert.h"
#include "dxcolor.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/missionmanager.h"
#include "game/statistic.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/wave.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

using halloween::battleTowers;
using halloween::childOf;

namespace
{
    // Plays timed penalty shows over a battle: one takes money, one switches towers off, one
    // strengthens and recolours the current wave. Each kind's constructor loads its timings, and
    // each update first asks updateSounds, so a paused or inactive nasty stands still. When the
    // delay before the action has run out, the game state is changed once; a closing clock can
    // then drop m_active. cNasty2 and cNasty3 go through these steps in sequence, while cNasty1
    // runs its timelines side by side. The functions at the end hand the battle's whole list to
    // shared helpers.
    constexpr unsigned kMostTowers = 1000;
    constexpr float kMostShake = 1000.0f;

    sShakeParameters shakeOf(const float values[5])
    {
        // The array order is fixed: amplitude, decay, frequency, start, end. cNasty2 fills m_shake
        // by the same indices, so the two must change together.
        sShakeParameters shake;
        shake.m_amplitude = values[0];
        shake.m_decay = values[1];
        shake.m_frequency = values[2];
        shake.m_startTime = values[3];
        shake.m_endTime = values[4];
        return shake;
    }
}

// ---- cNastyBase ----

cNastyBase::~cNastyBase() = default;

void cNastyBase::load(Engine::iXML* element)
{
    Engine::iXML* appearing = m_shows.load(element);
    halloween::readFloat(appearing, "appearing_delay", m_appearingDelay, 0.0f, halloween::kMostSeconds);
    halloween::readFloat(appearing, "appearing_time", m_appearingTime, 0.0f, halloween::kMostSeconds);
}

void cNastyBase::stopMainEffects()
{
    // Only the show ends here. Towers that a cNasty2 has disabled stay disabled until its
    // deactivate passes a count of 0.
    m_shows.main.clear();
    m_active = false;
}

bool cNastyBase::updateSounds(float dt)
{
    // The three updates return on false, so their delays and clocks freeze too, also when there is
    // no sound manager.
    if (!getGameSoundManager() || m_paused || !m_active)
        return false;
    m_shows.sounds.update(dt);
    return true;
}

bool cNastyBase::updateAppearing(float dt)
{
    return m_shows.advanceAppearing(m_appearingDelay, dt);
}

bool cNastyBase::countDownMainShow(float dt)
{
    return m_shows.countDownMain(dt, "Halloween nasty");
}

void cNastyBase::drawShows(halloween::eMainShowPlace mainShowPlace)
{
    if (m_active && m_appearingDelay <= 0.0f)
        m_shows.draw(mainShowPlace);
}

// ---- cNasty1 ----

cNasty1::cNasty1(Engine::iXML* element)
{
    // During construction the virtual call resolves to this class's own load, which calls the base
    // one itself.
    load(element);
}

void cNasty1::load(Engine::iXML* element)
{
    cNastyBase::load(element);
    if (!element)
        return;
    m_flight.load(element, m_shows.main);
    if (Engine::iXML* pulser = childOf(element, "money_pulser"))
    {
        halloween::readFloat(pulser, "pulser_effect_delay", m_pulserEffectDelay, 0.0f, halloween::kMostSeconds);
        halloween::readFloat(pulser, "pulser_effect_time", m_pulserEffectTime, 0.0f, halloween::kMostSeconds);
    }
}

bool cNasty1::isApplicable() const
{
    const cGameState* state = getGameState();
    return state && state->getGameMoney() != 0;
}

void cNasty1::steal(cStatistic& statistic, cGameState& state)
{
    statistic.startMoneyPulse(true, m_pulserEffectTime, m_flight.period, m_flight.maxScale);
    const long long amount = m_flight.amount();
    const long long held = std::max(state.getGameMoney(), 0);
    // With an amount of 500 and 300 held, 300 is taken and 0 is left.
    const long long taken = std::min(amount, held);
    state.setGameMoney(static_cast<int>(held - taken));
    // Only what was there to take is counted and reported.
    trackSpendGameMoney(static_cast<int>(taken), "haloween_nasty");
    // The sum is made in long long, so a counter near INT_MAX stops at the limit instead of
    // overflowing.
    state.setMissionCounter(0, static_cast<int>(std::min<long long>(state.getMissionCounter(0) + taken, INT_MAX)));
}

void cNasty1::update(float dt)
{
    cGameState* state = getGameState();
    cStatistic* statistic = getRunningMission() ? getStatistic() : nullptr;
    if (!state || !statistic || !updateSounds(dt))
        return;
    // The lifetime of the whole show.
    if (m_appearingDelay > 0.0f)
    {
        // The show's lifetime starts counting only on the update after the one that uses up this
        // delay, because of the else below.
        m_appearingDelay -= dt;
        if (m_appearingDelay <= 0.0f)
            halloween::restartEffects(m_shows.appearing);
    }
    else if (m_appearingElapsed < m_appearingTime)
    {
        m_appearingElapsed += dt;
        if (m_appearingElapsed >= m_appearingTime)
        {
            m_shows.appearing.clear();
            m_shows.main.clear();
            // The end of the lifetime also stops a pulse that is still running. The return skips
            // the theft, whose delay counts from the first running update: with appearing_delay 1,
            // appearing_time 3 and pulser_effect_delay 5, the nasty goes inactive after about 4
            // seconds and takes nothing.
            statistic->startMoneyPulse(false, 0.0f, 0, 0.0f);
            m_active = false;
            return;
        }
    }
    // The flight.
    if (countDownMainShow(dt))
        m_flight.start(m_shows.main);
    else if (m_shows.mainStarted && !m_shows.main.empty() && m_shows.mainElapsed < m_shows.mainTime && m_shows.mainTime != 0.0f)
    {
        if (m_flight.fly(m_shows.main, m_shows.mainElapsed, m_shows.mainTime, dt))
            m_shows.main.clear();
    }
    // The theft.
    if (!m_stolen)
    {
        if (m_pulserEffectDelay > 0.0f)
            m_pulserEffectDelay -= dt;
        // Tested in the same frame as the subtraction, so a delay of 0 steals on the first running
        // update. With 0.02 left and frames of 0.016 it happens on the second.
        if (m_pulserEffectDelay <= 0.0f)
        {
            // Set so that later updates take the pulse branch and the money is taken only once.
            m_stolen = true;
            steal(*statistic, *state);
        }
    }
    else if (m_pulserElapsed < m_pulserEffectTime)
    {
        m_pulserElapsed += dt;
        if (m_pulserElapsed >= m_pulserEffectTime)
            statistic->startMoneyPulse(false, 0.0f, 0, 0.0f);
    }
}

void cNasty1::draw()
{
    drawShows(halloween::eMainShowPlace::screen);
}

// ---- cNasty2 ----

cNasty2::cNasty2(Engine::iXML* element)
{
    // Installed before load, which hands this nasty to the towers manager, so that the manager's
    // reports can already reach onTowerDestroyed.
    installNastyCalls([](cNasty2* nasty, int index) { nasty->onTowerDestroyed(index); });
    load(element);
}

cNasty2::~cNasty2()
{
    releaseTowers();
}

void cNasty2::releaseTowers()
{
    // The manager is cleared only while it still points here; otherwise a nasty registered later
    // would be cut off. The destructor needs this call so that the manager does not keep a pointer
    // to a deleted object.
    cTowersManager* towers = battleTowers();
    if (towers && towers->getNasty() == this)
        towers->setNasty(nullptr);
}

void cNasty2::load(Engine::iXML* element)
{
    cNastyBase::load(element);
    cTowersManager* towers = battleTowers();
    if (!element || !towers)
        return;
    towers->setNasty(this);
    // Towers disabled: never more than a battle holds.
    halloween::readUnsigned(element, "towers_count", m_towersCount, 0, kMostTowers);
    if (Engine::iXML* main = childOf(element, "main_ember"))
    {
        const std::vector<Engine::cVector2> positions = towers->getTowerPositions();
        // One set of effects per tower, never past the list: towers_count 5 with 3 towers gives 3.
        // They are appended in the order of the positions, and onTowerDestroyed later removes by
        // index.
        const size_t used = std::min<size_t>(m_towersCount, positions.size());
        for (size_t i = 0; i < used; ++i)
            halloween::appendEffects(m_shows.main, main, positions[i]);
    }
    if (Engine::iXML* shake = childOf(element, "damped_sin_effect"))
    {
        // A damped sine: its amplitude, its damping per second and its angular speed.
        halloween::readFloat(shake, "initial_amplitude", m_shake[0], -kMostShake, kMostShake);
        halloween::readFloat(shake, "attenuation_constant", m_shake[1], 0.0f, kMostShake);
        halloween::readFloat(shake, "omega", m_shake[2], -kMostShake, kMostShake);
        // The swing covers the whole main show: with a main time of 8 it runs from 0 to 8. The
        // base load has to run before this, as it reads that time.
        m_shake[3] = 0.0f;
        m_shake[4] = m_shows.mainTime;
    }
}

bool cNasty2::isApplicable() const
{
    cTowersManager* towers = battleTowers();
    return towers && !towers->getTowerPositions().empty();
}

void cNasty2::update(float dt)
{
    cTowersManager* towers = battleTowers();
    // The main countdown waits for the appearing delay here, unlike in cNasty1. Once the last
    // tower's effect is gone nothing runs any more, so no towers get disabled afterwards.
    if (!towers || !updateSounds(dt) || !updateAppearing(dt) || m_shows.main.empty())
        return;
    if (countDownMainShow(dt))
    {
        halloween::restartEffects(m_shows.main);
        towers->setTowersDisabled(static_cast<int>(std::min<unsigned>(m_towersCount, INT_MAX)), shakeOf(m_shake));
        return;
    }
    if (!m_shows.mainStarted)
        return;
    m_shows.mainElapsed = std::min(m_shows.mainElapsed + dt, m_shows.mainTime);
    // A main time of 0 means no end by the clock: the nasty then lasts until it is stopped from
    // outside or loses its last effect. Running out ends the show but does not enable the towers.
    if (m_shows.mainElapsed >= m_shows.mainTime && m_shows.mainTime != 0.0f)
    {
        m_shows.main.clear();
        m_shows.appearing.clear();
        m_active = false;
    }
}

void cNasty2::deactivate()
{
    cTowersManager* towers = battleTowers();
    if (!towers)
        return;
    // A count of 0 with an all-zero shake enables the towers again. The other two kinds keep the
    // empty base deactivate.
    const float none[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    towers->setTowersDisabled(0, shakeOf(none));
    releaseTowers();
    m_shows.main.clear();
    m_active = false;
}

void cNasty2::onTowerDestroyed(int index)
{
    halloween::removeEffectAt(m_shows.main, index);
    if (m_shows.main.empty())
        m_active = false;
}

void cNasty2::draw()
{
    // The towers' show stands on the battlefield.
    drawShows(halloween::eMainShowPlace::battlefield);
}

// ---- cNasty3 ----

cNasty3::cNasty3(Engine::iXML* element)
{
    load(element);
}

void cNasty3::load(Engine::iXML* element)
{
    cNastyBase::load(element);
    if (!element)
        return;
    halloween::readFloat(element, "health_factor_coef", m_healthFactorCoef, 0.0f, halloween::kMostScale);
    halloween::readFloat(element, "speed_factor_coef", m_speedFactorCoef, 0.0f, halloween::kMostScale);
    // Starts from the current colour, opaque white by default, which stays when the attribute
    // cannot be read as a colour.
    DXColor colour(m_colour);
    if (wstringToColor(colour, element->getAttribute("color")))
        m_colour = colour.toArgb();
}

void cNasty3::update(float dt)
{
    if (!getRunningMission() || !battleTowers() || !updateSounds(dt) || !updateAppearing(dt))
        return;
    if (countDownMainShow(dt))
    {
        // Wave and enemies are looked up separately, so the enemies on the field are recoloured
        // even when there is no current wave.
        if (cMissionManager* missions = getMissionManager())
            if (cWave* wave = missions->getCurrentWave())
                wave->scaleUnitsAndColour(m_healthFactorCoef, m_speedFactorCoef, m_colour);
        if (cEnemyManager* enemies = getEnemyManager())
            enemies->setColorAll(m_colour);
        return;
    }
    // The main show's clock runs only once its delay is over.
    if (!m_shows.mainStarted)
        return;
    m_shows.mainElapsed = std::min(m_shows.mainElapsed + dt, m_shows.mainTime);
    // Unlike in cNasty2, a main time of 0 ends the nasty on the update after its start. The
    // changes to the wave are not undone here.
    if (m_shows.mainElapsed >= m_shows.mainTime)
    {
        m_shows.appearing.clear();
        m_shows.main.clear();
        m_active = false;
    }
}

void cNasty3::draw()
{
    drawShows(halloween::eMainShowPlace::none);
}

// ---- the battle's list ----

cNastyBase* createNasty(sNastyList& list, Engine::iXML* element, const std::string& name)
{
    // The names pair with the classes by position, "n00" with cNasty1 and so on, so a new kind
    // must go into both lists at the same place.
    return halloween::appendKind<cNastyBase, cNasty1, cNasty2, cNasty3>(list.items, element, name, {"n00", "n01", "n02"});
}

void destroyNasties(sNastyList& list)
{
    halloween::destroyAll(list.items);
}

void deactivateNasties(sNastyList& list)
{
    halloween::deactivateAll(list.items);
}

bool isAnyNastyActive(const sNastyList& list)
{
    return halloween::isAnyActive(list.items);
}

void drawNasties(sNastyList& list)
{
    halloween::drawAll(list.items);
}

void updateNasties(sNastyList& list, float dt)
{
    halloween::updateAll(list.items, dt);
}
