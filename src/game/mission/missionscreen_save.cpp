// The mission's checkpoint: the save file's records written at each wave start and read back to
// resume a mission at the start of the wave it was left in. Every read is checked; a cut or
// damaged file is refused as a whole and the mission starts again from its first wave.
#include "game/mission/missionscreen.h"

#include "common/appsettings.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/savefailures.h"
#include "debug.h"
#include "events/battle/evilview.h"
#include "file/binaryvalues.h"
#include "file/filemanager.h"
#include "file/stringfile.h"
#include "file/textfiles.h"
#include "common/baseupgradeshierarchy.h"
#include "common/profilekeys.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/enemies/enemymanager.h"
#include "game/mission/missionsave_records.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towersbar.h"
#include "game/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    // A save file is a few kilobytes; anything far beyond is not one.
    constexpr uint32_t kMaxSaveSize = 4u << 20;

    // Read-only bytes in memory.
    class cSaveBytes : public Engine::iFile
    {
    public:
        cSaveBytes(const uint8_t* data, size_t size) : m_data(data), m_size(static_cast<uint32_t>(std::min<size_t>(size, kMaxSaveSize))) {}
        uint32_t getSize() override { return m_size; }
        int32_t seek(int32_t offset, int origin) override
        {
            int64_t target = offset;
            if (origin == Engine::kSeekCur)
                target += m_position;
            else if (origin == Engine::kSeekEnd)
                target += m_size;
            if (target < 0 || target > m_size)
                return -1;
            m_position = static_cast<uint32_t>(target);
            return 0;
        }
        uint32_t read(void* buffer, uint32_t count) override
        {
            count = std::min(count, m_size - m_position);
            if (count)
                std::memcpy(buffer, m_data + m_position, count);
            m_position += count;
            return count;
        }
        uint32_t write(const void*, uint32_t) override { return 0; }
        void close() override {}

    private:
        const uint8_t* m_data;
        uint32_t m_size;
        uint32_t m_position = 0;
    };

    bool readFinite(Engine::iFile& file, float& out)
    {
        return readValue(file, out) && std::isfinite(out);
    }

    void playSound(const char* name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(name);
    }

    cMissionScreen* runningScreen()
    {
        return dynamic_cast<cMissionScreen*>(getRunningMission());
    }
}

bool cMissionScreen::saveState(Engine::iFile* file)
{
    cGameState* state = getGameState();
    if (!state || !file || !m_world)
        return false;
    const int32_t wave = state->getCurrentWave() - (isPrizeBoxDropped() ? 1 : 0);
    writeValue<int32_t>(*file, m_state);
    writeValue<int32_t>(*file, wave);
    writeValue<int32_t>(*file, m_holidayChoice);
    m_world->save(file);
    if (m_towers)
        m_towers->save(file);
    else
        writeValue<int32_t>(*file, 0);
    writeValue(*file, m_godHandTimeLeft);
    writeValue(*file, m_godHandDuration);
    writeValue(*file, m_freezeTimeLeft);
    writeValue(*file, m_freezeDuration);
    writeValue<uint8_t>(*file, m_evilViewActive ? 1 : 0);
    // The base upgrades: the D items in use and the construction, the B items in use and the
    // allied units. The profile markers tell a later load that these records are there.
    for (int item = 0; item < 4; ++item)
        writeValue<uint8_t>(*file, isBaseUpgradeRunning(3, item) ? 1 : 0);
    if (m_baseUpgrades)
        m_baseUpgrades->save(file);
    else
        cBaseUpgradesManager(nullptr).save(file);
    state->setInt(getProfileKeyName(kKeyBaseUpgradesSaveVersion), 1);
    for (int item = 0; item < 4; ++item)
        writeValue<uint8_t>(*file, isBaseUpgradeRunning(1, item) ? 1 : 0);
    if (m_baseUpgrades)
        m_baseUpgrades->saveUnits(file);
    else
        writeValue<uint64_t>(*file, 0);
    state->setInt(getProfileKeyName(kKeyBaseUpgradesSaveVersion13), 1);
    state->save();
    return true;
}

