// The wave counter of the battle panel.
#include "game/waveinfo.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxfont.h"
#include "xml/xml.h"

#include <string>

cWaveInfo::cWaveInfo(int id, Engine::iXML* node, const char* childName) : guiText(id, node, childName)
{
    // The shift is read from the same child as the text; a null child leaves it at zero.
    loadShift(findXmlChild(node, childName));
}

cWaveInfo::cWaveInfo(int id, Engine::iXML* node) : guiText(id, node)
{
    loadShift(node);
}

cWaveInfo::~cWaveInfo() = default;

void cWaveInfo::loadShift(Engine::iXML* node)
{
    if (!node)
        return;
    m_delta = readXmlPoint(node, "delta");
    // A shift on the screen.
    wstringToIntWithin(m_tournamentDeltaX, node->getAttribute("tournament_delta_x"), -1000000, 1000000);
}

void cWaveInfo::draw()
{
    if (!m_font)
        return;
    // The delta goes onto a local copy, so it does not build up from one draw to the next.
    Engine::cVector2 point = m_font->getPosition() + m_offset;
    if (m_lastWave)
        point += m_delta;
    m_font->renderAt(point);
}

void cWaveInfo::setWave(int current, int total)
{
    m_lastWave = current == total;
    std::wstring text = std::to_wstring(current);
    const cGameState* state = getGameState();
    // Wave 3 of 10 reads "3/10", or just "3" in a tournament battle. Without a game state the
    // total is shown.
    if (!state || !state->isTournamentBattle())
        text += L"/" + std::to_wstring(total);
    setText(text);
}
