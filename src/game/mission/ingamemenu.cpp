// The in-game menu's layout and its buttons.
#include "game/mission/ingamemenu.h"

#include "common/analytics.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "effects/particleeffect.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

// The constructor builds the menu from its layout, giving each button an id that processInput
// later matches against the result left by the base dialog's input. The matching slot holds a
// plain function and its data pointer, and a slot nobody registered does nothing. The data
// pointers are not owned, so they must stay valid as long as the menu can call them.
cInGameMenu::cInGameMenu()
{
    Engine::iXML* document = findLayout("game/in_game_menu.xml");
    if (!document)
        return;
    cDialog::load(document);
    m_worldName = new guiText(kWorldNameId, document, "info_world_name");
    addObject(m_worldName);
    m_missionNumber = new guiText(kMissionNumberId, document, "info_mission_nr");
    addObject(m_missionNumber);
    addObject(new guiButtonEx(kRestartId, document, "btnrestart"));
    addObject(new guiButtonEx(kMissionId, document, "btnmission"));
    addObject(new guiButtonEx(kShopId, document, "btnshop"));
    addObject(new guiButtonEx(kOptionsId, document, "btnoptions"));
    Engine::iXML* child = nullptr;
    // The exit button and the particles are optional in the layout; the widgets above are created
    // without such a check.
    if (document->getChild("btnexit", child) && child)
        addObject(new guiButtonEx(kExitId, document, "btnexit"));
    if (document->getChild("particlesontop", child) && child)
    {
        auto* particles = new cParticleEffect(kParticlesId, child, Engine::cVector2(0.0f, 0.0f), true);
        particles->setVisible(true);
        addObject(particles);
    }
    releaseXml(document);
}

cInGameMenu::~cInGameMenu() = default;

void cInGameMenu::setInfo(const std::wstring& worldName, int missionIndex)
{
    // Both texts are null when the layout was missing.
    if (m_worldName)
        m_worldName->setText(worldName);
    if (m_missionNumber)
        m_missionNumber->setText(intToWString(missionIndex + 1));
}

bool cInGameMenu::processInput(float dt)
{
    cDialog::processInput(dt);
    const int pressed = m_result;
    switch (pressed)
    {
    case kRestartId:
        // call() checks for null itself; the test here keeps a restart from being tracked when no
        // function is registered. The mission button below does the same.
        if (m_restart.action)
        {
            trackPlayMission("restart");
            m_restart.call();
        }
        break;
    case kMissionId:
        if (m_mission.action)
        {
            trackPlayMission("quit");
            m_mission.call();
        }
        break;
    case kShopId:
        m_shop.call();
        break;
    case kOptionsId:
        m_options.call();
        break;
    case kExitId:
        m_exit.call();
        break;
    default:
        break;
    }
    // The shop and the options leave the menu open behind them. Any other nonzero result closes
    // it, including values that have no case above and buttons without a registered function.
    if (pressed != 0 && pressed != kShopId && pressed != kOptionsId)
        show(false);
    return pressed != 0;
}
