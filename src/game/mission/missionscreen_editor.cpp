// The developer's world editor over the running mission: with the setting
// "developer"/"world_editor" = 1 the mission screen keeps one editor, active, over its
// battlefield; without it no editor exists.
#include "game/mission/missionscreen.h"

#include "config/settings.h"
#include "debug.h"
#include "editor/editor.h"

namespace
{
    bool isWorldEditorEnabled()
    {
        int enabled = 0;
        Engine::iSettings* settings = Engine::iSettings::getInstance();
        return settings && settings->getInt("developer", "world_editor", enabled, 0, 1) && enabled == 1;
    }
}

void cMissionScreen::attachEditor()
{
    if (m_editor)
    {
        // Another mission (or world) came in: the editor reads its level.
        m_editor->loadWorld(true);
        return;
    }
    if (!isWorldEditorEnabled())
        return;
    m_editor = std::make_unique<cEditor>();
    m_editor->setActive(true);
    Engine::debugLog("cMissionScreen: the world editor is open");
}

void cMissionScreen::updateEditor(float dt)
{
    if (m_editor)
        m_editor->update(dt);
}

void cMissionScreen::drawEditor()
{
    if (m_editor)
        m_editor->draw();
}

bool cMissionScreen::isEditorActive() const
{
    return m_editor && m_editor->isActive();
}
