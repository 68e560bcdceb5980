// cInviteView: the dialog in which the player gets more commanders. The first opening pays a
// coin bonus; the bots not used yet are offered as cards in a slider and bought with "buy_btn";
// a player logged in to the social network may invite friends (none on this platform, where
// the login and friends parts keep their loaded state and "invite_btn" only closes the view).
#pragma once

#include "rect.h"
#include "ui/templatedialog.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/friendinfo.h"

class cCommanderSliderItem;
class cSlider;
class cTowersListControl;
class guiButton;
class guiCheckBox;
class guiManager;
class guiObject;

// One friend of the friends list: a tick box ("selection") and the name ("friend_name").
class cFriendsListElement : public guiUnion
{
public:
    cFriendsListElement(const cFriendInfo& info, Engine::iXML* node);
    guiCheckBox* getSelection();
    const cFriendInfo& getInfo() const { return m_info; }

private:
    cFriendInfo m_info;
};

class cInviteView : public cTemplateDialog
{
public:
    // Reads "shop/invite_commanders_view.xml" and makes one card per unused bot (one
    // placeholder card when none is left). The owner is told about a bought bot.
    explicit cInviteView(cTowersListControl* owner);
    ~cInviteView() override;

    void load(Engine::iXML* node) override;
    void onLoaded() override;
    // Shows the view; the first time for the profile it pays "first_time_bonus" coins with
    // notice 48. "buy_btn" is disabled when no bot is left.
    void show() override;
    int update(float dt) override;
    // Draws the dialog, then the cards clipped to the slider's rectangle.
    void draw() override;

    // The message text with the bonus in place of its first "%d" (notice 48's text).
    static void formatBonusText(guiObject* message, int bonus);
    void setAllFriendsChecked(bool checked);
    // Lists the social-network friends not listed yet, all ticked.
    void fillFriendsList();
    // The card of the slider's current page, or null.
    cCommanderSliderItem* getCurrentCard();
    const std::vector<cCommanderSliderItem*>& getCards() const { return m_cards; }
    cSlider* getSlider() const { return m_slider.get(); }
    unsigned getFirstTimeBonus() const { return m_firstTimeBonus; }
    // The user ids of the ticked friends in list order, joined by ",".
    std::string collectInvitedIds();
    // Buys the bot of the current card (the "buy_btn" listener's work).
    void buyCurrentBot();

    static void onLogin(guiButton* button);
    static void onInvite(guiButton* button);
    static void onClose(guiButton* button);
    static void onSelectAll(guiButton* button);
    static void onBuyBot(guiButton* button);
    // The social service's queue drained: the login parts follow the login state, and a logged-in
    // player's new friends are listed.
    static void onServiceEvent(void* view);

private:
    void makeCards();
    // Hides the view and leaves the social service's listeners.
    void closeView();
    // Disables "login_btn", shows "wait_anim" and starts the social authorisation.
    void startLogin();
    // Leaves the social service's listeners when registered.
    void stopListening();

    cTowersListControl* m_owner;
    Engine::iXML* m_listItemProto = nullptr;
    // The user ids of the friends listed: the friends to invite may be as many as the social
    // network sends, each looked up as it is listed.
    std::unordered_set<std::string> m_listedFriends;
    unsigned m_firstTimeBonus = 0;
    std::wstring m_noBotsText;
    int m_pendingCount = 0;
    // The close was handled in this update (by a button), so the back key's report of the close
    // button closes nothing more.
    bool m_closeHandled = false;
    std::unique_ptr<guiManager> m_items;
    std::unique_ptr<cSlider> m_slider;
    Engine::cRect m_sliderRect;
    Engine::cRect m_sliderClip;
    Engine::iXML* m_sliderItemProto = nullptr;
    std::vector<cCommanderSliderItem*> m_cards;
};
