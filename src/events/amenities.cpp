// The Halloween amenities and the battle's list of them.
#include "events/amenities.h"

#include "common/gamestate.h"
#include "debug.h"
#include "game/game.h"
#include "game/gamesoundmanager.h"
#include "game/missionmanager.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/wave.h"
#include "gfx/gfxrenderer.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

namespace
{
    // Runs the three Halloween amenities of a battle and the list that owns them. Each amenity
    // reads its numbers and effects from XML when it is built and, while active, passes through an
    // appearing delay, a main-show delay and the main show. The game effect comes at different
    // points: cAmenity1 pays money and cAmenity2 restores towers when the show ends, while
    // cAmenity3 weakens the current wave when it starts. The base class holds the shared timers
    // and the derived updates advance them. A finished amenity turns inactive but stays in the
    // list until destroyAmenities.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // Null both without a running mission and without a towers manager, so callers test one
    // pointer for either case.
    cTowersManager* battleTowers()
    {
        return getRunningMission() ? getTowersManager() : nullptr;
    }
}

// ---- cAmenityBase ----

cAmenityBase::~cAmenityBase() = default;

void cAmenityBase::activate()
{
    // The delays and the main show's state are left as they are, so activating a finished amenity
    // again does not replay its main show.
    m_active = true;
    halloween::restartEffects(m_appearingEffects);
}

void cAmenityBase::load(Engine::iXML* element)
{
    if (!element)
        return;
    m_sounds.load(element);
    if (Engine::iXML* appearing = childOf(element, "appearing_ember"))
    {
        halloween::appendEffects(m_appearingEffects, appearing, halloween::screenCentre());
        halloween::readFloat(appearing, "delay", m_appearDelay);
    }
    if (Engine::iXML* main = childOf(element, "main_ember"))
    {
        halloween::readFloat(main, "main_effect_delay", m_mainEffectDelay);
        halloween::readFloat(main, "main_effect_time", m_mainEffectTime);
    }
}

// The gate of the derived updates: they go on only when it returns true. Sounds are updated before
// the delay is checked, so they already run while the amenity waits to appear.
bool cAmenityBase::updateCommon(float dt)
{
    if (!getRunningMission() || !getGameSoundManager() || m_paused || !m_active)
        return false;
    m_sounds.update(dt);
    // With a delay of 0.5 and a dt of 0.2, three calls leave 0.3, 0.1 and -0.1 and return false;
    // the fourth is the first to return true.
    if (m_appearDelay > 0.0f)
    {
        m_appearDelay -= dt;
        return false;
    }
    halloween::updateEffects(m_appearingEffects, dt);
    return true;
}

// Returns true in one call only, the one that starts the show, so callers put their one-time work
// behind it. A delay of 0.5 with a dt of 0.2 starts on the third call, a delay of 0 on the first.
bool cAmenityBase::countDownMainShow(float dt)
{
    if (m_mainStarted)
        return false;
    if (m_mainEffectDelay > 0.0f)
        m_mainEffectDelay -= dt;
    if (m_mainEffectDelay > 0.0f)
        return false;
    m_mainStarted = true;
    Engine::debugLog("Halloween amenity: its main show starts");
    return true;
}

void cAmenityBase::drawScreenPass(bool withMainShow)
{
    // A named local, so it lives through both draws below and is gone when the function returns.
    halloween::cScreenSpace screen;
    halloween::drawEffects(m_appearingEffects);
    if (withMainShow && m_mainStarted)
        halloween::drawEffects(m_mainEffects);
}

// ---- cAmenity1 ----

cAmenity1::cAmenity1(Engine::iXML* element)
{
    load(element);
}

void cAmenity1::load(Engine::iXML* element)
{
    cAmenityBase::load(element);
    if (!element)
        return;
    halloween::readUnsigned(element, "low_bound", m_lowBound);
    halloween::readUnsigned(element, "high_bound", m_highBound);
    halloween::readUnsigned(element, "ratio", m_ratio);
    if (Engine::iXML* main = childOf(element, "main_ember"))
    {
        halloween::appendEffects(m_mainEffects, main, Engine::cVector2());
        halloween::readPair(main, "main_effect_aim", m_mainEffectAim);
        halloween::readPair(main, "main_effect_max_arc", m_mainEffectMaxArc);
        halloween::readFloat(main, "max_scale", m_maxScale);
        halloween::readUnsigned(main, "period", m_period);
    }
    if (Engine::iXML* pulser = childOf(element, "money_pulser"))
        halloween::readFloat(pulser, "money_pulser_time", m_moneyPulserTime);
    // No pulse runs until the money arrives.
    m_moneyPulseElapsed = m_moneyPulserTime;
}

