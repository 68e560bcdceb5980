// The mission's goals record from "game/worlds.xml" and the world's map document.
#include "missionselector/missiongoals.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/suppliescontrol.h"
#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    // "new_packs_already_shown" in the profile key table.
    constexpr int kKeyNewPacksAlreadyShown = 38;

    // The documents are read on their own, outside the resource manager's cache, so that the
    // record neither keeps nor drops a document that the battle or the selector holds.
    std::unique_ptr<Engine::cXML> readDocument(const std::string& name)
    {
        if (name.empty() || !dataFileExists(name))
            return nullptr;
        return std::make_unique<Engine::cXML>(name);
    }
}

sMissionGoals::sMissionGoals(int worldIndex, int mission)
{
    std::unique_ptr<Engine::cXML> worlds = readDocument("game/worlds.xml");
    Engine::iXML* world = worlds ? findWorldNodeByIndex(worlds.get(), worldIndex) : nullptr;
    std::unique_ptr<Engine::cXML> map = world ? readDocument(Engine::wideToUtf8(world->getAttribute("path"))) : nullptr;
    if (!map)
    {
        Engine::debugLog("goals: no world node or map document for world index %d", worldIndex);
        return;
    }
    cGameState* state = getGameState();
    if (!state)
        return;

    m_worldNumber = getWorldNumber(worldIndex);
    m_mission = mission;
    Engine::iXML* entry = nullptr;
    if (mission >= 0 && map->getChildAt(static_cast<unsigned>(mission), entry, nullptr) && entry)
    {
        m_moneyFinish.load(entry->getAttribute("money_finish"), 0u, static_cast<unsigned>(readRanges::kMostAmount));
        state->setInt(getProfileKeyName(kKeyNewPacksAlreadyShown), 1);
        const char* replay = formatProfileKey2(kKeyMissionReplay, m_worldNumber, m_mission);
        if (state->getInt(replay, 0) == 0)
        {
            m_suppliesStart.load(entry->getAttribute("supplies_start"), 0u, static_cast<unsigned>(readRanges::kMostAmount));
            // A kind without a starting amount is left alone: adding 0 would create its counter,
            // which makes the supply show as available. A stock never passes the int range.
            for (int kind = 0; kind < 6; ++kind)
                if (const long long amount = m_suppliesStart[kind])
                {
                    const long long room = INT_MAX - static_cast<long long>(getSupplyCount(kind));
                    addSupplies(kind, static_cast<int>(amount < room ? amount : room));
                }
            // The key's buffer may have been reused by the supplies: formatted again.
            state->setInt(formatProfileKey2(kKeyMissionReplay, m_worldNumber, m_mission), 1);
            state->save();
            Engine::debugLog("goals: world %d, mission %d opened the first time: its starting supplies handed out", m_worldNumber, m_mission);
        }
        m_enemiesCountByType.load(entry->getAttribute("enemies_count_by_type"), 0u,
                                  static_cast<unsigned>(readRanges::kMostAmount));
        Engine::iXML* images = nullptr;
        if (entry->getChild("mission_start_view_images", images) && images)
        {
            if (auto* source = dynamic_cast<Engine::cXML*>(images))
            {
                m_startViewImagesCopy = std::make_unique<Engine::cXML>();
                m_startViewImagesCopy->copyFrom(*source);
                m_startViewImages = m_startViewImagesCopy.get();
            }
        }
    }
    else
        Engine::debugLog("goals: world index %d has no mission %d", worldIndex, mission);

    Engine::iXML* title = nullptr;
    if (world->getChild("title", title) && title)
        m_title = title->getAttribute("string");
}

sMissionGoals::~sMissionGoals() = default;
