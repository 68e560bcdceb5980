// The mission of a loaded world: its decorative objects, its background effects and the base
// box, and the mission's one saved value (the box level). The world creates one per mission.
#pragma once

#include "common/serializable.h"
#include "game/wave.h"
#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cBackground;
class cBox;
class cSmartWaveGenerator;
class gfxAnimation2;

class cMissionManager : public iSerializable
{
public:
    // One placed object: which animation of the list, and where.
    struct sObject
    {
        int animationId = 0;
        Engine::cVector2 position;
    };

    cMissionManager();
    ~cMissionManager() override;

    cMissionManager(const cMissionManager&) = delete;
    cMissionManager& operator=(const cMissionManager&) = delete;

    // The box level as one 32-bit float.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override;
    // load that answers whether the record was whole: a box level that is not a number from 0
    // to 1 changes nothing and fails.
    bool loadRecord(Engine::iFile* file);

    // Forgets the objects and their animations.
    void clear();
    // The node's "objectslist" animations (placed with the offset, playing) and "objects"
    // records, then the base box with the explosion positions.
    void loadObjects(Engine::iXML* node, const Engine::cVector2& offset, const std::vector<Engine::cVector2>& explodingPositions);
    // The background effects of the node, placed with the offset.
    void loadBackground(Engine::iXML* node, const Engine::cVector2& offset);
    // Advances the box, the background and the object animations; true once the current wave
    // has finished (never while the manager holds no waves).
    bool update(float dt);

    // ---- waves ----
    // The mission's waves in order, resolved and prepared; the first becomes current.
    void setWaves(std::vector<std::unique_ptr<cWave>> waves);
    void clearWaves();
    // Adds a wave after the last one (prepared when it becomes current).
    void appendWave(std::unique_ptr<cWave> wave);
    const std::vector<std::unique_ptr<cWave>>& getWaves() const { return m_waves; }
    cSmartWaveGenerator& getWaveGenerator() { return *m_waveGenerator; }
    // Makes the wave current (outside a tournament the index wraps around the waves), prepares
    // it and restarts the wave clock; false without waves.
    bool startWave(unsigned index);
    // Advances the wave clock (slowed while the enemies are frozen) and spawns what is due;
    // true once the current wave has finished. Nothing past the last wave.
    bool updateWave(float dt);
    // The current wave, or null past the last one.
    cWave* getCurrentWave() const;
    unsigned getCurrentWaveIndex() const { return m_currentWave; }
    float getWaveClock() const { return m_waveClock; }
    int getWaveResult() const { return m_waveResult; }
    void collectUpcomingSpawns(tUpcomingSpawns& table, float now) const;
    // Whether the current wave, or the one after it, holds units of the kind.
    bool waveHasUnitKind(int kind) const;
    bool nextWaveHasUnitKind(int kind) const;
    void scaleWaveUnits(float factorHealth, float factorSpeedMove);
    void scaleWaveUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour);
    // The background effects, the objects, then the base box.
    void draw();
    // Tints the objects in use, the ruins and the box.
    void setColor(uint32_t argb);

    cBox* getBox() const { return m_box.get(); }
    cBackground* getBackground() const { return m_background.get(); }
    const std::vector<std::unique_ptr<gfxAnimation2>>& getObjectAnimations() const { return m_objectAnimations; }
    const std::vector<sObject>& getObjects() const { return m_objects; }

private:
    std::unique_ptr<cSmartWaveGenerator> m_waveGenerator;
    unsigned m_currentWave = 0;
    float m_waveClock = 0.0f;
    int m_waveResult = 0;
    std::vector<std::unique_ptr<cWave>> m_waves;
    // The record's animation (its id wraps around the list), or null without any.
    gfxAnimation2* animationOf(const sObject& object) const;

    std::vector<std::unique_ptr<gfxAnimation2>> m_objectAnimations;
    std::vector<sObject> m_objects;
    std::unique_ptr<cBox> m_box;
    std::unique_ptr<cBackground> m_background;
};
