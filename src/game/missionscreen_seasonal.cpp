// The mission screen's seasonal hooks: the prize boxes that fall on the battlefield.
#include "game/missionscreen.h"

#include "common/xmldocuments.h"
#include "game/panzoom.h"
#include "game/prizebox.h"
#include "gui/guimanager.h"
#include "xml/xml.h"

// Turns a battlefield point into a screen point and puts a clickable prize box there, built from a
// layout that is opened and released within the call.
void cMissionScreen::dropPrizeBox(const Engine::cVector2& point)
{
    if (!m_battlefieldWidgets)
        return;
    // Copied because the camera converts in place; without a camera the point is used as it is.
    Engine::cVector2 screen = point;
    if (m_panZoom)
        m_panZoom->worldToScreen(screen);
    Engine::iXML* layout = openDataXml("game/prize_box_control.xml");
    Engine::iXML* element = nullptr;
    if (layout && layout->getChild("prize_button", element))
    {
        auto* button = new cPrizeBoxButton(m_droppedPrizeBoxes + 1, element);
        button->setPosition(screen);
        m_battlefieldWidgets->add(button);
        ++m_droppedPrizeBoxes;
    }
    releaseXml(layout);
}
