// The Halloween amenities and the battle's list of them.
#include "events/battle/amenities.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "game/game.h"
#include "game/missionmanager.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/wave.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

using halloween::battleTowers;
using halloween::childOf;

// ---- cAmenityBase ----

cAmenityBase::~cAmenityBase() = default;

// Sets only the flag and replays the appearing effects. The delay and the main show's clocks are
// left as they stand, so the countdown goes on from whatever load or earlier updates left in them.
void cAmenityBase::activate()
{
    m_active = true;
    halloween::restartEffects(m_shows.appearing);
}

// The element returned by m_shows.load is the one that carries the delay, which is why the shows
// are read first. m_appearDelay is both the setting and the running countdown, so no copy of the
// loaded value remains.
void cAmenityBase::load(Engine::iXML* element)
{
    Engine::iXML* appearing = m_shows.load(element);
    halloween::readFloat(appearing, "delay", m_appearDelay, 0.0f, halloween::kMostSeconds);
}

bool cAmenityBase::updateCommon(float dt)
{
    // A pause, an inactive amenity or a missing mission or sound manager stops everything at this
    // point: neither the sounds nor the delay advance, and the false return keeps the derived
    // update from moving its own clocks.
    if (!getRunningMission() || !getGameSoundManager() || m_paused || !m_active)
        return false;
    m_shows.sounds.update(dt);
    return m_shows.advanceAppearing(m_appearDelay, dt);
}

bool cAmenityBase::countDownMainShow(float dt)
{
    return m_shows.countDownMain(dt, "Halloween amenity");
}

void cAmenityBase::drawShows(halloween::eMainShowPlace mainShowPlace)
{
    // The same member that updateCommon passes on as the delay decides here whether anything is
    // visible, so drawing and updating agree on when the appearance begins.
    if (m_active && m_appearDelay <= 0.0f)
        m_shows.draw(mainShowPlace);
}

// ---- cAmenity1 ----

cAmenity1::cAmenity1(Engine::iXML* element)
{
    // A virtual call made during construction resolves to this class's own load, so a class
    // derived from this one would have to load its additions itself.
    load(element);
}

void cAmenity1::load(Engine::iXML* element)
{
    cAmenityBase::load(element);
    if (!element)
        return;
    // The flight is loaded together with m_shows.main because start and fly later move those same
    // effects.
    m_flight.load(element, m_shows.main);
    if (Engine::iXML* pulser = childOf(element, "money_pulser"))
        halloween::readFloat(pulser, "money_pulser_time", m_moneyPulserTime, 0.0f, halloween::kMostSeconds);
    // No pulse runs until the money arrives.
    m_moneyPulseElapsed = m_moneyPulserTime;
}

// Runs in two stages over several frames: the flight of the main show, then the money pulse.
// m_shows.main being non-empty marks the first stage, and m_moneyPulseElapsed being below
// m_moneyPulserTime marks the second.
void cAmenity1::update(float dt)
{
    cGameState* state = getGameState();
    cStatistic* statistic = getRunningMission() ? getStatistic() : nullptr;
    if (!state || !statistic || !updateCommon(dt))
        return;
    if (!m_shows.main.empty())
    {
        if (countDownMainShow(dt))
        {
            m_flight.start(m_shows.main);
            return;
        }
        if (!m_shows.mainStarted)
            return;
        if (m_shows.mainElapsed < m_shows.mainTime && m_shows.mainTime != 0.0f)
        {
            if (m_flight.fly(m_shows.main, m_shows.mainElapsed, m_shows.mainTime, dt))
            {
                // Zeroing the clock starts the pulse stage, and clearing the effects makes the
                // next frame skip the flight block, so the money is paid only once.
                m_moneyPulseElapsed = 0.0f;
                m_shows.main.clear();
                statistic->startMoneyPulse(true, m_moneyPulserTime, m_flight.period, m_flight.maxScale);
                // Taken once so that the money and the mission counter change by the same figure.
                const long long amount = m_flight.amount();
                // The sum is formed in 64 bits and capped before the cast. With 2147483600 in hand
                // and a gift of 100 the result is 2147483647 instead of an overflowed int.
                state->setGameMoney(static_cast<int>(std::min<long long>(state->getGameMoney() + amount, INT_MAX)));
                state->setMissionCounter(0, static_cast<int>(std::max<long long>(state->getMissionCounter(0) - amount, INT_MIN)));
            }
            return;
        }
    }
    if (m_moneyPulseElapsed < m_moneyPulserTime)
    {
        m_moneyPulseElapsed += dt;
        if (m_moneyPulseElapsed >= m_moneyPulserTime)
        {
            // Setting the clock back to its full time returns it to the idle state that load set
            // up, so this ending does not run again.
            m_moneyPulseElapsed = m_moneyPulserTime;
            statistic->startMoneyPulse(false, 0.0f, 0, 0.0f);
            m_shows.appearing.clear();
            m_shows.main.clear();
            m_active = false;
        }
    }
}

