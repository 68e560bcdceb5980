// The resurrect-lives offer.
#include "help/resurectlivesdlg.h"

#include "common/analytics.h"
#include "common/mopubmanager.h"
#include "common/shellaccess.h"
#include "common/utils.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "engine/engine.h"
#include "effects/particleeffect.h"
#include "game/game.h"
#include "ui/dialogsmanager.h"
#include "gui/guibutton.h"

#include "convert.h"
#include "vector2.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayout = "game/resurect_lives_by_video_ads_dlg.xml";
    constexpr int kParticlesId = 101;
    // The placement the offer shows its video at.
    const char* const kPlacement = "1";

    int offeredLives(const cMopubManager& ads)
    {
        // Used for the button's text and for the lives given, so both numbers are worked out the
        // same way.
        return truncToIntRange(ads.getCountLives());
    }
}

// Set while an offer exists, which makes showResurectLivesByVideoAdsDlg refuse a second one. It
// does not own the dialog.
cResurectLivesByVideoAdsDlg* cResurectLivesByVideoAdsDlg::s_instance = nullptr;

cResurectLivesByVideoAdsDlg::cResurectLivesByVideoAdsDlg()
{
    s_instance = this;
}

cResurectLivesByVideoAdsDlg::~cResurectLivesByVideoAdsDlg()
{
    // Clears only its own entry, so that destroying one dialog cannot erase the entry of another
    // created later.
    if (s_instance == this)
        s_instance = nullptr;
}

void cResurectLivesByVideoAdsDlg::load(Engine::iXML* node)
{
    cTemplateDialog::load(node);
    if (!node)
        return;
    setCloseButtonId(getChildId("close"));
    Engine::iXML* particles = nullptr;
    // Skipped when a child of this name is already there, so the effect is not added twice.
    if (!hasChild("particlesontop") && node->getChild("particlesontop", particles) && particles)
        addChild(new cParticleEffect(kParticlesId, particles, Engine::cVector2(0.0f, 0.0f), true), "particlesontop");
    const cMopubManager* ads = cMopubManager::getInstance();
    // The cast fails for a missing child or one that is not a button; the text then stays as the
    // layout gave it.
    if (auto* watch = dynamic_cast<guiButton*>(getChild("mopub")); watch && ads)
        watch->setText(intToWString(offeredLives(*ads)), 0);
}

int cResurectLivesByVideoAdsDlg::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0)
    {
        const std::string& name = getChildName(clicked);
        if (name == "close")
            onClose();
        else if (name == "mopub")
        {
            onWatch();
            // Runs after the whole attempt, whether or not a video was shown.
            if (cMopubManager* ads = cMopubManager::getInstance())
                ads->refresh();
        }
    }
    if (guiObject* watch = getChild("mopub"))
    {
        const cMopubManager* ads = cMopubManager::getInstance();
        // Tested on each update, so the button follows the video's readiness while the dialog is
        // open.
        watch->setEnabled(ads && ads->isVideoReady());
    }
    // A click on any child is reported to the caller as the dialog's own id.
    return clicked != 0 ? getId() : 0;
}

void cResurectLivesByVideoAdsDlg::hide()
{
    cTemplateDialog::hide();
    // Both ways out, the watched video and the close button, come through here, so the battle is
    // resumed in either case.
    if (cGame* mission = getRunningMission())
        mission->setPaused(false);
}

void cResurectLivesByVideoAdsDlg::playVideo()
{
    cMopubManager* ads = cMopubManager::getInstance();
    if (!ads)
        return;
    if (ads->showVideo(kPlacement))
    {
        trackVideoAdsPlayed("ResurectLivesByVideoAds");
        // The lives are given back before hide lets the battle run on. When showVideo returns
        // false, neither happens and the dialog stays open for another try.
        if (cGame* mission = getRunningMission())
            mission->restoreLives(offeredLives(*ads));
        hide();
    }
    else
        Engine::debugLog("cResurectLivesByVideoAdsDlg: the video was not watched");
    // Called after success and failure alike, so each showVideo is followed by its endShow.
    ads->endShow();
}

void cResurectLivesByVideoAdsDlg::onWatch()
{
    // warnIfOffline shows the offline notice itself.
    if (!warnIfOffline() && cMopubManager::getInstance())
        playVideo();
}

void cResurectLivesByVideoAdsDlg::onClose()
{
    hide();
    // Only refusing the offer clears the waiting flag here; the watched video goes through
    // restoreLives instead.
    if (cGame* mission = getRunningMission())
        mission->setWaitingForLives(false);
}

bool showResurectLivesByVideoAdsDlg()
{
    // False tells the caller that no new offer was opened; true is returned only when the dialog
    // is really open.
    if (cResurectLivesByVideoAdsDlg::s_instance)
        return false;
    const cMopubManager* ads = cMopubManager::getInstance();
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    if (!ads || !ads->isVideoReady() || !engine || !engine->isInternetConnected())
        return false;
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) showResurectLivesByVideoAdsDlg, layout not found: %s", kLayout);
        return false;
    }
    auto* dialog = new cResurectLivesByVideoAdsDlg();
    dialog->load(document);
    // Released before the isLoaded test, so that the failing path gives the document back too.
    releaseXml(document);
    if (!dialog->isLoaded())
    {
        // The destructor also clears s_instance; without that, later offers would be refused.
        delete dialog;
        return false;
    }
    // Set before show, since from then on closing the dialog is what deletes it; up to that point
    // this function has to delete it on failure.
    dialog->m_deleteOnClose = true;
    dialog->show();
    if (!g_dialogsManager || !g_dialogsManager->isOpen(dialog))
    {
        // Nobody would ever close (and delete) it: the battle must not wait on it.
        delete dialog;
        return false;
    }
    return true;
}
