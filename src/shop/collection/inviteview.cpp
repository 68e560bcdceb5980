// The invite view: the first-time bonus, the bot cards and the friends list.
#include "shop/collection/inviteview.h"

#include "boundedconvert.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/messagebox.h"
#include "common/notices.h"
#include "common/pointer.h"
#include "common/price.h"
#include "common/reward.h"
#include "common/textmessages.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "controls/pagedslider.h"
#include "convert.h"
#include "debug.h"
#include "engine/engine.h"
#include "friends/someservice.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/collection/commanderslideritem.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    const char* const kLayout = "shop/invite_commanders_view.xml";
    constexpr int kBonusNotice = 48;

    // Gets the object back from the number stored with a button's listener. The listener must be
    // the very function that was registered, and T the type whose pointer was stored, since
    // reinterpret_cast checks nothing.
    template <class T>
    T* viewFrom(guiButton* button, void (*listener)(guiButton*))
    {
        return button ? reinterpret_cast<T*>(button->getData("release", listener)) : nullptr;
    }
}

// The children exist only after load, so the name and the check box are set after it. The box
// starts unticked; fillFriendsList ticks it once the row is in the list.
cFriendsListElement::cFriendsListElement(const cFriendInfo& info, Engine::iXML* node) : guiUnion(0), m_info(info)
{
    load(node);
    if (auto* name = dynamic_cast<guiText*>(getChild("friend_name")))
        name->setText(Engine::utf8ToWide(m_info.m_name));
    if (guiCheckBox* selection = getSelection())
        selection->setState(0);
}

guiCheckBox* cFriendsListElement::getSelection()
{
    return dynamic_cast<guiCheckBox*>(getChild("selection"));
}

// Builds the view from its layout, then either lists the friends at once or waits for a login.
// Without the layout it stops early, with no listener and no cards.
cInviteView::cInviteView(cTowersListControl* owner)
    : m_owner(owner), m_items(std::make_unique<guiManager>()), m_slider(std::make_unique<cSlider>(nullptr))
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cInviteView, layout not found: %s", kLayout);
        return;
    }
    load(document);
    setChildVisible("wait_anim", true);
    if (auto* friends = dynamic_cast<guiList*>(getChild("friends")))
        friends->clear();
    // Without the social service the login and friends parts keep their loaded state.
    if (cSomeService* service = cSomeService::getInstance())
    {
        const bool loggedIn = service->isSocialLoggedIn();
        setChildVisible("login_btn", !loggedIn);
        setChildVisible("select_all", loggedIn);
        setChildVisible("wait_anim", loggedIn);
        if (loggedIn)
            fillFriendsList();
        else
        {
            // Registration and the count go together: stopListening takes a count of 0 to mean
            // that no listener is registered.
            service->addListener(&cInviteView::onServiceEvent, this);
            ++m_pendingCount;
        }
    }
    // Has to follow load, which supplies the item prototype and sets up the slider.
    makeCards();
}

cInviteView::~cInviteView()
{
    // The service must not wake a view that is gone.
    stopListening();
    // The slider forgets its items before the manager deletes them.
    m_slider.reset();
    m_items.reset();
}

