/*
 * Runs the bonus pop-up from its layout file to its payout. The constructor loads the dialog
 * through the load override and writes the bonus's figures into the description, and the button's
 * static listener finds the view again through its listener data and calls apply. One appear
 * effect is shared between the view and its dialog base, so the view can ask it whether a run is
 * still going. That effect also owns the Santa show, which it starts, moves and draws along with
 * the run.
 */
#include "actions/newyear2014view.h"

#include "actions/actionsmanager.h"
#include "actions/newyear2014bonusaction.h"
#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "controls/floatingtext.h"
#include "controls/notification.h"
#include "effects/santaclauseffect.h"
#include "game/game.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    const char* const kViewFile = "game/new_year_2014_view.xml";
    const int kAppliedNotification = 44;

    // Null without a manager, or when the action under that id is of another class. Callers take
    // null as "no bonus" and skip the figures or the stars.
    cNewYear2014BonusAction* newYearAction()
    {
        cActionsManager* manager = getActionsManager();
        return manager ? dynamic_cast<cNewYear2014BonusAction*>(manager->getAction(kActionNewYear2014)) : nullptr;
    }
}

// Both are defined here, where cSantaClausEffect is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
cNewYear2014AppearEffect::cNewYear2014AppearEffect() = default;
cNewYear2014AppearEffect::~cNewYear2014AppearEffect() = default;

void cNewYear2014AppearEffect::start(bool appearing)
{
    cAppearEffect::start(appearing);
    if (!appearing)
        return;
    // A new show replaces an earlier one, so each appear run plays it from its start. A disappear
    // run returns above and keeps the show it finds.
    m_santa = std::make_unique<cSantaClausEffect>();
    m_santa->start();
}

void cNewYear2014AppearEffect::update(float dt)
{
    // The battle is paused under the view: its floating texts move here. Without a battle or
    // its texts the run still goes on, so the view can always come and go.
    if (cGame* game = getRunningMission())
        if (cFloatingText* texts = game->getFloatingText())
            texts->update(dt);
    if (m_santa)
        m_santa->update(dt);
    cAppearEffect::update(dt);
    // Tested after the base has moved the run, so the show goes in the same update that ends a
    // disappear run. The end of an appear run keeps it.
    if (isFinished() && isDisappearing())
        m_santa.reset();
}

void cNewYear2014AppearEffect::apply(bool on)
{
    if (isFinished())
        return;
    cAppearEffect::apply(on);
    if (!on && m_santa)
        m_santa->draw();
}

cNewYear2014View::cNewYear2014View() : m_effect(std::make_shared<cNewYear2014AppearEffect>())
{
    // The base and m_effect hold the same object; isShowing relies on that to see the run which
    // the dialog plays.
    setAppearEffect(m_effect);
    Engine::iXML* document = openDataXml(kViewFile);
    load(document);
    releaseXml(document);

    cNewYear2014BonusAction* action = newYearAction();
    auto* description = dynamic_cast<guiText*>(getChild("description"));
    if (!action || !description)
        return;
    std::wstring text = description->getText();
    // "%t" decides for all three: a text without it keeps its "%p" and "%s" as they are.
    if (replaceFirstPlaceholder(text, L"%t", action->getDurationText()))
    {
        replaceFirstPlaceholder(text, L"%p", numberToWString(action->getPercent()));
        // The cap comes before the cast, so a huge unsigned value cannot turn negative. It equals
        // the cap in apply, so the stars told are the stars paid: 5000000 configured gives 1000000
        // in both.
        replaceFirstPlaceholder(text, L"%s", intToWString(static_cast<int>(std::min(action->getBonusStars(), 1000000u))));
    }
    description->setText(text);
}

cNewYear2014View::~cNewYear2014View() = default;

void cNewYear2014View::load(Engine::iXML* document)
{
    Engine::iXML* view = nullptr;
    if (!document || !document->getChild("view", view) || !view)
    {
        Engine::debugLog("(WW) New Year view: no \"view\" in %s", kViewFile);
        return;
    }
    cTemplateDialog::load(view);
}

void cNewYear2014View::onLoaded()
{
    // The listener is a static function, so the view's own address travels as its data. onApply
    // reads it back with the same event name and function.
    addActionListener("apply_btn", "release", &cNewYear2014View::onApply, reinterpret_cast<intptr_t>(this));
}

void cNewYear2014View::onApply(guiButton* button)
{
    if (auto* view = reinterpret_cast<cNewYear2014View*>(button->getData("release", &cNewYear2014View::onApply)))
        view->apply();
}

void cNewYear2014View::apply()
{
    // Whatever service is missing, the battle goes on and the view leaves: it never stays over
    // a paused battle.
    if (cGame* game = getRunningMission())
        game->setPaused(false);
    cGameState* state = getGameState();
    if (cActionsManager* manager = getActionsManager(); manager && state)
    {
        manager->markAction(kActionNewYear2014, true);
        if (cNewYear2014BonusAction* action = newYearAction())
        {
            const int stars = static_cast<int>(std::min(action->getBonusStars(), 1000000u));
            // Added in 64 bits and held at the int's end: a balance near it does not wrap to 0.
            state->addCurrency(1, stars);
            trackReceiveStars(stars, "new_year_2014_bonus_action");
        }
    }
    if (cNotification* notices = getNotification())
        notices->notifyKind(kAppliedNotification);
    // Saved after the stars are added, so the stored state holds them.
    if (state)
        state->save();
    hide();
}

bool cNewYear2014View::isShowing()
{
    // A view that is no longer enabled still counts as showing until its run has finished.
    return isEnabled() || (m_effect && !m_effect->isFinished());
}

void cNewYear2014View::draw()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!renderer)
        return;
    // What is already queued is sent out before the projection changes under it.
    renderer->flush();
    const float zoom = renderer->getZoom();
    float x = 0.0f;
    float y = 0.0f;
    renderer->getCameraOffset(x, y);
    renderer->setZoom(1.0f);
    renderer->setCameraOffset(0.0f, 0.0f);
    renderer->updateProjection();
    renderer->setZoom(zoom);
    renderer->setCameraOffset(x, y);
    renderer->updateProjection();
    renderer->flush();
    cTemplateDialog::draw();
}