bool cMissionScreen::loadBaseUpgradeRecords(Engine::iFile& file)
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    // Each group of flags is four bytes of 0 or 1.
    auto readFlags = [&](int branch) {
        for (int item = 0; item < 4; ++item)
        {
            uint8_t flag = 0;
            if (!readValue(file, flag) || flag > 1)
                return false;
            setBaseUpgradeRunning(branch, item, flag == 1);
        }
        return true;
    };
    if (state->getInt(getProfileKeyName(kKeyBaseUpgradesSaveVersion), 0) != 0)
    {
        if (!readFlags(3))
            return false;
        // An item in use at the checkpoint is in use again: its button taken, its bonuses on.
        for (int item = 0; item < 4; ++item)
            if (isBaseUpgradeRunning(3, item))
            {
                showBaseUpgradeStarted(0, item);
                if (m_towers)
                {
                    m_towers->setDamageBonus(item, cBaseUpgradesHierarchy::getBonusDamagePercentD(item));
                    m_towers->setAttackSpeedBonus(item, cBaseUpgradesHierarchy::getBonusAspdPercentD(item));
                }
                playSound("freeze");
            }
        cBaseUpgradesManager spare(nullptr);
        if (!(m_baseUpgrades ? m_baseUpgrades.get() : &spare)->loadRecord(&file))
            return false;
    }
    if (state->getInt(getProfileKeyName(kKeyBaseUpgradesSaveVersion13), 0) != 0)
    {
        if (!readFlags(1))
            return false;
        for (int item = 0; item < 4; ++item)
            if (isBaseUpgradeRunning(1, item))
            {
                showBaseUpgradeStarted(1, item);
                playSound("freeze");
            }
        cBaseUpgradesManager spare(nullptr);
        if (!(m_baseUpgrades ? m_baseUpgrades.get() : &spare)->loadUnits(&file))
            return false;
    }
    return true;
}

bool cMissionScreen::loadState(Engine::iFile* file, bool currentFormat)
{
    cGameState* state = getGameState();
    if (!state || !file || !m_world)
        return false;
    int32_t savedState = 0;
    int32_t wave = 0;
    if (!readValue(*file, savedState) || !readValue(*file, wave))
        return false;
    if (currentFormat)
    {
        int32_t holiday = 0;
        if (!readValue(*file, holiday) || (holiday != 1 && holiday != 2))
            return false;
        m_holidayChoice = holiday;
    }
    if (!m_world->loadRecord(file))
        return false;
    // A prize box dropped in the first wave leaves -1: that wave again.
    if (wave < -1 || wave >= m_world->getWavesCount())
    {
        Engine::debugLog("(EE) Mission save damaged: wave %d is outside the mission", wave);
        return false;
    }
    wave = std::max(wave, 0);
    state->setResumedFromSave(true);
    if (!startWave(wave))
        return false;
    if (m_towers && !m_towers->loadRecord(file))
        return false;
    float godHandLeft = 0.0f, godHandDuration = 0.0f, freezeLeft = 0.0f, freezeDuration = 0.0f;
    if (!readFinite(*file, godHandLeft) || !readFinite(*file, godHandDuration) || !readFinite(*file, freezeLeft) || !readFinite(*file, freezeDuration))
        return false;
    if (currentFormat)
    {
        uint8_t evilView = 0;
        if (!readValue(*file, evilView) || evilView > 1)
            return false;
        // The saved wave's evil, whichever way it went: one that was due comes again, and a wave
        // without it stays without it whatever the wave's new roll said (a flag outside the
        // Halloween world means nothing and is ignored).
        if (evilView == 1 && m_world->getWorldNumber() == static_cast<int>(getAppSettings().holiday3World))
        {
            m_evilView = std::make_unique<cEvilView>();
            m_evilViewActive = m_evilView->rollAppearance(-1);
        }
        else if (evilView == 0)
            m_evilViewActive = false;
    }
    // A damaged save's time never outlasts the longest ability the layout may set, nor the
    // ability's own duration.
    m_godHandDuration = godHandDuration > 0.0f ? std::min(godHandDuration, kMaxAbilityTime) : 1.0f;
    m_godHandTimeLeft = std::min(godHandLeft, m_godHandDuration);
    m_freezeDuration = freezeDuration > 0.0f ? std::min(freezeDuration, kMaxAbilityTime) : 1.0f;
    m_freezeTimeLeft = std::min(freezeLeft, m_freezeDuration);
    resumeAbilityButtons();
    return loadBaseUpgradeRecords(*file);
}