void cAmenity1::update(float dt)
{
    cGameState* state = getGameState();
    cStatistic* statistic = getRunningMission() ? getStatistic() : nullptr;
    // The state and the statistic are tested before updateCommon, so no timer advances in a frame
    // that could not pay the money.
    if (!state || !statistic || !updateCommon(dt))
        return;
    if (!m_mainEffects.empty())
    {
        if (countDownMainShow(dt))
        {
            // Must be taken before the arc moves the effects: each later frame works out their
            // places from these starts and the elapsed fraction, not from the previous frame.
            m_startPositions = halloween::effectPositions(m_mainEffects);
            halloween::restartEffects(m_mainEffects);
            return;
        }
        if (!m_mainStarted)
            return;
        // The test for a zero time also guards the division below.
        if (m_mainEffectElapsed < m_mainEffectTime && m_mainEffectTime != 0.0f)
        {
            // Capped so that the last step lands on the end: 1.9 + 0.2 of 2.0 gives 2.0, a
            // fraction of exactly 1.
            m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
            halloween::placeOnArc(m_mainEffects, m_startPositions, m_mainEffectAim, m_mainEffectMaxArc,
                                  m_mainEffectElapsed / m_mainEffectTime);
            halloween::updateEffects(m_mainEffects, dt);
            if (m_mainEffectElapsed >= m_mainEffectTime)
            {
                // Opens the pulse phase below, which load() left closed by setting the elapsed
                // time to the full time. Clearing the effects next makes later updates skip the
                // show, so the amount is paid once.
                m_moneyPulseElapsed = 0.0f;
                m_mainEffects.clear();
                statistic->startMoneyPulse(true, m_moneyPulserTime, m_period, m_maxScale);
                const long long amount = halloween::drawAmount(m_lowBound, m_highBound, m_ratio);
                // The sum is made in long long and capped before the cast: 2147483600 plus 100 is
                // stored as 2147483647 instead of overflowing.
                state->setGameMoney(static_cast<int>(std::min<long long>(state->getGameMoney() + amount, INT_MAX)));
                // The same amount comes off mission counter 0, with INT_MIN as the floor: a
                // counter of 0 and an amount of 500 give -500.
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
            // The pulse is over: the statistic's pulse is stopped and the amenity turns inactive,
            // which makes updateCommon refuse further updates.
            m_moneyPulseElapsed = m_moneyPulserTime;
            statistic->startMoneyPulse(false, 0.0f, 0, 0.0f);
            m_appearingEffects.clear();
            m_mainEffects.clear();
            m_active = false;
        }
    }
}

void cAmenity1::draw()
{
    if (gfxRenderer::findInstance() && canDraw())
        drawScreenPass(true);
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
    // The base part is loaded before this check, so without a battle the amenity still has its
    // sounds and appearing effects.
    if (!element || !towers)
        return;
    // The length of the auto-repair comes from the same "money_pulser" element that gives
    // cAmenity1 its pulse time.
    if (Engine::iXML* pulser = childOf(element, "money_pulser"))
        halloween::readFloat(pulser, "money_pulser_time", m_autoRepairTime);
    m_autoRepairElapsed = m_autoRepairTime;
    // The positions are read once, at load; a repair target that appears later gets no effect of
    // its own.
    if (Engine::iXML* main = childOf(element, "main_ember"))
        for (const Engine::cVector2& position : towers->getRepairTargetPositions())
            halloween::appendEffects(m_mainEffects, main, position);
}

bool cAmenity2::isApplicable() const
{
    cTowersManager* towers = battleTowers();
    // Needs a battle with at least one repair target.
    return towers && !towers->getRepairTargetPositions().empty();
}

void cAmenity2::update(float dt)
{
    cTowersManager* towers = battleTowers();
    if (!towers || !updateCommon(dt))
        return;
    if (!m_mainEffects.empty())
    {
        if (countDownMainShow(dt))
        {
            halloween::restartEffects(m_mainEffects);
            return;
        }
        if (!m_mainStarted)
            return;
        if (m_mainEffectElapsed < m_mainEffectTime)
        {
            m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
            if (m_mainEffectElapsed >= m_mainEffectTime)
            {
                // The show's end starts the second phase: destroyed towers are restored at once,
                // then auto-repair stays on until m_autoRepairTime has passed. Clearing the
                // effects keeps this step from running twice.
                m_autoRepairElapsed = 0.0f;
                m_mainEffects.clear();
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
            // Auto-repair must be switched off before the amenity turns inactive, because later
            // updates stop at updateCommon and would not get here.
            towers->setAutoRepair(false);
            m_appearingEffects.clear();
            m_mainEffects.clear();
            m_active = false;
        }
    }
}

void cAmenity2::draw()
{
    if (!gfxRenderer::findInstance() || !canDraw())
        return;
    drawScreenPass(false);
    // The wrecks' show stands on the battlefield.
    if (m_mainStarted)
        halloween::drawEffects(m_mainEffects);
}

// ---- cAmenity3 ----

cAmenity3::cAmenity3(Engine::iXML* element)
{
    load(element);
}

cAmenity3::~cAmenity3()
{
    // The towers manager is given this object's address when the show starts, so it has to be
    // taken back before the object goes.
    releaseTowers();
}

void cAmenity3::load(Engine::iXML* element)
{
    cAmenityBase::load(element);
    cTowersManager* towers = battleTowers();
    if (!element || !towers)
        return;
    halloween::readFloat(element, "health_factor_coef", m_healthFactorCoef);
    halloween::readFloat(element, "speed_factor_coef", m_speedFactorCoef);
    if (Engine::iXML* main = childOf(element, "main_ember"))
        for (const Engine::cVector2& position : towers->getAllTowerPositions())
            halloween::appendEffects(m_mainEffects, main, position);
}

void cAmenity3::releaseTowers()
{
    cTowersManager* towers = battleTowers();
    // Clears the manager's pointer only when it is this amenity, so another one set since then is
    // left in place.
    if (towers && towers->getAmenity() == this)
        towers->setAmenity(nullptr);
}

void cAmenity3::update(float dt)
{
    cTowersManager* towers = battleTowers();
    // Without towers there is no effect to show, but the wave paid for is weakened all the same.
    if (!towers || !updateCommon(dt))
        return;
    if (countDownMainShow(dt))
    {
        // Runs once, on the frame the show starts, and scales the wave current at that moment.
        // With no wave the show still goes on.
        if (cMissionManager* missions = getMissionManager())
            if (cWave* wave = missions->getCurrentWave())
                wave->scaleUnits(m_healthFactorCoef, m_speedFactorCoef);
        towers->setAmenity(this);
        halloween::restartEffects(m_mainEffects);
        return;
    }
    // A main show time of 0 returns here on each later frame, so the timed end below is not
    // reached; the amenity then lasts until deactivate() or the loss of its last effect.
    if (!m_mainStarted || m_mainEffectElapsed >= m_mainEffectTime)
        return;
    m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
    if (m_mainEffectElapsed >= m_mainEffectTime && m_mainEffectTime != 0.0f)
    {
        m_mainEffects.clear();
        // The manager lets go of the amenity before it turns inactive, as no later update would
        // reach this line.
        towers->setAmenity(nullptr);
        m_appearingEffects.clear();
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
    // Passes false because the main effects are drawn separately, through drawMainEffects().
    if (gfxRenderer::findInstance() && canDraw())
        drawScreenPass(false);
}

void cAmenity3::onTowerDestroyed(int index)
{
    // An index out of range removes nothing. Removing one moves the later effects down: of four,
    // erasing 1 makes the old 2 the new 1, so the next index refers to the shortened list.
    if (index >= 0 && static_cast<size_t>(index) < m_mainEffects.size())
        m_mainEffects.erase(m_mainEffects.begin() + index);
    if (m_mainEffects.empty())
        m_active = false;
}

void cAmenity3::drawMainEffects()
{
    if (m_mainStarted)
        halloween::drawEffects(m_mainEffects);
}

// ---- the battle's list ----

cAmenityBase* createAmenity(sAmenityList& list, Engine::iXML* element, const std::string& name)
{
    // Returns null and leaves the list unchanged for an empty name, a missing child element or a
    // name not handled below.
    Engine::iXML* child = nullptr;
    if (!element || name.empty() || !element->getChild(name, child) || !child)
        return nullptr;
    std::unique_ptr<cAmenityBase> amenity;
    if (name == "a00")
        amenity = std::make_unique<cAmenity1>(child);
    else if (name == "a01")
        amenity = std::make_unique<cAmenity2>(child);
    else if (name == "a02")
        amenity = std::make_unique<cAmenity3>(child);
    if (!amenity)
        return nullptr;
    list.items.push_back(std::move(amenity));
    // The list owns the amenity and the caller only borrows the pointer. It stays valid as the
    // list grows, since only the owning pointers move, and ends with destroyAmenities.
    return list.items.back().get();
}

void destroyAmenities(sAmenityList& list)
{
    // All are paused before the first is deleted; clear() then runs the destructors, where
    // cAmenity3 takes itself off the towers manager.
    for (auto& amenity : list.items)
        amenity->pause();
    list.items.clear();
    list.items.shrink_to_fit();
}

void deactivateAmenities(sAmenityList& list)
{
    for (auto& amenity : list.items)
        amenity->deactivate();
}

bool isAnyAmenityActive(const sAmenityList& list)
{
    return std::any_of(list.items.begin(), list.items.end(), [](const auto& amenity) { return amenity->isActive(); });
}

void drawAmenities(sAmenityList& list)
{
    for (auto& amenity : list.items)
        amenity->draw();
}

void updateAmenities(sAmenityList& list, float dt)
{
    // Finished amenities are still called, but their updates stop at the active check in
    // updateCommon.
    for (auto& amenity : list.items)
        amenity->update(dt);
}
