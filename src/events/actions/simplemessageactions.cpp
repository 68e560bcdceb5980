// Simple-message row handlers, and the message's choice of its row's handler.
#include "events/actions/simplemessageactions.h"

#include "actions/actionsmanager.h"
#include "actions/bonusaction.h"
#include "actions/effectivedefenseaction.h"
#include "bank/bankdialog.h"
#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/purchases.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "events/simplemessageeventinfo.h"
#include "gui/guiobject.h"
#include "gui/guitext.h"
#include "messagecenter/messagecenter.h"
#include "missionselector/selectionmanager.h"
#include "shop/shopextendedview.h"

#include "platform/platform.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // Replaces the first occurrence of what; false when there is none.
    bool replaceFirst(std::wstring& text, const std::wstring& what, const std::wstring& by)
    {
        // Only the leftmost match changes, so repeated calls with the same placeholder fill a text
        // from left to right: "%d and %d" with 500 becomes "500 and %d", and the next call fills
        // the second.
        const size_t at = text.find(what);
        if (at == std::wstring::npos)
            return false;
        text.replace(at, what.size(), by);
        return true;
    }
}

void cOpenBankMessageAction::onCommand(const std::string&)
{
    // The tap is reported whether or not there was a bank to open.
    openBankPage();
    reportTap(m_pageName);
}

void cOpenBankMessageAction::refresh(float dt)
{
    cActionForEvent::refresh(dt);
    // The game offers no bank: a button that would open it does nothing, so it is not shown.
    if (guiObject* open = findChild("open_btn"))
        open->setVisible(getBankDialog() != nullptr);
}

void cOpenBankMessageAction::openBankPage() const
{
    if (cBankDialog* bank = getBankDialog())
        bank->showPage(m_pageName);
}

void cActionForStartBonusActionEvent::onCommand(const std::string&)
{
    // Repeats the base's two steps instead of calling its onCommand, which would report the page
    // name "buy_page".
    openBankPage();
    reportTap("BonusAction");
}

void cActionForStartBonusActionEvent::refresh(float dt)
{
    // Goes through the bank handler's refresh, not straight to cActionForEvent's, so "open_btn" is
    // shown or hidden here too.
    cOpenBankMessageAction::refresh(dt);
    cActionsManager* actions = getActionsManager();
    if (auto* bonus = actions ? dynamic_cast<cBonusAction*>(actions->getAction(kActionBonus)) : nullptr)
        fillBonusActionText(dynamic_cast<guiText*>(findChild("description")), bonus);
}

void cActionEffectiveDefenceActionEvent::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // The multiplier is written once, at attach, while the bonus action's text above is filled
    // again on each refresh.
    cActionForEvent::attach(owner, alreadyRegistered);
    cActionsManager* actions = getActionsManager();
    if (auto* defence = actions ? dynamic_cast<cEffectiveDefenseAction*>(actions->getAction(kActionEffectiveDefence)) : nullptr)
        fillEffectiveDefenceText(dynamic_cast<guiText*>(findChild("description")), defence);
}

void cActionShowBegginersPackActionEvent::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    cActionForEvent::attach(owner, alreadyRegistered);
    auto* description = dynamic_cast<guiText*>(findChild("description"));
    if (!description)
        return;
    // Opened only after the description is found, so the early return above has no document to
    // release.
    Engine::iXML* pack = openDataXml("game/beginers_pack_dialog.xml");
    if (!pack)
        return;
    // Stays empty without a purchases object, and "%s" is then replaced by nothing.
    std::wstring price;
    if (cPurchases* purchases = getPurchases())
        price = purchases->getPurchase(Engine::wideToUtf8(pack->getAttribute("purchase_key"))).m_priceText;
    std::wstring text = description->getText();
    replaceFirst(text, L"%s", price);
    // The three values share one placeholder, so their order here must match the text: coins,
    // stars, then the extra count. "%d coins, %d stars, +%d" with 1000, 50 and 3 becomes "1000
    // coins, 50 stars, +3". Reordering the list would put numbers beside the wrong words.
    for (const char* value : {"packcoins", "packstars", "packaddcount"})
        replaceFirst(text, L"%d", pack->getAttribute(value));
    // Released after the last attribute is read; the filled text is a separate string and outlives
    // the document.
    releaseXml(pack);
    description->setText(text);
}

