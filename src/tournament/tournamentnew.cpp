// The new-tournament dialog's button and effect.
#include "tournament/tournamentnew.h"

#include "common/shellaccess.h"
#include "common/utils.h"
#include "effects/particleeffect.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "ui/guibuttonex.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

cTournamentNew::cTournamentNew(Engine::iXML* document, const sTournamentEventData&)
{
    Engine::iXML* node = nullptr;
    // Without the "tournament_new" element nothing is loaded, and the dialog has neither button
    // nor effect.
    if (!document || !document->getChild("tournament_new", node) || !node)
        return;
    load(node);
    addObject(new guiButtonEx(kTournamentButtonId, node, "btntournament"));
    Engine::iXML* particles = nullptr;
    if (node->getChild("particlesontop", particles) && particles)
        addObject(new cParticleEffect(kParticlesId, particles, Engine::cVector2(0.0f, 0.0f), true));
    m_gui->setOffset(m_position);
}

bool cTournamentNew::processInput(float dt)
{
    cDialog::processInput(dt);
    if (m_result == 0)
        return false;
    if (m_result != kTournamentButtonId)
    {
        show(false);
        return true;
    }
    // Offline the press ends here with the warning, and the dialog stays open so the player can
    // press again.
    if (warnIfOffline())
        return false;
    // The button is looked up by id and cast, because its anchor position places the tip. If
    // either the button or the tooltip is missing, the press has no effect.
    auto* button = dynamic_cast<guiButton*>(findObject(kTournamentButtonId));
    cToolTip* tips = getToolTip();
    if (button && tips)
    {
        Engine::cVector2 at;
        button->getAnchoredPosition(at);
        tips->requestTip(kTournamentTip, at, true, true);
    }
    return false;
}
