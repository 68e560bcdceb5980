// The game-over dialog's layout, background and buttons.
#include "game/mission/gameover.h"

#include "common/gamestate.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "effects/background.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

// The layout supplies the widgets, and their ids link presses to callbacks: the base dialog's
// input leaves the pressed id in m_result, and processInput calls the function registered for it.
// If the layout is missing, the mission number and background stay null, which draw and show check
// for.
cGameOver::cGameOver()
{
    Engine::iXML* document = findLayout("game/game_over.xml");
    if (!document)
        return;
    cDialog::load(document);
    Engine::iXML* particles = nullptr;
    if (document->getChild("particles", particles) && particles)
    {
        m_background = std::make_unique<cBackground>();
        // The "particles" child is only tested for presence; the background is loaded from the
        // whole document.
        m_background->load(document, Engine::cVector2(0.0f, 0.0f), true);
        m_background->restartEffects();
    }
    m_missionNumber = new guiText(kMissionNumberId, document, "mission_number");
    addObject(m_missionNumber);
    addObject(new guiButtonEx(kMainMenuId, document, "btnmainmenu"));
    addObject(new guiButtonEx(kMissionSelectorId, document, "btnmissionselector"));
    releaseXml(document);
}

cGameOver::~cGameOver() = default;

void cGameOver::draw()
{
    if (m_shown && m_background)
        m_background->draw();
    cDialog::draw();
}

bool cGameOver::processInput(float dt)
{
    cDialog::processInput(dt);
    // Copied so that the checks below use the same value whatever the callback does to the dialog.
    const int pressed = m_result;
    if (pressed == kMainMenuId && m_mainMenu)
        m_mainMenu(m_mainMenuData);
    else if (pressed == kMissionSelectorId && m_missionSelector)
        m_missionSelector(m_missionSelectorData);
    // Runs after the callback, so a show(true) made inside the callback for one of these buttons
    // is undone here.
    if (pressed != 0 && pressed != 2)
        show(false);
    return pressed != 0;
}

void cGameOver::show(bool shown)
{
    m_shown = shown;
    if (!shown || !m_missionNumber)
        return;
    const cGameState* state = getGameState();
    // Mission index 4 is shown as 5; without a game state the text is 1.
    m_missionNumber->setText(intToWString((state ? state->getCurrentMission() : 0) + 1));
}
