// Free-money row handlers.
#include "events/freemoneyaction.h"

#include "common/gamestate.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "gui/guitext.h"
#include "help/tutorial.h"
#include "help/tutorialmanager.h"
#include "ui/configurableguiunion.h"

#include "debug.h"
#include "engine/reportsystem.h"

namespace
{
    constexpr int kBankTutorial = 10;
    constexpr wchar_t kStarGlyph = 169;
    constexpr wchar_t kCoinGlyph = 174;
}

void cFreeMoneyAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // The base comes first: updateAmount reads m_union to find the "amount" text.
    cActionForEvent::attach(owner, alreadyRegistered);
    updateAmount();
}

void cFreeMoneyAction::onCommand(const std::string& name)
{
    if (name != "get")
        return;
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials)
        return;
    // A missing hint only skips the step change; the tutorial is still marked done.
    if (cTutorial* hint = tutorials->getTutorial(kBankTutorial))
        hint->setStep(3);
    tutorials->setDone(kBankTutorial, true);
}

// A record that is gone or of another kind, a row without an "amount" text, reward type 0 or a
// zero amount each leave the text as the layout gave it.
void cFreeMoneyAction::updateAmount()
{
    cEventsStore* store = getEventsStore();
    auto* event = store ? dynamic_cast<cFreeMoneyEventInfo*>(store->findEventById(m_eventId)) : nullptr;
    auto* amount = m_union ? dynamic_cast<guiText*>(m_union->getChild("amount")) : nullptr;
    if (!event || !amount || event->m_rewardType == 0 || event->getAmount() == 0)
        return;
    // Type 0 has already returned, so whatever is not stars gets the coin glyph: type 2 with 50
    // gives glyph 174, a space and "50".
    std::wstring text(1, event->m_rewardType == 1 ? kStarGlyph : kCoinGlyph);
    text += L" " + std::to_wstring(event->getAmount());
    amount->setText(text);
}

void cWatchPromoAction::onCommand(const std::string& name)
{
    if (name != "get")
        return;
    // The base may return early without a tutorial manager; that leaves only the base, and the
    // steps below still run.
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- WatchPromo ---");
    execute();
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("WatchPromo", 0);
}

cActionForEvent* createFreeMoneyAction(const cFreeMoneyEventInfo& event)
{
    if (event.getUniqueName() != "watchpromo")
        return nullptr;
    auto* action = new cWatchPromoAction();
    // The handler keeps the id, not the record's address, and updateAmount looks the record up
    // again, so a record deleted meanwhile is simply not found.
    action->m_eventId = event.m_id;
    return action;
}
