// The tournament login dialog's buttons and its waiting for a player.
#include "tournament/tournamentlogindialog.h"

#include "debug.h"
#include "effects/particleeffect.h"
#include "gfx/gfxanimation.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    bool hasChild(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) && child;
    }
}

cLoginDialog::cLoginDialog(Engine::iXML* node)
{
    // Without an element m_progressAnimation stays null, which is why the other methods test it
    // before use.
    if (!node)
        return;
    load(node);
    if (hasChild(node, "title"))
        addObject(new guiText(kCommandTitle, node, "title"));
    if (hasChild(node, "btnfacebook"))
        addObject(new guiButtonEx(kCommandSocialLogin, node, "btnfacebook"));
    // "btnzbk" (the services' own login) builds no widget.
    if (Engine::iXML* particles = nullptr; node->getChild("particlesontop", particles) && particles)
        addObject(new cParticleEffect(kCommandParticles, particles, Engine::cVector2(0.0f, 0.0f), true));
    // The animation is not handed to addObject, so draw() and processInput() have to render and
    // advance it themselves.
    m_progressAnimation = std::make_unique<gfxAnimation2>(node, "in_progress_animation");
    m_progressAnimation->setPlaying(false);
}

// Defined here rather than in the header because the unique_ptr needs the complete gfxAnimation2
// to delete it, and the header only declares that class.
cLoginDialog::~cLoginDialog() = default;

void cLoginDialog::draw()
{
    cDialog::draw();
    // Rendered after the dialog's own drawing, so the animation lies on top of the widgets.
    if (m_shown && m_progressAnimation && m_progressAnimation->isPlaying())
        m_progressAnimation->render();
}

void cLoginDialog::stopWaiting()
{
    if (m_progressAnimation && m_progressAnimation->isPlaying())
        m_progressAnimation->setPlaying(false);
    m_gui->setObjectEnabled(kCommandSocialLogin, true);
}

bool cLoginDialog::processInput(float dt)
{
    cDialog::processInput(dt);
    if (m_progressAnimation && m_progressAnimation->isPlaying())
        m_progressAnimation->update(dt);
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    // Both login choices return at once; whether a player exists is first asked on a later frame
    // whose result is 0.
    switch (m_result)
    {
    case kCommandSocialLogin:
        m_gui->setObjectEnabled(kCommandSocialLogin, false);
        if (m_progressAnimation)
            m_progressAnimation->setPlaying(true);
        // Without a manager the wait still starts, and the timeout below ends it.
        if (manager)
            manager->authorize(false);
        else
            Engine::debugLog("cLoginDialog: no tournament event manager to authorise with");
        m_loginTimeout = kLoginTimeout;
        return false;
    // The guest choice starts neither the animation nor the timeout; the dialog closes once
    // hasPlayer() answers true.
    case kCommandGuest:
        if (manager)
            manager->authorize(true);
        return false;
    case 0:
        break;
    default:
        show(false);
        return true;
    }
    if (!m_shown)
        return false;
    if (manager && manager->hasPlayer())
    {
        stopWaiting();
        show(false);
        return true;
    }
    if (m_loginTimeout > 0.0f)
    {
        // Counting only while above zero makes the timeout act once per wait: with 0.01 left and a
        // frame of 0.016 it drops to -0.006, the button is enabled again, and later frames skip
        // this block. The dialog itself stays open for another try.
        m_loginTimeout -= dt;
        if (m_loginTimeout <= 0.0f)
            stopWaiting();
    }
    return false;
}
