// sMissionGoals: what the goals view shows of a mission, read from the world's map document:
// the world's title key, the money awards, the enemies it sends by kind and its start pictures.
// Reading it for a mission the player never opened hands out the mission's starting supplies
// once and marks the mission as opened.
#pragma once

#include "common/array.h"

#include <memory>
#include <string>

namespace Engine
{
    class cXML;
    class iXML;
}

struct sMissionGoals
{
    // The record of the mission (0-based) of the world index; a missing world, map document or
    // mission entry leaves the defaults (nothing is handed out, every count 0).
    sMissionGoals(int worldIndex, int mission);
    ~sMissionGoals();
    sMissionGoals(const sMissionGoals&) = delete;
    sMissionGoals& operator=(const sMissionGoals&) = delete;

    int m_worldNumber = 0;
    int m_mission = 0;
    // The world's title key ("string" of the world element's "title").
    std::wstring m_title;
    cArray<unsigned, 4> m_moneyFinish;
    // Read only on the mission's first opening; zeros otherwise.
    cArray<unsigned, 6> m_suppliesStart;
    cArray<unsigned, 4> m_enemiesCountByType;
    // The mission's "mission_start_view_images", or null. It points into the record's own copy,
    // so it stays valid however long the map document lives.
    Engine::iXML* m_startViewImages = nullptr;

private:
    std::unique_ptr<Engine::cXML> m_startViewImagesCopy;
};
