// The overtake dialog's rows, check box and play button.
#include "tournament/tournamentovertake.h"

#include "common/gamestate.h"
#include "common/shellstate.h"
#include "common/worldtable.h"
#include "debug.h"
#include "events/tournamenteventinfo.h"
#include "gui/guimanager.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/guibuttonex.h"

// Without the "tournament_overtake" element no row or check box is built.
cTournamentOvertake::cTournamentOvertake(Engine::iXML* document, const sTournamentEventData& data)
    : cTournamentDialog(document, "tournament_overtake")
{
    if (!m_node)
        return;
    // A record without participants names nobody: the overtaker's row stays out.
    if (!data.users.empty())
        addPersonRow("first_person", kOvertakerRowId, data.users.front());
    addPersonRow("second_person", kPlayerRowId, playerOf(data));
    addObject(new guiCheckBox(kDontRemindId, m_node, "btnnotremind"));
    m_gui->setOffset(m_position);
    // The document is not owned, so the pointer into it is dropped as soon as the widgets are
    // built.
    m_node = nullptr;
}

bool cTournamentOvertake::processInput(float dt)
{
    // Play answers false on its own step, and this test ends the dialog on the next one, before
    // any further input is read.
    if (m_missionStarted)
        return true;
    cDialog::processInput(dt);
    switch (m_result)
    {
    case 0:
        return false;
    case kPlayId:
        // When no mission can start, the break leads to the common end, which hides the dialog and
        // reports it finished.
        if (!startMission())
            break;
        m_missionStarted = true;
        show(false);
        return false;
    case kDontRemindId:
        // Each click flips the choice and writes it at once as 1 or 0, so closing the dialog has
        // nothing left to store.
        m_dontRemind = !m_dontRemind;
        if (cGameState* state = getGameState())
            state->setInt("ignore_overtake", m_dontRemind ? 1 : 0);
        return false;
    default:
        break;
    }
    show(false);
    return true;
}

bool cTournamentOvertake::startMission()
{
    cGameState* state = getGameState();
    cTournamentEventManager* tournaments = cTournamentEventManager::getInstance();
    if (!state || !tournaments)
    {
        Engine::debugLog("(WW) cTournamentOvertake: no game state or tournament manager; no mission starts");
        return false;
    }
    // Both objects were checked first, so a failure changes nothing. The battle flag, world and
    // mission are set before the mode switch, so that mission mode finds them ready.
    state->setTournamentBattle(true);
    state->setCurrentWorld(getWorldIndex(kTournamentWorld));
    state->setCurrentMission(tournaments->m_missionNumber);
    switchAppMode(kModeMission, true);
    return true;
}

void cTournamentOvertake::reloadRows()
{
    reloadObject(kOvertakerRowId);
    reloadObject(kPlayerRowId);
}