void cInviteView::load(Engine::iXML* node)
{
    cTemplateDialog::load(node);
    if (!node)
        return;
    // A bonus is never negative (nor a huge unsigned number read from a minus sign).
    int bonus = static_cast<int>(m_firstTimeBonus);
    // The text is read into a signed int, starting from the present value, and converted only
    // after the range check.
    wstringToIntWithin(bonus, node->getAttribute("first_time_bonus"), 0, readRanges::kMostAmount);
    m_firstTimeBonus = static_cast<unsigned>(bonus);
    m_noBotsText = node->getAttribute("no_available_bots");
    Engine::iXML* child = nullptr;
    if (node->getChild("list_item_proto", child))
        m_listItemProto = child;
    if (node->getChild("commanders_slider", child) && child)
    {
        // A layout without a rect leaves the slider area as it was.
        if (!child->getAttribute("rect").empty())
        {
            float rect[4] = {0, 0, 0, 0};
            wstringToFloat4Within(rect, child->getAttribute("rect"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
            m_sliderRect = Engine::cRect(rect[0], rect[1], rect[2], rect[3]);
        }
        m_slider->load(child);
    }
    if (node->getChild("slider_item", child))
        m_sliderItemProto = child;
}

// Connects the buttons that the layout has; a missing one is skipped. The stored number is this as
// a cInviteView pointer, which is what viewFrom turns it back into.
void cInviteView::onLoaded()
{
    cTemplateDialog::onLoaded();
    const std::pair<const char*, void (*)(guiButton*)> buttons[] = {
        {"buy_btn", &cInviteView::onBuyBot}, {"invite_btn", &cInviteView::onInvite}, {"close_btn", &cInviteView::onClose},
        {"select_all", &cInviteView::onSelectAll}, {"login_btn", &cInviteView::onLogin}};
    for (const auto& [name, listener] : buttons)
        if (hasChild(name))
            addActionListener(name, "release", listener, reinterpret_cast<intptr_t>(this));
    // The back key closes the view as its close button does.
    setCloseButtonId(getChildId("close_btn"));
}

// Fills the slider with one card per unused bot, or with a single card bearing the "no bots" text.
// A card goes into three places: m_items, which updates, draws and deletes it, m_slider, which
// lays it out, and m_cards, where getCurrentCard finds it by index.
void cInviteView::makeCards()
{
    cBotsStore* bots = cBotsStore::getInstance();
    if (!bots || !m_sliderItemProto)
        return;
    const std::vector<cFriendInfo> unused = bots->getUnusedBots();
    const auto addCard = [this](cCommanderSliderItem* card) {
        m_items->add(card);
        m_slider->addItem(card);
        m_cards.push_back(card);
    };
    for (const cFriendInfo& bot : unused)
    {
        // The size of m_cards keeps the ids apart: if the next child id is 20, the first three
        // cards get 20, 21 and 22.
        auto* card = new cCommanderSliderItem(getNextChildId() + static_cast<int>(m_cards.size()), this);
        card->load(m_sliderItemProto);
        card->fillForBot(bot);
        addCard(card);
    }
    if (unused.empty())
    {
        auto* card = new cCommanderSliderItem(getNextChildId(), this);
        card->load(m_sliderItemProto);
        card->setName(Engine::wideToUtf8(m_noBotsText));
        // The empty price and the removed avatar button leave this card with the text alone, as
        // there is no bot behind it.
        card->setCost(sPrice());
        card->removeAvatarButton();
        addCard(card);
    }
    // Arranged once, after the last card is in.
    m_slider->arrange();
}

// Pays the bonus on the first showing for a profile. The "invite_view_appeared" value is what
// prevents a second payment, so it is set in the same step as the coins and both go into one save.
void cInviteView::show()
{
    cTemplateDialog::show();
    cGameState* state = getGameState();
    if (state && state->getInt("invite_view_appeared", 0) == 0)
    {
        state->changeCoins(static_cast<int>(m_firstTimeBonus));
        state->setInt("invite_view_appeared", 1);
        state->save();
        Engine::debugLog("invite view: first-time bonus of %u coins paid", m_firstTimeBonus);
        if (iNotices* notices = getNotices())
            notices->notifyAmount(kBonusNotice, static_cast<int>(m_firstTimeBonus));
    }
    cBotsStore* bots = cBotsStore::getInstance();
    // With no unused bot there is nothing to buy; update repeats the test, since the last one may
    // go while the view is open.
    if (bots && !bots->hasUnusedBots())
        if (guiObject* buy = getChild("buy_btn"))
            buy->setEnabled(false);
}

// The text is its own pattern: the formatted result replaces it. An object that is not a guiText
// is left alone.
void cInviteView::formatBonusText(guiObject* message, int bonus)
{
    if (auto* text = dynamic_cast<guiText*>(message))
        text->setText(formatRewardText(text->getText(), bonus));
}

int cInviteView::update(float dt)
{
    // The count rises by one at registration and by one per logged-in event. Two such events take
    // it from 1 to 3, and the next update then stops listening. The second event can still bring
    // friends that the first did not have.
    if (m_pendingCount > 2)
        stopListening();
    // The animation can only be turned off here, never on: it stays visible while the view is
    // still listening.
    if (guiObject* wait = getChild("wait_anim"))
        setChildVisible("wait_anim", wait->isVisible() && m_pendingCount != 0);
    Engine::cVector2 pointer;
    const bool pressed = isPointerDown(0, &pointer);
    // A press outside the slider's area does not reach the slider, so dragging elsewhere in the
    // view does not turn its pages. The area is the one worked out by the last draw.
    if (!pressed || m_sliderClip.contains(pointer))
        m_slider->update(dt);
    m_items->setClipRect(&m_sliderClip);
    m_items->update(dt);
    cBotsStore* bots = cBotsStore::getInstance();
    if (bots && !bots->hasUnusedBots())
        if (guiObject* buy = getChild("buy_btn"))
            buy->setEnabled(false);
    // Cleared before the base update, during which a press of the close button may run closeView
    // and set it. The test below then tells a press that was handled from a back key that was not.
    m_closeHandled = false;
    const int result = cTemplateDialog::update(dt);
    // The back key reports the close button without pressing it.
    if (result != 0 && result == m_closeButtonId && !m_closeHandled)
        closeView();
    return result;
}

// The common way out for the close button, the back key and the invite button. The flag is set so
// that update does not close the view a second time.
void cInviteView::closeView()
{
    m_closeHandled = true;
    hide();
    // The social service must not keep waking a view that may go before the next refresh.
    stopListening();
}

void cInviteView::draw()
{
    cTemplateDialog::draw();
    if (!isVisible())
        return;
    Engine::cVector2 corner;
    getScreenPosition(corner);
    // The layout's rect is relative to the view, while clipping and the pointer test need screen
    // coordinates: a left of 10 in a view at x 100 becomes 110. It is worked out on each visible
    // draw, so it follows a view that moves.
    m_sliderClip = Engine::cRect(m_sliderRect.left + corner.x, m_sliderRect.top + corner.y, m_sliderRect.right + corner.x,
                                 m_sliderRect.bottom + corner.y);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // What was queued before must be drawn without the clip, and the slider's own drawing must be
    // flushed before the clip is taken off below; otherwise the clip would apply to the wrong
    // items.
    renderer->flush();
    renderer->setClipRect(&m_sliderClip);
    m_slider->render();
    m_items->draw();
    renderer->flush();
    renderer->setClipRect(nullptr);
}

void cInviteView::setAllFriendsChecked(bool checked)
{
    auto* friends = dynamic_cast<guiList*>(getChild("friends"));
    if (!friends)
        return;
    for (size_t i = 0; i < friends->getItemCount(); ++i)
        if (auto* element = dynamic_cast<cFriendsListElement*>(friends->getItem(static_cast<int>(i))))
            if (guiCheckBox* selection = element->getSelection())
                selection->setState(checked ? 1 : 0);
}

// May run more than once, as each logged-in event calls it. It adds to the list without clearing
// it, and needs the friends list, the game state and the row prototype to do anything.
void cInviteView::fillFriendsList()
{
    auto* friends = dynamic_cast<guiList*>(getChild("friends"));
    cGameState* state = getGameState();
    if (!friends || !state || !m_listItemProto)
        return;
    for (const cFriendInfo& info : state->getFriendsStore().getFriends())
    {
        // The insert fails for an id that is already listed, so a friend gets one row however
        // often the list is filled.
        if (!m_listedFriends.insert(info.m_fuid).second)
            continue;
        friends->addItem(new cFriendsListElement(info, m_listItemProto));
    }
    // The box and the rows are set together so that they agree.
    if (auto* all = dynamic_cast<guiCheckBox*>(getChild("select_all")))
        all->setState(1);
    setAllFriendsChecked(true);
    Engine::debugLog("invite view: %zu friends listed", m_listedFriends.size());
}

// Joins the ids of the ticked rows with commas and none at the ends: ticked a and c out of a, b, c
// give "a,c". With no ticked row or no list the result is empty.
std::string cInviteView::collectInvitedIds()
{
    std::string ids;
    auto* friends = dynamic_cast<guiList*>(getChild("friends"));
    if (!friends)
        return ids;
    for (size_t i = 0; i < friends->getItemCount(); ++i)
    {
        auto* element = dynamic_cast<cFriendsListElement*>(friends->getItem(static_cast<int>(i)));
        guiCheckBox* selection = element ? element->getSelection() : nullptr;
        if (!selection || !selection->isChecked())
            continue;
        if (!ids.empty())
            ids += ',';
        ids += element->getInfo().m_fuid;
    }
    return ids;
}

// Finds the first card of the current page. With 3 columns and 1 row, page 2 starts at card 6. A
// negative page counts as 0, and an index past the last card gives null, which the caller has to
// expect.
cCommanderSliderItem* cInviteView::getCurrentCard()
{
    // The slider holds its scheme within bounds whose product stays small; the page count
    // times it is taken wide.
    const size_t perPage = static_cast<size_t>(m_slider->getColumns()) * static_cast<size_t>(m_slider->getRows());
    const size_t index = static_cast<size_t>(std::max(m_slider->getCurrentPage(), 0)) * perPage;
    return index < m_cards.size() ? m_cards[index] : nullptr;
}

// Checks the connection before touching the view, so after the message the login button is still
// enabled for another try.
void cInviteView::onLogin(guiButton* button)
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    if (engine && !engine->isInternetConnected())
    {
        showMessageBox(Engine::wideToUtf8(findTextMessage("common/messages.xml", "networkisnotawailable")));
        return;
    }
    if (auto* view = viewFrom<cInviteView>(button, &cInviteView::onLogin))
        view->startLogin();
}

void cInviteView::startLogin()
{
    if (guiObject* login = getChild("login_btn"))
        login->setEnabled(false);
    if (cSomeService* service = cSomeService::getInstance())
    {
        setChildVisible("wait_anim", true);
        service->authorize();
    }
}

// Safe to repeat: with a count of 0 it returns at once. The count is cleared even when the service
// no longer exists, because there is nothing left to unregister from.
void cInviteView::stopListening()
{
    if (m_pendingCount == 0)
        return;
    if (cSomeService* service = cSomeService::getInstance())
        service->removeListener(&cInviteView::onServiceEvent);
    m_pendingCount = 0;
}

// The service's callback; object is the cInviteView pointer given to addListener in the
// constructor, so the listener must be removed before the view goes. An event without a login
// brings the login button back, enabled, and leaves the count alone.
void cInviteView::onServiceEvent(void* object)
{
    auto* view = static_cast<cInviteView*>(object);
    cSomeService* service = cSomeService::getInstance();
    if (!view || !service)
        return;
    const bool loggedIn = service->isSocialLoggedIn();
    view->setChildVisible("login_btn", !loggedIn);
    if (guiObject* login = view->getChild("login_btn"))
        login->setEnabled(!loggedIn);
    view->setChildVisible("select_all", loggedIn);
    if (loggedIn)
    {
        view->fillFriendsList();
        ++view->m_pendingCount;
    }
}

void cInviteView::onInvite(guiButton* button)
{
    auto* view = viewFrom<cInviteView>(button, &cInviteView::onInvite);
    if (!view)
        return;
    cSomeService* service = cSomeService::getInstance();
    // Without a login the press starts one and the view stays open; the player has to press again
    // to send the invitations.
    if (service && !service->isSocialLoggedIn())
    {
        view->startLogin();
        return;
    }
    view->closeView();
    const std::string ids = view->collectInvitedIds();
    // The ids are passed on even when the string is empty.
    if (service)
        service->inviteFriends(ids);
    else if (!ids.empty())
        // Without a social service there is nobody to hand the invitations to.
        Engine::debugLog("invite view: no social service to invite %s", ids.c_str());
}

void cInviteView::onClose(guiButton* button)
{
    if (auto* view = viewFrom<cInviteView>(button, &cInviteView::onClose))
        view->closeView();
}

// The rows get the opposite of what the box reports during this call, so they match the box only
// if it switches after its listener has run.
void cInviteView::onSelectAll(guiButton* button)
{
    auto* view = viewFrom<cInviteView>(button, &cInviteView::onSelectAll);
    auto* all = view ? dynamic_cast<guiCheckBox*>(view->getChild("select_all")) : nullptr;
    if (all)
        view->setAllFriendsChecked(!all->isChecked());
}

// Like the other handlers, it is a static function that finds its view through the button's stored
// data; with no view the press does nothing.
void cInviteView::onBuyBot(guiButton* button)
{
    if (auto* view = viewFrom<cInviteView>(button, &cInviteView::onBuyBot))
        view->buyCurrentBot();
}
