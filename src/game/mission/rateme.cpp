// The rate-me question and its answers.
#include "game/mission/rateme.h"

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
    const char* const kEventName = "rateme";
    // Set in the profile by any answer: the question is asked once per profile.
    const char* const kAnsweredKey = "rateme_answered";
    cRateMe* g_rateMe = nullptr;

    // Whether the player answered already. The events store keeps no rating records, so the
    // answer lives in the profile.
    bool hasRateMeEvent()
    {
        const cGameState* state = getGameState();
        return state && state->getInt(kAnsweredKey, 0) != 0;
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
    if (threeMedals == 3 || threeMedals + twoMedals == 5 || completed == 15)
        show(true);
}

void cRateMe::clearWidgets()
{
    m_gui->clear();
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
    cGameState* state = getGameState();
    if (state)
    {
        state->setInt(kAnsweredKey, 1);
        if (command == kNever)
            state->setInt("rateme_no", 1);
        state->save();
    }
    // The rating bonus as a free-money record: taking it reports it, pays what "bank/free_page.xml"
    // gives for "rateme" and, unless the player said never, opens the rating page. The store
    // refuses rating records, so the record is the dialog's own and goes with the answer.
    cFreeMoneyEventInfo event(kEventName);
    switch (command)
    {
    case kYes:
        reportAnswer("yes");
        event.markDone();
        break;
    case kLater:
        reportAnswer("later");
        break;
    case kNever:
        reportAnswer("no");
        // Marked done without a reward.
        event.m_rewardType = 0;
        event.m_amount = 0;
        event.markDone();
        break;
    default:
        break;
    }
    show(false);
    return true;
}
