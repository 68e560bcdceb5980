// The battle panel's wave counter: "wave/total" (the wave alone in a tournament battle), shifted
// by its delta while the last wave runs.
#pragma once

#include "gui/guitext.h"
#include "vector2.h"

class cWaveInfo : public guiText
{
public:
    // The text from the node's child of that name, then "delta" and "tournament_delta_x" from
    // that child when it exists.
    cWaveInfo(int id, Engine::iXML* node, const char* childName);
    // The text, "delta" and "tournament_delta_x" from the node itself.
    cWaveInfo(int id, Engine::iXML* node);
    ~cWaveInfo() override;

    // The text at the font's position plus the origin, plus the delta during the last wave.
    void draw() override;
    // Shows the one-based wave and the wave count; the last wave when they are equal.
    virtual void setWave(int current, int total);

    bool isLastWave() const { return m_lastWave; }
    const Engine::cVector2& getDelta() const { return m_delta; }
    int getTournamentDeltaX() const { return m_tournamentDeltaX; }

private:
    void loadShift(Engine::iXML* node);

    bool m_lastWave = false;
    Engine::cVector2 m_delta;
    int m_tournamentDeltaX = 0;
};