void cActionShowBegginersPackActionEvent::onCommand(const std::string&)
{
    // Nothing creates a beginners pack dialog (no screen offers one), so there is none to show.
    reportTap("ShowBegginersPack");
}

void cNewWorldEventAction::onCommand(const std::string& name)
{
    if (!m_union || name != "accept_btn")
        return;
    openHolidayWorld();
    execute();
}

void cNewWorldEventAction::openHolidayWorld()
{
    cGameState* state = getGameState();
    cMessageCenter* messages = getMessageCenter();
    auto* selection = dynamic_cast<cSelectionManager*>(getModeScreen(kModeSelection));
    // All three are checked before anything is changed, so a missing one leaves the selected world
    // and the message centre as they were.
    if (!state || !messages || !selection)
        return;
    const int index = getWorldIndex(static_cast<int>(getAppSettings().holiday4World));
    // The page and the current world get the same index, which keeps the selector's page and the
    // selected world in step.
    state->setInt("last_selected_page", index);
    state->setCurrentWorld(index);
    messages->hide();

    constexpr int kWorldSelector = 1;
    switch (appMode)
    {
    case kModeMainMenu:
        // Set before the mode switch, so the selection screen is entered with the world selector
        // already chosen as its start.
        getModeLinks().selectionStartMode = kWorldSelector;
        switchAppMode(kModeSelection, true);
        break;
    case kModeShop:
    {
        // A shop over the selection screen closes first, as its close button would.
        auto* shop = dynamic_cast<cShopExtendedView*>(getModeScreen(kModeShop));
        // A shop opened from elsewhere stays open: the world is already selected and the message
        // centre hidden, but no selector is shown over the shop.
        if (!shop || shop->getReturnMode() != kModeSelection)
            break;
        shop->requestClose(shop->getChildId("close"));
        getModeLinks().selectionStartMode = kWorldSelector;
        selection->showWorldSelector();
        break;
    }
    case kModeSelection:
        getModeLinks().selectionStartMode = kWorldSelector;
        selection->showWorldSelector();
        break;
    // In the remaining modes only the stored selection changes; the screen stays where it is.
    default:
        break;
    }
}

void cRescueDeerAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    cActionForEvent::attach(owner, alreadyRegistered);
    auto* description = dynamic_cast<guiText*>(findChild("description"));
    cGameState* state = getGameState();
    if (!description || !state)
        return;
    std::wstring text = description->getText();
    // The whole three-character marks are replaced, so the letter after "%d" tells the counts
    // apart: "%dc of %dt" with 3 found and 10 in all becomes "3 of 10".
    replaceFirst(text, L"%dc", std::to_wstring(cGameState::countCollectedPrizeBoxes(state->getPrizeBoxWord(0))));
    replaceFirst(text, L"%dt", std::to_wstring(getAppSettings().holiday4PrizeBoxCount));
    description->setText(text);
}

void cWatchSomethingInInternetAction::onCommand(const std::string& name)
{
    if (name != "watch")
        return;
    Engine::platform::openUrlInBrowser(m_url);
    execute();
    // Reports the address itself, so taps on different links can be told apart.
    reportTap(m_url);
}

cActionForEvent* cSimpleMessageEventInfo::createAction()
{
    // Called for its effect alone, as the result is dropped; it comes before the action name is
    // read and should stay there.
    getMessageLayout();
    const std::string& action = getActionName();
    cActionForEvent* created = nullptr;
    if (action == "bonus_action")
        created = new cActionForStartBonusActionEvent();
    else if (action == "show_begginerspack")
        created = new cActionShowBegginersPackActionEvent();
    else if (action == "start_effective_defense_action")
        created = new cActionEffectiveDefenceActionEvent();
    else if (action == "new_world_event_action")
        created = new cNewWorldEventAction();
    else if (action == "rescue_deer_action")
        created = new cRescueDeerAction();
    else
        created = new cActionForEvent();
    // None of the constructors called here is given the record, so the handler is tied to its
    // message by this id.
    created->m_eventId = m_id;
    return created;
}
