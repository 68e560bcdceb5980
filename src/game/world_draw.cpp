// The battlefield's frame: the tower places drawn per placement level, the first tutorial's glow
// rule, the ambient sound, the base's hits and the game-over tint.
#include "game/world.h"

#include "common/appsettings.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/statechange.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "effects/emitters/explodingmanager.h"
#include "game/box.h"
#include "game/game.h"
#include "game/missionmanager.h"
#include "game/roadlayer.h"
#include "game/towers/towersmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "mathutil.h"
#include "motion/path.h"
#include "signals.h"

namespace
{
    // The antitank hint (a tank is in the battle), whose second step makes the tower places glow.
    const int kAntitankHint = 1;
    // The ground pass draws the resting frames 3 and 4 for the values 1 and 2.
    const int kRestingFrameShift = 2;
    const int kExtraPlaceFrame = 5;
}

void cWorld::drawCells(bool groundPass)
{
    if (groundPass)
    {
        if (m_missionManager)
            m_missionManager->draw();
        for (const auto& bridge : m_bridges)
            bridge->render();
    }
    if (!m_cellSkin)
        return;
    for (uint8_t value = 0; value <= 2; ++value)
    {
        if (value == 2 && m_glow)
            m_glow->beginRender();
        drawCellPass(value, groundPass);
        if (value == 2 && m_glow)
            m_glow->endRender();
    }
    if (groundPass || m_placementLevel <= 0)
        return;
    m_cellSkin->setFrame(kExtraPlaceFrame);
    if (m_placementLevel != 1)
        return;
    const float half = static_cast<float>(m_cellSize / 2);
    for (const Engine::cVector2& place : m_extraTowerPlaces)
        if (isPlaceFree(place))
            m_cellSkin->renderTransformed(place.x - half, place.y - half, 0.0f, m_cellScale, m_cellScale);
}

void cWorld::drawCellPass(uint8_t value, bool groundPass)
{
    // The overlay pass shows places only while a tower is being placed.
    if (!groundPass && m_placementLevel <= 0)
        return;
    // The ground pass at rest shows the places, not the ground around them.
    if (groundPass && m_placementLevel <= 0 && value == 0)
        return;
    const int frame = m_placementLevel <= 0 ? value + kRestingFrameShift : (value < m_placementLevel ? 0 : value);
    const float half = static_cast<float>(m_cellSize / 2);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            const size_t at = static_cast<size_t>(column + row * m_columns);
            if (at >= m_mask.size() || m_mask[at] != value)
                continue;
            const float x = static_cast<float>(column * m_cellSize) + m_gridOrigin.x;
            const float y = static_cast<float>(row * m_cellSize) + m_gridOrigin.y;
            if (m_placementLevel > 0)
            {
                // Occupied places stay on the ground; free ones come up over it.
                const bool free = isPlaceFree(Engine::cVector2(x + half, y + half));
                if (free == groundPass)
                    continue;
            }
            m_cellSkin->setFrame(frame);
            m_cellSkin->renderTransformed(x, y, 0.0f, m_cellScale, m_cellScale);
        }
}

bool cWorld::isPlaceFree(const Engine::cVector2& point) const
{
    // Outside a battle no tower stands anywhere.
    const cTowersManager* towers = getTowersManager();
    return !towers || isTowerPlaceFree(this, towers->getTowers(), point, nullptr);
}

bool cWorld::update(float dt)
{
    updateTutorialGlow();
    const bool waveFinished = m_missionManager ? m_missionManager->update(dt) : false;
    playAmbientSound();
    return waveFinished;
}

void cWorld::updateGlow(float dt)
{
    if (m_glow)
        m_glow->update(dt);
}

void cWorld::updateTutorialGlow()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials || !getRunningMission() || !m_glow)
        return;
    cTutorial* tutorial = tutorials->getTutorial(kAntitankHint);
    if (tutorial && !tutorial->isFinished())
    {
        if (tutorial->getStep() == 1 && tutorial->getStepTime() > 15.0f)
        {
            tutorial->setStep(2);
            m_glow->update(0.75f);
            // Paused as the pause button pauses (checked, its title shown), so one press of it
            // resumes; the glowing antitank slot comes into view.
            getRunningMission()->setPaused(true);
            getRunningMission()->forwardTowerPane();
        }
        else if (tutorial->getStep() == 2 && tutorial->getStepTime() > 30.0f)
            tutorial->setStep(3);
    }
    else
        tutorial = nullptr;
    m_glow->setEnabled(tutorial && tutorial->getStep() == 2);
}

void cWorld::playAmbientSound()
{
    if (m_addSound.empty())
        return;
    cGameSoundManager* sounds = getGameSoundManager();
    if (!sounds)
        return;
    std::string name = m_addSound;
    const int holiday = getBattleHolidayKind(m_worldIndex);
    if (holiday != 0)
    {
        const std::string holidayName = m_addSound + "_" + std::to_string(holiday);
        if (sounds->hasSound(holidayName))
            name = holidayName;
    }
    if (Engine::randomFloat(0.0f, 1.0f) < getAppSettings().worldAdditionalSoundProbability)
        sounds->play(name);
}

void cWorld::onBaseHit(const cPath* path)
{
    cExplodingManager* effects = getExplodingManager();
    cGameState* state = getGameState();
    const int lives = state ? state->getLives() : 0;
    if (lives > 0)
    {
        const Engine::cVector2 position = getBaseHitPosition(path);
        if (effects)
            effects->explode("box_hit", &position, false);
        // A mission without lives would divide by zero: its base stays whole.
        if (m_missionManager)
            m_missionManager->getBox()->setLevel(m_lives > 0 ? static_cast<float>(lives) / static_cast<float>(m_lives) : 1.0f);
        getGameStateChangeSignal().emit();
        return;
    }
    if (effects)
        for (const Engine::cVector2& position : m_boxExplodingPositions)
            effects->explode("box_exploding", &position, false);
}

void cWorld::setGameOverTint(bool tinted)
{
    const uint32_t colour = tinted ? m_gameOverTint : 0xFFFFFFFFu;
    if (m_background)
        m_background->setColor(colour);
    m_roads->setColor(colour);
    if (m_missionManager)
        m_missionManager->setColor(colour);
}
