// The Halloween nasties and the battle's list of them.
#include "events/nasties.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "convert.h"
#include "debug.h"
#include "dxcolor.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/gamesoundmanager.h"
#include "game/missionmanager.h"
#include "game/statistic.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/wave.h"
#include "gfx/gfxrenderer.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

namespace
{
    // Folds the two ways a child can be absent, a null node or a failed lookup, into one null
    // result, so that callers can test and bind it in a single if.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // The running mission is checked first, so the towers manager is not even asked for outside a
    // battle. Callers treat null as "no battle" and leave the towers alone.
    cTowersManager* battleTowers()
    {
        return getRunningMission() ? getTowersManager() : nullptr;
    }

    // The array order is fixed: amplitude, decay, frequency, start time, end time. cNasty2::load
    // fills its array by the same indices, so both must change together.
    sShakeParameters shakeOf(const float values[5])
    {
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

// Reads what the kinds share. The derived loads call this first and then read their own
// attributes; cNasty2 also relies on m_mainEffectTime being set here. The main effects are not
// made here, because each kind places them differently or has none.
void cNastyBase::load(Engine::iXML* element)
{
    if (!element)
        return;
    m_sounds.load(element);
    if (Engine::iXML* appearing = childOf(element, "appearing_ember"))
    {
        // The appearing show is placed around the screen centre because it is drawn in screen
        // space, not on the battlefield.
        halloween::appendEffects(m_appearingEffects, appearing, halloween::screenCentre());
        halloween::readFloat(appearing, "appearing_delay", m_appearingDelay);
        halloween::readFloat(appearing, "appearing_time", m_appearingTime);
    }
    if (Engine::iXML* main = childOf(element, "main_ember"))
    {
        halloween::readFloat(main, "main_effect_delay", m_mainEffectDelay);
        halloween::readFloat(main, "main_effect_time", m_mainEffectTime);
    }
}

// Clearing m_active also closes the gate in updateSounds, so the following updates do nothing
// while it stays false.
void cNastyBase::stopMainEffects()
{
    m_mainEffects.clear();
    m_active = false;
}

// This is the gate of every kind's update as well as its sound step: false means paused, inactive
// or without a sound manager, and the callers then leave the whole frame out, so no countdown
// moves during a pause.
bool cNastyBase::updateSounds(float dt)
{
    if (!getGameSoundManager() || m_paused || !m_active)
        return false;
    m_sounds.update(dt);
    return true;
}

bool cNastyBase::updateAppearing(float dt)
{
    // The frame that uses up the delay still answers false, so the effects first move one frame
    // later. With a delay of 0.1 and frames of 0.2, the first call leaves -0.1 and returns false;
    // the second updates the effects.
    if (m_appearingDelay > 0.0f)
    {
        m_appearingDelay -= dt;
        return false;
    }
    halloween::updateEffects(m_appearingEffects, dt);
    return true;
}

// Answers true exactly once, on the frame the delay runs out, so callers can hang their one-time
// start on it. With a delay of 0.5 and frames of 0.2 the delay goes 0.3, 0.1, -0.1, and the third
// call returns true. A delay of 0 starts the show on the first call.
bool cNastyBase::countDownMainShow(float dt)
{
    if (m_mainStarted)
        return false;
    if (m_mainEffectDelay > 0.0f)
        m_mainEffectDelay -= dt;
    if (m_mainEffectDelay > 0.0f)
        return false;
    m_mainStarted = true;
    Engine::debugLog("Halloween nasty: its main show starts");
    return true;
}

void cNastyBase::drawScreenPass(bool withMainShow)
{
    // Must stay a named local: its destructor puts the battle's zoom and offset back when the
    // function ends, after both draws.
    halloween::cScreenSpace screen;
    halloween::drawEffects(m_appearingEffects);
    if (withMainShow && m_mainStarted)
        halloween::drawEffects(m_mainEffects);
}

// ---- cNasty1 ----

cNasty1::cNasty1(Engine::iXML* element)
{
    load(element);
}

// The flying effects start at their bare template positions, without an offset; update later moves
// them towards the aim.
void cNasty1::load(Engine::iXML* element)
{
    cNastyBase::load(element);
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
    {
        halloween::readFloat(pulser, "pulser_effect_delay", m_pulserEffectDelay);
        halloween::readFloat(pulser, "pulser_effect_time", m_pulserEffectTime);
    }
}

// With no money held there is nothing to steal, so this kind does not apply.
bool cNasty1::isApplicable() const
{
    const cGameState* state = getGameState();
    return state && state->getGameMoney() != 0;
}

// Takes a random amount but no more than the player holds, so the money cannot go below zero. If
// 500 is drawn and 320 is held, 320 is taken and 0 remains. The sums use long long to keep the
// unsigned draw and the counter's addition from overflowing an int.
void cNasty1::steal(cStatistic& statistic, cGameState& state)
{
    statistic.startMoneyPulse(true, m_pulserEffectTime, m_period, m_maxScale);
    const long long amount = halloween::drawAmount(m_lowBound, m_highBound, m_ratio);
    // A negative balance counts as nothing held, which also keeps the taken amount from being
    // negative.
    const long long held = std::max(state.getGameMoney(), 0);
    const long long taken = std::min(amount, held);
    state.setGameMoney(static_cast<int>(held - taken));
    // Only what was there to take is counted and reported.
    trackSpendGameMoney(static_cast<int>(taken), "haloween_nasty");
    // The counter stops at INT_MAX instead of wrapping round.
    state.setMissionCounter(0, static_cast<int>(std::min<long long>(state.getMissionCounter(0) + taken, INT_MAX)));
}

// Runs three timelines side by side, each with its own delay and elapsed time: the lifetime of the
// show, the flight of the main effects and the theft with its money pulse. Unlike the other kinds,
// the flight does not wait for the appearing delay.
void cNasty1::update(float dt)
{
    cGameState* state = getGameState();
    cStatistic* statistic = getRunningMission() ? getStatistic() : nullptr;
    // updateSounds stands last in the condition so that the sounds do not advance on a frame that
    // the missing state or statistic would drop anyway.
    if (!state || !statistic || !updateSounds(dt))
        return;
    // The lifetime of the whole show.
    if (m_appearingDelay > 0.0f)
    {
        m_appearingDelay -= dt;
        if (m_appearingDelay <= 0.0f)
            halloween::restartEffects(m_appearingEffects);
    }
    else if (m_appearingElapsed < m_appearingTime)
    {
        m_appearingElapsed += dt;
        if (m_appearingElapsed >= m_appearingTime)
        {
            // The end of the lifetime ends everything: effects, pulse and activity. The return
            // comes before the flight and the theft, so neither can start on this frame.
            m_appearingEffects.clear();
            m_mainEffects.clear();
            statistic->startMoneyPulse(false, 0.0f, 0, 0.0f);
            m_active = false;
            return;
        }
    }
    // The flight.
    if (countDownMainShow(dt))
    {
        // The starts are recorded once, before the first move. placeOnArc works from these fixed
        // points; reading the current positions each frame would add the movement up.
        m_startPositions = halloween::effectPositions(m_mainEffects);
        halloween::restartEffects(m_mainEffects);
    }
    else if (m_mainStarted && !m_mainEffects.empty() && m_mainEffectElapsed < m_mainEffectTime && m_mainEffectTime != 0.0f)
    {
        // The elapsed time is capped so that t ends at exactly 1, where the arc term vanishes and
        // the effects sit on their aim offset. Halfway, 1 second of 2, t is 0.5: half the distance
        // plus the full arc.
        m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
        halloween::placeOnArc(m_mainEffects, m_startPositions, m_mainEffectAim, m_mainEffectMaxArc,
                              m_mainEffectElapsed / m_mainEffectTime);
        halloween::updateEffects(m_mainEffects, dt);
        if (m_mainEffectElapsed >= m_mainEffectTime)
            m_mainEffects.clear();
    }
    // The theft.
    if (!m_stolen)
    {
        if (m_pulserEffectDelay > 0.0f)
            m_pulserEffectDelay -= dt;
        if (m_pulserEffectDelay <= 0.0f)
        {
            // Set before the theft so that it happens once; from the next frame on the other
            // branch times the pulse and switches it off.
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
    if (gfxRenderer::findInstance() && canDraw())
        drawScreenPass(true);
}

// ---- cNasty2 ----

cNasty2::cNasty2(Engine::iXML* element)
{
    load(element);
}

// Unregisters from the towers manager, which would otherwise keep a pointer to a destroyed nasty.
cNasty2::~cNasty2()
{
    releaseTowers();
}

void cNasty2::releaseTowers()
{
    cTowersManager* towers = battleTowers();
    // Only its own registration is removed; another nasty registered since then stays in place.
    if (towers && towers->getNasty() == this)
        towers->setNasty(nullptr);
}

// Outside a battle only the shared part is read, as the rest needs the towers. Loading also
// registers this object with the towers manager, which releaseTowers undoes.
void cNasty2::load(Engine::iXML* element)
{
    cNastyBase::load(element);
    cTowersManager* towers = battleTowers();
    if (!element || !towers)
        return;
    towers->setNasty(this);
    halloween::readUnsigned(element, "towers_count", m_towersCount);
    if (Engine::iXML* main = childOf(element, "main_ember"))
    {
        const std::vector<Engine::cVector2> positions = towers->getTowerPositions();
        // No more towers are used than stand: a count of 5 with 3 towers gives effects at 3
        // positions.
        const size_t used = std::min<size_t>(m_towersCount, positions.size());
        for (size_t i = 0; i < used; ++i)
            halloween::appendEffects(m_mainEffects, main, positions[i]);
    }
    if (Engine::iXML* shake = childOf(element, "damped_sin_effect"))
    {
        halloween::readFloat(shake, "initial_amplitude", m_shake[0]);
        halloween::readFloat(shake, "attenuation_constant", m_shake[1]);
        halloween::readFloat(shake, "omega", m_shake[2]);
        m_shake[3] = 0.0f;
        // The shake lasts as long as the main show; the base load above has already read that
        // time.
        m_shake[4] = m_mainEffectTime;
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
    // The order matters: sounds run during the appearing delay, while the main countdown waits
    // until it is over. Without main effects there is no show to time.
    if (!towers || !updateSounds(dt) || !updateAppearing(dt) || m_mainEffects.empty())
        return;
    if (countDownMainShow(dt))
    {
        halloween::restartEffects(m_mainEffects);
        towers->setTowersDisabled(static_cast<int>(std::min<unsigned>(m_towersCount, INT_MAX)), shakeOf(m_shake));
        return;
    }
    if (!m_mainStarted)
        return;
    m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
    // A main time of 0 does not end the show here; it then lasts until it is deactivated or its
    // effects are gone.
    if (m_mainEffectElapsed >= m_mainEffectTime && m_mainEffectTime != 0.0f)
    {
        m_mainEffects.clear();
        m_appearingEffects.clear();
        m_active = false;
    }
}

// Ends the hold on the towers early by passing a count of 0 and a zero shake, then unregisters so
// that the manager no longer refers to this object.
void cNasty2::deactivate()
{
    cTowersManager* towers = battleTowers();
    if (!towers)
        return;
    const float none[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    towers->setTowersDisabled(0, shakeOf(none));
    releaseTowers();
    m_mainEffects.clear();
    m_active = false;
}

void cNasty2::onTowerDestroyed(int index)
{
    // The negative test must come first, since the cast would turn -1 into a huge index. An index
    // outside the list removes nothing.
    if (index >= 0 && static_cast<size_t>(index) < m_mainEffects.size())
        m_mainEffects.erase(m_mainEffects.begin() + index);
    if (m_mainEffects.empty())
        m_active = false;
}

void cNasty2::draw()
{
    if (!gfxRenderer::findInstance() || !canDraw())
        return;
    // The main show is left out of the screen pass because its effects stand at tower positions;
    // they are drawn after the pass, once the battle's zoom and offset are back.
    drawScreenPass(false);
    // The towers' show stands on the battlefield.
    if (m_mainStarted)
        halloween::drawEffects(m_mainEffects);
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
    halloween::readFloat(element, "health_factor_coef", m_healthFactorCoef);
    halloween::readFloat(element, "speed_factor_coef", m_speedFactorCoef);
    // Parsing starts from the current colour and is stored only on success, so a missing or
    // unreadable attribute keeps the default.
    DXColor colour(m_colour);
    if (wstringToColor(colour, element->getAttribute("color")))
        m_colour = colour.toArgb();
}

void cNasty3::update(float dt)
{
    if (!getRunningMission() || !battleTowers() || !updateSounds(dt) || !updateAppearing(dt))
        return;
    // The one-time strike: the current wave gets the health and speed factors and the colour,
    // while the enemy manager gets the colour alone. Either step is skipped if its object is
    // absent.
    if (countDownMainShow(dt))
    {
        if (cMissionManager* missions = getMissionManager())
            if (cWave* wave = missions->getCurrentWave())
                wave->scaleUnitsAndColour(m_healthFactorCoef, m_speedFactorCoef, m_colour);
        if (cEnemyManager* enemies = getEnemyManager())
            enemies->setColorAll(m_colour);
        return;
    }
    m_mainEffectElapsed = std::min(m_mainEffectElapsed + dt, m_mainEffectTime);
    if (m_mainEffectElapsed >= m_mainEffectTime)
    {
        m_appearingEffects.clear();
        m_mainEffects.clear();
        m_active = false;
    }
}

void cNasty3::draw()
{
    if (gfxRenderer::findInstance() && canDraw())
        drawScreenPass(false);
}

// ---- the battle's list ----

cNastyBase* createNasty(sNastyList& list, Engine::iXML* element, const std::string& name)
{
    Engine::iXML* child = nullptr;
    if (!element || name.empty() || !element->getChild(name, child) || !child)
        return nullptr;
    std::unique_ptr<cNastyBase> nasty;
    if (name == "n00")
        nasty = std::make_unique<cNasty1>(child);
    else if (name == "n01")
        nasty = std::make_unique<cNasty2>(child);
    else if (name == "n02")
        nasty = std::make_unique<cNasty3>(child);
    if (!nasty)
        return nullptr;
    list.items.push_back(std::move(nasty));
    // The list owns the nasty. The pointer survives growth of the list, which moves only the
    // unique pointers, but not destroyNasties.
    return list.items.back().get();
}

void destroyNasties(sNastyList& list)
{
    // Every nasty is paused before the first one is destroyed.
    for (auto& nasty : list.items)
        nasty->pause();
    list.items.clear();
    list.items.shrink_to_fit();
}

void deactivateNasties(sNastyList& list)
{
    for (auto& nasty : list.items)
        nasty->deactivate();
}

bool isAnyNastyActive(const sNastyList& list)
{
    // An empty list counts as not active.
    return std::any_of(list.items.begin(), list.items.end(), [](const auto& nasty) { return nasty->isActive(); });
}

void drawNasties(sNastyList& list)
{
    for (auto& nasty : list.items)
        nasty->draw();
}

void updateNasties(sNastyList& list, float dt)
{
    for (auto& nasty : list.items)
        nasty->update(dt);
}
