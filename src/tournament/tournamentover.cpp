#include "tournament/tournamentover.h"

cTournamentOver::cTournamentOver() = default;
cTournamentOver::~cTournamentOver() = default;

void cTournamentOver::setResult(int score, int stars, int waves, int extra)
{
    m_result[0] = score;
    m_result[1] = stars;
    m_result[2] = waves;
    m_result[3] = extra;
}

void cTournamentOver::refreshRanking() {}

void cTournamentOver::setResumeCallback(tResumeCallback callback, void* userData)
{
    m_resumeCallback = callback;
    m_resumeUserData = userData;
}

bool cTournamentOver::processInput(float dt)
{
    return cDialog::processInput(dt);
}

void cTournamentOver::show(bool shown)
{
    m_shown = shown;
}

int cTournamentOver::getShareBonus()
{
    return 1;
}

void cTournamentOver::shareOnFacebook() {}
void cTournamentOver::shareOnTwitter() {}

void onFacebookShared(int) {}
void onTwitterShared(bool) {}