bool cMissionScreen::writeSave(Engine::iFile& file)
{
    const cGameState* state = getGameState();
    if (!state || !m_world)
        return false;
    writeValue<uint32_t>(file, getAppSettings().missionSaveVersion);
    writeValue<int32_t>(file, m_world->getWorldNumber());
    writeValue<int32_t>(file, state->getCurrentMission());
    if (!saveState(&file))
        return false;
    if (m_statisticPanel)
        m_statisticPanel->save(&file);
    if (m_towersBar)
        m_towersBar->save(&file);
    return true;
}

bool cMissionScreen::readSave(Engine::iFile& file)
{
    const cGameState* state = getGameState();
    if (!state || !m_world)
        return false;
    const uint32_t current = getAppSettings().missionSaveVersion;
    uint32_t first = 0;
    if (!readValue(file, first))
        return false;
    const bool currentFormat = first >= current;
    int32_t worldNumber = static_cast<int32_t>(first);
    int32_t mission = 0;
    if (currentFormat && !readValue(file, worldNumber))
        return false;
    if (!readValue(file, mission))
        return false;
    if (worldNumber != m_world->getWorldNumber() || mission != state->getCurrentMission())
    {
        Engine::debugLog("(EE) Mission save of world %d mission %d does not belong to this mission", worldNumber, mission);
        return false;
    }
    if (!loadState(&file, currentFormat))
        return false;
    if (m_statisticPanel && !m_statisticPanel->loadRecord(&file))
        return false;
    // A checkpoint is taken while the base stands.
    if (state->getLives() < 1)
        return false;
    if (m_towersBar && !m_towersBar->loadRecord(&file))
        return false;
    return true;
}

bool cMissionScreen::resumeFromSave()
{
    if (loadMissionSave())
        return true;
    // Whatever a refused file left behind goes: the mission starts afresh.
    removeMissionSave();
    cGameState* state = getGameState();
    clearUnitManagers();
    if (m_world && state)
        m_world->loadMission(state->getCurrentMission());
    loadMissionUnits();
    // Nothing the refused file named runs: the abilities are idle with their buttons free.
    resetAbilityButtons();
    resumeAbilityButtons();
    if (m_statisticPanel)
        m_statisticPanel->refresh();
    if (state)
        state->setResumedFromSave(false);
    return false;
}

bool saveMissionSave()
{
    cMissionScreen* screen = runningScreen();
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const std::string path = getMissionSavePath();
    if (!screen || !getGameState() || !files || path.empty())
        return false;
    // Composed whole in memory, then written in one checked replacement: a short write or a
    // refused rename leaves the previous checkpoint in place and answers false.
    Engine::cStringFile record;
    if (!screen->writeSave(record))
    {
        Engine::debugLog("(EE) Mission save not written: %s has no mission to store", path.c_str());
        return false;
    }
    const bool written = Engine::replaceUserFileWith(path, record.text());
    if (written)
        Engine::debugLog("Mission save written: %s", path.c_str());
    else
        Engine::debugLog("(EE) Mission save not written: %s", Engine::getErrorString().c_str());
    getGameState()->getSaveFailures().report(cSaveFailures::kMissionSave, written, path);
    return written;
}

bool loadMissionSaveFrom(const uint8_t* data, size_t size)
{
    cMissionScreen* screen = runningScreen();
    if (!screen || !data)
        return false;
    if (size > kMaxSaveSize)
        return false;
    cSaveBytes bytes(data, size);
    return screen->readSave(bytes);
}

bool loadMissionSave()
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const std::string path = getMissionSavePath();
    if (!runningScreen() || !files || path.empty())
        return false;
    std::vector<uint8_t> bytes;
    try
    {
        std::unique_ptr<Engine::iFile> file(files->openFile(path));
        if (!file)
            return false;
        const uint32_t size = file->getSize();
        if (size > kMaxSaveSize)
            return false;
        bytes.resize(size);
        if (size && file->read(bytes.data(), size) != size)
            return false;
    }
    catch (...)
    {
        return false;
    }
    if (!loadMissionSaveFrom(bytes.data(), bytes.size()))
    {
        Engine::debugLog("(EE) Mission save refused (cut, damaged or of another mission): the mission starts from its first wave");
        return false;
    }
    if (const cGameState* state = getGameState())
        Engine::debugLog("Mission resumed at wave %d with money %d and lives %d", state->getCurrentWave(), state->getGameMoney(), state->getLives());
    saveMissionSave();
    return true;
}
