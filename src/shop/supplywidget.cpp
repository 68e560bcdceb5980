// A supply kind in the shop's supplies column.
#include "shop/supplywidget.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/price.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/suppliescontrol.h"
#include "convert.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "game/game.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "xml/xml.h"

#include <string>

namespace
{
    // Sells one supply kind and keeps its display current. The constructor reads the kind from the
    // node. Each update() then sets the icons, texts and button states again from the profile and
    // the supplies control, and a click on the "buy" child ends in buy(). The price shown, the
    // affordability check and the amount charged are all taken from getCurrentPrice(). The
    // auto-repair kind also moves the supplies hint forward.
    constexpr int kAutoRepair = 0;
    constexpr int kSuppliesHint = 9;

    cTutorial* liveSuppliesHint()
    {
        cTutorialManager* tutorials = getTutorialManager();
        return tutorials ? tutorials->getTutorial(kSuppliesHint) : nullptr;
    }

    bool isAffordable(const sPrice& price)
    {
        const cGameState* state = getGameState();
        if (price.isStars())
            return state && price.getAmount() <= state->getStars();
        if (price.isCoins())
            return state && price.getAmount() <= state->getCoins();
        // A price in neither stars nor coins counts as affordable here, so for such a price only
        // spendPrice() in buy() can refuse.
        return true;
    }
}

cSupplyWidget::cSupplyWidget(int id, Engine::iXML* node) : guiUnion(id)
{
    load(node);
    if (!node)
        return;
    std::string type;
    wstringToString(type, node->getAttribute("type"));
    m_kind = getSupplyTypeByName(type.c_str());
    wstringToString(m_unlockEffect, node->getAttribute("on_unlock_explosion"));
}

cSupplyWidget::~cSupplyWidget() = default;

sPrice cSupplyWidget::getCurrentPrice() const
{
    const cSuppliesControl* supplies = getSuppliesControl();
    // The range test comes first, so the unknown kind 10 stops before the availability lookup and
    // gets the default price.
    if (supplies && m_kind >= 0 && m_kind < 10 && cSuppliesControl::isSupplyAvailable(m_kind))
        return supplies->getPrice(m_kind);
    return sPrice();
}

int cSupplyWidget::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    const bool opened = m_kind >= 0 && m_kind < 10 && cSuppliesControl::isSupplyAvailable(m_kind);
    cTutorial* hint = liveSuppliesHint();
    const int buyId = getChildId("buy");
    if (m_kind == kAutoRepair)
    {
        // Step 0 or 1 jumps to 2 once this widget is visible and opened. The highlight below reads
        // the step afterwards, so the glow starts in the same update.
        if (isVisible() && opened && hint && hint->getStep() < 2)
            hint->setStep(2);
        const bool highlight = isVisible() && opened && hint && hint->getStep() == 2;
        if (auto* buy = dynamic_cast<guiButton*>(getChild("buy")))
            buy->setGlow(highlight);
        if (guiObject* back = getChild("supply_back"))
            back->setColor(highlight ? 0xFF00FF00u : 0xFFFFFFFFu);
    }
    // This stands outside the auto-repair test: a buy click on any kind's widget moves the hint to
    // step 3.
    if (hint && clicked != 0 && clicked == buyId)
        hint->setStep(3);
    setChildVisible("supply_icon", opened);
    setChildVisible("gray_supply_icon", !opened);
    auto* number = dynamic_cast<guiText*>(getChild("number_text"));
    if (opened)
    {
        if (auto* priceText = dynamic_cast<guiText*>(getChild("price_text")))
        {
            std::wstring text;
            getCurrentPrice().formatText(text);
            priceText->setText(text);
        }
        if (number)
            number->setText(std::to_wstring(getSupplyCount(m_kind)));
    }
    else if (number)
        number->setText(L"");
    const bool affordable = isAffordable(getCurrentPrice());
    for (const char* name : {"buy", "buy_button"})
        if (guiObject* button = getChild(name))
            button->setEnabled(affordable);
    // Buying comes after the texts are set, so the new count and price appear at the next update.
    if (clicked != 0 && clicked == buyId)
        buy();
    return clicked;
}

bool cSupplyWidget::buy()
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    const sPrice price = getCurrentPrice();
    // A kind not yet opened has the default price, which is refused here: it cannot be bought.
    if (!spendPrice(price))
        return false;
    // The supply is added only once the price is paid, and save() below comes after both, so the
    // saved profile holds the payment together with the supply.
    addSupplies(m_kind, 1);
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const std::string missions = std::to_string(state->getInt("finish_missions_count", 0));
        const std::string where = getWhereIs();
        reports->logEventWithParams("buy_supply", "supply", getSupplyName(m_kind), "mission_count", missions.c_str(),
                                    "whereis", where.c_str(), static_cast<const char*>(nullptr));
    }
    state->save();
    Engine::debugLog("cSupplyWidget: kind %d bought, %d in stock, coins %d", m_kind, getSupplyCount(m_kind), state->getCoins());
    if (cGame* mission = getRunningMission())
        mission->updateSupplyButtons();
    trackSpendPrice(price, makeIndexedName(m_kind, "buy_supply"));
    return true;
}
