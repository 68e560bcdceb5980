// The rate-me question and its answers.
#include "game/rateme.h"

#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/xmlrelease.h"
#include "engine/reportsystem.h"
#include "events/freemoneyeventinfo.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <string>

namespace
{
    // Decides when the player is asked to rate the game, shows the question and records the
    // answer. offer() tests the mission counts and calls show(), which builds the widgets from the
    // layout; processInput() turns the chosen command into a report and a stored event, then hides
    // the dialog. That event is the memory between showings: offer() and show() both look for it
    // and do nothing once it is there.
    const char* const kEventName = "rateme";
    cRateMe* g_rateMe = nullptr;

    bool hasRateMeEvent()
    {
        // Without a store the answer is false, so the question can still be shown.
        const iEventsStore* store = getEventsStoreAccess();
        return store && store->findEventByName(kEventName);
    }

    void reportAnswer(const char* action)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("tap_ratenow", "action", action, static_cast<const char*>(nullptr));
    }
}

cRateMe* getRateMeDialog()
{
    return g_rateMe;
}

void setRateMeDialog(cRateMe* dialog)
{
    g_rateMe = dialog;
}

cRateMe::cRateMe() = default;

void cRateMe::offer(int threeMedals, int twoMedals, int completed)
{
    if (hasRateMeEvent())
        return;
    // The counts are compared for equality, so the question comes on reaching a threshold: 2
    // three-medal and 3 two-medal missions make 5 and pass, while 4 and 2 make 6 and do not.
    if (threeMedals == 3 || threeMedals + twoMedals == 5 || completed == 15)
        show(true);
}

void cRateMe::clearWidgets()
{
    m_gui->clear();
    // The pointers must not outlive the widgets cleared above.
    m_leftButton = nullptr;
    m_rightButton = nullptr;
    m_loaded = false;
}

void cRateMe::show(bool shown)
{
    if (shown && hasRateMeEvent())
        return;
    cDialog::show(shown);
    if (!shown)
    {
        clearWidgets();
        return;
    }
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const cGameState* state = getGameState();
        const std::string count = std::to_string(state ? state->getInt("finish_missions_count", 0) : 0);
        reports->logEventWithParams("show_ratenow", "mission_count", count.c_str(), static_cast<const char*>(nullptr));
    }
    Engine::iXML* layout = findLayout("game/rateme.xml");
    if (!layout)
        return;
    load(layout);
    Engine::iXML* element = nullptr;
    if (layout->getChild("msgAppStore", element))
        addObject(new guiText(5, layout, "msgAppStore"));
    if (layout->getChild("btnnever", element))
        addObject(new guiButtonEx(kNever, layout, "btnnever"));
    m_gui->activateAll();
    releaseXml(layout);
}

bool cRateMe::processInput(float dt)
{
    if (!cDialog::processInput(dt))
        return false;
    const int command = m_result;
    auto* event = new cFreeMoneyEventInfo(kEventName);
    iEventsStore* store = getEventsStoreAccess();
    if (!store)
    {
        // The event was not handed to a store, so it is still this method's to delete.
        delete event;
        show(false);
        return true;
    }
    // Posted before the command is looked at, so "later" leaves an event too; only yes and never
    // go on to mark it done, through the same pointer.
    store->postEvent(event, 0);
    switch (command)
    {
    case kYes:
        reportAnswer("yes");
        store->markDone(event);
        break;
    case kLater:
        reportAnswer("later");
        break;
    case kNever:
        reportAnswer("no");
        if (cGameState* state = getGameState())
            state->setInt("rateme_no", 1);
        // Marked done without a reward.
        event->m_rewardType = 0;
        event->m_amount = 0;
        store->markDone(event);
        break;
    default:
        break;
    }
    show(false);
    return true;
}
