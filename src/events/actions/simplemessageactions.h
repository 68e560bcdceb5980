// The command handlers of the message centre's simple messages (and of the rows that open a bank
// page or a web page): each runs one game action and, where it says so, takes its message.
// cSimpleMessageEventInfo::createAction picks the class by the message's action name.
#pragma once

#include "events/actionforevent.h"

// Any command opens a page of the bank (when there is a bank) and reports the page's name; the
// message stays.
class cOpenBankMessageAction : public cActionForEvent
{
public:
    explicit cOpenBankMessageAction(const std::string& pageName) : m_pageName(pageName) {}
    void onCommand(const std::string& name) override;
    // The mirror; the row's "open_btn" shows only while there is a bank to open.
    void refresh(float dt) override;

protected:
    // The bank on the page, when there is a bank.
    void openBankPage() const;

    std::string m_pageName;
};

// A started bonus action: the bank's buy page, reported as "BonusAction".
class cActionForStartBonusActionEvent : public cOpenBankMessageAction
{
public:
    cActionForStartBonusActionEvent() : cOpenBankMessageAction("buy_page") {}
    void onCommand(const std::string& name) override;
    // The mirror, then the description from the running bonus action (time left and percent);
    // unchanged without one.
    void refresh(float dt) override;
};

// The beginners pack offer: its description gets the pack's price, coins, stars and extra count.
class cActionShowBegginersPackActionEvent : public cActionForEvent
{
public:
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    // Reports "ShowBegginersPack"; the message stays.
    void onCommand(const std::string& name) override;
};

// The effective-defence notice: any command takes it.
class cActionEffectiveDefenceActionEvent : public cActionForEvent
{
public:
    // Attaches, then the description's first "%d" becomes the effective defence's money
    // multiplier; unchanged without that action.
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
};

// The holiday world's opening: "accept_btn" takes the player to it and takes the message.
class cNewWorldEventAction : public cActionForEvent
{
public:
    void onCommand(const std::string& name) override;
    // The holiday world becomes the selected one and the world selector opens on it (from the
    // main menu, the selection screen or a shop over it); the message centre hides. Nothing
    // without a game state, a message centre or a selection screen.
    void openHolidayWorld();
};

// The deer rescue: its description counts the prize boxes found ("%dc") of all ("%dt"); any
// command takes the message.
class cRescueDeerAction : public cActionForEvent
{
public:
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
};

// "watch" opens a web address (http or https only) and takes the record.
class cWatchSomethingInInternetAction : public cActionForEvent
{
public:
    explicit cWatchSomethingInInternetAction(const std::string& url) : m_url(url) {}
    void onCommand(const std::string& name) override;

private:
    std::string m_url;
};
