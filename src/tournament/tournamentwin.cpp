#include "tournament/tournamentwin.h"

#include <utility>

cTournamentWin::cTournamentWin(Engine::iXML*, sTournamentEventData data)
    : m_data(std::move(data))
{
}

cTournamentWin::~cTournamentWin() = default;

bool cTournamentWin::processInput(float dt)
{
    return cDialog::processInput(dt);
}

void cTournamentWin::show(bool shown)
{
    m_shown = shown;
}

int cTournamentWin::getNewRank() const
{
    return m_data.urank;
}

void cTournamentWin::pay() {}