void cAmenity1::draw()
{
    drawShows(halloween::eMainShowPlace::screen);
}

// ---- cAmenity2 ----

cAmenity2::cAmenity2(Engine::iXML* element)
{
    load(element);
}

void cAmenity2::load(Engine::iXML* element)
{
    cAmenityBase::load(element);
    cTowersManager* towers = battleTowers();
    if (!element || !towers)
        return;
    if (Engine::iXML* pulser = childOf(element, "money_pulser"))
        halloween::readFloat(pulser, "money_pulser_time", m_autoRepairTime, 0.0f, halloween::kMostSeconds);
    // Equal clocks mean that no repair period is running; update starts one by setting the elapsed
    // time to 0.
    m_autoRepairElapsed = m_autoRepairTime;
    if (Engine::iXML* main = childOf(element, "main_ember"))
        for (const Engine::cVector2& position : towers->getRepairTargetPositions())
            halloween::appendEffects(m_shows.main, main, position);
}

bool cAmenity2::isApplicable() const
{
    cTowersManager* towers = battleTowers();
    // Asks for the same positions that load turns into main effects. An empty list would leave
    // m_shows.main empty, and update reaches the restoration only through that show.
    return towers && !towers->getRepairTargetPositions().empty();
}

void cAmenity2::update(float dt)
{
    cTowersManager* towers = battleTowers();
    if (!towers || !updateCommon(dt))
        return;
    if (!m_shows.main.empty())
    {
        if (countDownMainShow(dt))
        {
            halloween::restartEffects(m_shows.main);
            return;
        }
        if (!m_shows.mainStarted)
            return;
        if (m_shows.mainElapsed < m_shows.mainTime)
        {
            // The cap keeps the clock from passing its end: at 1.95 of 2.0 seconds, a step of 0.1
            // gives exactly 2.0 and the restoration follows in this frame.
            m_shows.mainElapsed = std::min(m_shows.mainElapsed + dt, m_shows.mainTime);
            if (m_shows.mainElapsed >= m_shows.mainTime)
            {
                m_autoRepairElapsed = 0.0f;
                // With the effects gone, later frames skip the show and count the repair period,
                // whose first step is the next frame because of the return below.
                m_shows.main.clear();
                towers->restoreDestroyedTowers();
                towers->setAutoRepair(true);
            }
            return;
        }
    }
    if (m_autoRepairElapsed < m_autoRepairTime)
    {
        m_autoRepairElapsed += dt;
        if (m_autoRepairElapsed >= m_autoRepairTime)
        {
            m_autoRepairElapsed = m_autoRepairTime;
            // Ends what setAutoRepair(true) began. This is reached only by counting the period
            // out, so the amenity must keep being updated until then.
            towers->setAutoRepair(false);
            m_shows.appearing.clear();
            m_shows.main.clear();
            m_active = false;
        }
    }
}

void cAmenity2::draw()
{
    // The wrecks' show stands on the battlefield.
    drawShows(halloween::eMainShowPlace::battlefield);
}

// ---- cAmenity3 ----

cAmenity3::cAmenity3(Engine::iXML* element)
{
    // The lambdas capture nothing and receive the amenity as an argument, so what is installed
    // holds no pointer to this object. The object itself is made known by setAmenity in update.
    installAmenityCalls([](cAmenity3* amenity) { amenity->drawMainEffects(); },
        [](cAmenity3* amenity, int index) { amenity->onTowerDestroyed(index); });
    load(element);
}

