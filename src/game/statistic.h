// The battle's panel of money, lives and wave number with its two buy buttons, read from
// "game/statistic.xml"; and the part of the mission state that the mission save file keeps for
// money, lives and the two battle-money totals.
#pragma once

#include "common/serializable.h"

#include <memory>

class guiManager;
class cGameMoneyHealthsInfo;
class cHealthsInfo;
class cWaveInfo;

class cStatistic : public iSerializable
{
public:
    // The widget ids of the panel.
    enum eWidget
    {
        kMoneyId = 1,
        kLivesId = 2,
        kWaveId = 3,
        kBuyMoneyId = 5,
        kBuyLivesId = 6,
    };

    // Builds the widgets the layout holds (none without it), then refresh.
    cStatistic();
    ~cStatistic() override;

    cStatistic(const cStatistic&) = delete;
    cStatistic& operator=(const cStatistic&) = delete;

    // Battle money, money spent, lives and the second money total: four 32-bit integers.
    void save(Engine::iFile* file) override;
    // Reads the four back into the game state; a short record changes nothing.
    void load(Engine::iFile* file) override;
    // load that answers whether the record was whole; a short one changes nothing.
    bool loadRecord(Engine::iFile* file);

    // The counters show the game state's money and lives at once.
    void refresh();
    // The counters follow the game state (money counting, lives at once), the widgets run, a
    // buy button opens the bank's lives page, and the money pulse advances.
    void update(float dt);
    // The widgets; the money counter scaled by the pulse while it runs.
    void draw();
    // The wave counter shows the wave of the count; the mission's starting lives are taken.
    void setWave(int wave, int count);
    // Shows or hides the lives counter, except in a tournament battle.
    void setLivesVisible(bool visible);
    // Starts (from phase 0) or stops the money counter's pulse: count swells per period.
    void startMoneyPulse(bool enabled, float period, unsigned count, float peak);

    guiManager* getWidgets() const { return m_widgets.get(); }
    cGameMoneyHealthsInfo* getMoneyCounter() const { return m_money; }
    cHealthsInfo* getLivesCounter() const { return m_lives; }
    cWaveInfo* getWaveCounter() const { return m_wave; }
    int getMissionLivesStart() const { return m_missionLivesStart; }
    bool isPulseEnabled() const { return m_pulseEnabled; }
    float getPulseScale() const { return m_pulseScale; }

private:
    cGameMoneyHealthsInfo* m_money = nullptr;
    cHealthsInfo* m_lives = nullptr;
    int m_missionLivesStart = 0;
    bool m_pulseEnabled = false;
    float m_pulsePeriod = 0.0f;
    float m_pulsePhase = 0.0f;
    unsigned m_pulseCount = 0;
    // Kept as the requested peak - 1; the swell is always 0.2.
    float m_pulsePeak = 0.0f;
    float m_pulseScale = 1.0f;
    cWaveInfo* m_wave = nullptr;
    std::unique_ptr<guiManager> m_widgets;
};