cAmenity3::~cAmenity3()
{
    // The towers manager may still hold a pointer to this amenity, which would dangle once the
    // object is gone.
    releaseTowers();
}

void cAmenity3::load(Engine::iXML* element)
{
    cAmenityBase::load(element);
    cTowersManager* towers = battleTowers();
    if (!element || !towers)
        return;
    halloween::readFloat(element, "health_factor_coef", m_healthFactorCoef, 0.0f, halloween::kMostScale);
    halloween::readFloat(element, "speed_factor_coef", m_speedFactorCoef, 0.0f, halloween::kMostScale);
    if (Engine::iXML* main = childOf(element, "main_ember"))
        for (const Engine::cVector2& position : towers->getAllTowerPositions())
            halloween::appendEffects(m_shows.main, main, position);
}

void cAmenity3::releaseTowers()
{
    cTowersManager* towers = battleTowers();
    // The comparison protects another amenity that has registered since; only this one's own
    // reference is cleared.
    if (towers && towers->getAmenity() == this)
        towers->setAmenity(nullptr);
}

void cAmenity3::update(float dt)
{
    cTowersManager* towers = battleTowers();
    // Without towers there is no effect to show, but the wave paid for is weakened all the same.
    if (!towers || !updateCommon(dt))
        return;
    // Unlike in the other two kinds, this countdown does not depend on main effects being present.
    // It reports its end once, so the factors are applied to the wave a single time.
    if (countDownMainShow(dt))
    {
        if (cMissionManager* missions = getMissionManager())
            if (cWave* wave = missions->getCurrentWave())
                wave->scaleUnits(m_healthFactorCoef, m_speedFactorCoef);
        towers->setAmenity(this);
        halloween::restartEffects(m_shows.main);
        return;
    }
    // A show with a time of 0 returns here on every frame and so has no end of its own; it lasts
    // until deactivate is called or the last tower effect is removed.
    if (!m_shows.mainStarted || m_shows.mainElapsed >= m_shows.mainTime)
        return;
    m_shows.mainElapsed = std::min(m_shows.mainElapsed + dt, m_shows.mainTime);
    if (m_shows.mainElapsed >= m_shows.mainTime && m_shows.mainTime != 0.0f)
    {
        m_shows.main.clear();
        towers->setAmenity(nullptr);
        m_shows.appearing.clear();
        m_active = false;
    }
}

void cAmenity3::deactivate()
{
    if (!battleTowers())
        return;
    releaseTowers();
    m_active = false;
}

void cAmenity3::draw()
{
    // The towers' show is drawn by the towers manager (drawMainEffects).
    drawShows(halloween::eMainShowPlace::none);
}

void cAmenity3::onTowerDestroyed(int index)
{
    halloween::removeEffectAt(m_shows.main, index);
    if (m_shows.main.empty())
        m_active = false;
}

void cAmenity3::drawMainEffects()
{
    // Tests only that the show has started, because the call comes from the towers manager and not
    // through drawShows.
    if (m_shows.mainStarted)
        halloween::drawEffects(m_shows.main);
}

// ---- the battle's list ----

cAmenityBase* createAmenity(sAmenityList& list, Engine::iXML* element, const std::string& name)
{
    // Names and types pair up by position, so the two lists must keep the same order: "a01" is the
    // second name and makes a cAmenity2.
    return halloween::appendKind<cAmenityBase, cAmenity1, cAmenity2, cAmenity3>(list.items, element, name, {"a00", "a01", "a02"});
}

void destroyAmenities(sAmenityList& list)
{
    halloween::destroyAll(list.items);
}

void deactivateAmenities(sAmenityList& list)
{
    // Only cAmenity3 overrides deactivate; the other two kinds inherit the empty one and run on to
    // their own end.
    halloween::deactivateAll(list.items);
}

bool isAnyAmenityActive(const sAmenityList& list)
{
    return halloween::isAnyActive(list.items);
}

void drawAmenities(sAmenityList& list)
{
    halloween::drawAll(list.items);
}

void updateAmenities(sAmenityList& list, float dt)
{
    halloween::updateAll(list.items, dt);
}
