// The notification queue, its banner's slide cycle and the completion of achievements.
#include "controls/notification.h"

#include "boundedconvert.h"
#include "common/adpopup.h"
#include "common/achievementids.h"
#include "common/appsettings.h"
#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "common/reward.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "controls/notificationback.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "logic/achievements.h"
#include "signals.h"
#include "textencoding.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Queues requests for notices and shows them one at a time as a banner built from the layout.
    // Requests enter through notify, which first records an achievement as complete and may in
    // turn complete the combined one. Each update either takes the next request, through
    // startNext, or moves the banner one frame through sliding in, waiting and sliding out, with
    // finishSlide closing a slide. These steps share the state, the position and the current
    // request, whose listener is told of the progress. Leaving the profile empties the queue and
    // cuts the cycle short.
    constexpr int kBackgroundId = 0;
    constexpr int kImageId = 1;
    constexpr int kTitleId = 2;
    constexpr int kMessageId = 3;
    // The combined achievement, worth a quarter for each of the four before it.
    constexpr int kCombinedKind = 21;
    constexpr int kFirstCombinedPart = 17;
    constexpr int kLastCombinedPart = 20;
    // Bounds of the layout's numbers: a banner shows for at most a minute (a longer one would
    // hold the queue), and is no wider than the background tiles it. Its places lie within a few
    // screens of the top, and each slide takes at most kMostSlideTime: a speed too slow for that
    // (or one that carries the banner nowhere in a float step) would hold every later notice
    // behind it.
    constexpr float kMostIdleTime = 60.0f;
    // The same bound as the background's own clamp, so a width accepted from the layout is not cut
    // again there.
    constexpr int kMostWidth = cNotificationBack::kMostWidth;
    constexpr float kMostOffset = 4096.0f;
    constexpr float kMostSpeed = 100000.0f;
    constexpr float kMostSlideTime = 10.0f;

    std::map<int, std::string> s_names;

    void fillNames()
    {
        if (!s_names.empty())
            return;
        // The place in this list is the kind: the first entry is 45 and the last 60, so a name put
        // in the middle would shift the kinds after it. The spelling has to match the "name" of
        // the layout's items, which startNext compares with it.
        const char* const names[] = {"START_EFECTIVE_DEFENSE_ACTION", "NOTIFICATION_START_BONUS_ACTION", "NOTIFICATION_BUY_STARS",
                                     "NOTIFICATION_BUY_COINS", "NOTIFICATION_BUY_GAME_MONEY", "NOTIFICATION_BUY_HEALTHS",
                                     "NOTIFICATION_START_BEGINNERS_PACK", "NOTIFICATION_BUY_BEGINNERS_PACK", "NOTIFICATION_RECIEVE_X_STARS",
                                     "NOTIFICATION_RECIEVE_X_COINS", "NOTIFICATION_TOURNAMENT_END_X", "NOTIFICATION_TOURNAMENT_FINISH",
                                     "NOTIFICATION_RECIEVE_X_PUMPKINS", "NOTIFICATION_HALLOWEEN_END", "NOTIFICATION_RECIEVE_X_GIFTS",
                                     "NOTIFICATION_NEWYEAR_2015_END"};
        s_names[44] = "NOTIFICATION_START_NEW_YEAR_2014_ACTION";
        int kind = 45;
        for (const char* name : names)
            s_names[kind++] = name;
    }

    Engine::cVector2 readPair(Engine::iXML* node, const char* key, const Engine::cVector2& fallback, float most)
    {
        // Starts as the fallback, so a component the read leaves alone keeps its earlier value.
        float pair[2] = {fallback.x, fallback.y};
        wstringToFloat2Within(pair, node->getAttribute(key), -most, most);
        return Engine::cVector2(pair[0], pair[1]);
    }

    // The message's text with the amount in place of its "%d" (the text callback of a reward
    // notice). The callback runs every frame the banner shows: once the amount has replaced the
    // "%d", the text is left as it is rather than reduced to the bare amount.
    void showRewardAmount(guiObject* message, int amount)
    {
        auto* text = dynamic_cast<guiText*>(message);
        if (!text)
            return;
        const std::wstring shown = text->getText();
        // For example, "Win %d" with 50 becomes "Win 50"; on the next frame there is no "%d" but
        // "50" is found, so the text stays.
        if (shown.find(L"%d") == std::wstring::npos && shown.find(std::to_wstring(amount)) != std::wstring::npos)
            return;
        text->setText(formatRewardText(shown, amount));
    }

    bool notificationIdle()
    {
        // Without a notification object there is no banner to wait for, which counts as idle.
        cNotification* notification = getNotification();
        return !notification || notification->isIdle();
    }
}

const std::map<int, std::string>& cNotification::getNotificationNames()
{
    fillNames();
    return s_names;
}

cNotification::cNotification() : m_gui(new guiManager)
{
    fillNames();
    setAdPopupIdleCheck(&notificationIdle);
    // The layout is kept after construction because startNext looks up each banner's item in it.
    m_layout = openDataXml("common/notifications.xml");
    if (m_layout)
    {
        wstringToFloatWithin(m_idleTime, m_layout->getAttribute("idle_time"), 0.0f, kMostIdleTime);
        m_speed = readPair(m_layout, "speed", m_speed, kMostSpeed);
        m_start = readPair(m_layout, "start", m_start, kMostOffset);
        m_target = readPair(m_layout, "target", m_target, kMostOffset);
        // Raises a slow downward speed so that the slide fits its time limit: from -200 to 0 the
        // distance is 200, so at least 20 units per second. Other motions are left alone, as
        // update ends those slides at once.
        if (m_speed.y > 0.0f && m_start.y < m_target.y)
            m_speed.y = std::max(m_speed.y, (m_target.y - m_start.y) / kMostSlideTime);
        m_position = m_start;
        // A second pointer to a widget handed to the manager. startNext and onProfileClosing
        // delete only ids 1 to 3, so it stays valid from one banner to the next.
        m_background = new cNotificationBack(kBackgroundId, m_layout, "background");
        m_gui->add(m_background);
    }
    placeWidgets();
    getProfileClosingSignal().connect(this, &cNotification::onProfileClosing);
}

cNotification::~cNotification()
{
    getProfileClosingSignal().disconnect(this, &cNotification::onProfileClosing);
    delete m_gui;
}

void cNotification::onProfileClosing(std::uint32_t)
{
    // The queue is swapped out before a listener is called, so a request queued from within
    // onFinished goes into the emptied m_queue and does not disturb the loop below.
    std::deque<sNotificationRequest> dropped;
    dropped.swap(m_queue);
    if (!dropped.empty() || m_state != 0)
        Engine::debugLog("cNotification: the profile is left; %d queued banner(s) and the one showing are dropped",
                         static_cast<int>(dropped.size()));
    for (const sNotificationRequest& request : dropped)
        if (request.listener)
            request.listener->onFinished();
    // When idle, the widgets of the last banner may still exist, but they are not drawn and
    // startNext deletes them.
    if (m_state == 0)
        return;
    m_gui->deleteObject(kImageId);
    m_gui->deleteObject(kTitleId);
    m_gui->deleteObject(kMessageId);
    m_current.callback = nullptr;
    // Ends the banner as a finished slide out would: idle, back at the start, and the listener
    // told and then forgotten.
    finishSlide(false);
    placeWidgets();
}

bool cNotification::isAchievementKind(int kind)
{
    return getAchievementNames().count(kind) != 0;
}

int cNotification::threshold()
{
    return static_cast<int>(getAppSettings().achievementComplete);
}

int cNotification::getAchievementProgress(int kind) const
{
    auto it = getAchievementNames().find(kind);
    Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem();
    if (it == getAchievementNames().end() || !achievements)
        return 0;
    return achievements->getValue(it->second);
}

bool cNotification::isAchievementComplete(int kind) const
{
    return getAchievementProgress(kind) >= threshold();
}

void cNotification::notify(const sNotificationRequest& request)
{
    // Other kinds have nothing to complete, so they are queued without a check, and the same kind
    // may wait more than once.
    if (!isAchievementKind(request.kind))
    {
        m_queue.push_back(request);
        return;
    }
    iEventsStore* store = getEventsStoreAccess();
    if (!store || !store->findEventByName(getNotificationName(request.kind)))
        return;
    // Keeps an achievement the system already holds as complete from showing its banner again.
    if (getAchievementProgress(request.kind) >= threshold())
        return;
    if (!request.silent)
    {
        if (cGameState* state = getGameState())
            state->save();
        if (Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem())
            achievements->setValue(getNotificationName(request.kind), threshold());
    }
    storeAchievementProgress(request.kind, static_cast<float>(threshold()));
    m_queue.push_back(request);
    // The combined kind comes back here through setAchievementProgress below; stopping at it ends
    // the recursion.
    if (request.kind == kCombinedKind)
        return;
    // Counted afresh on each completion, so the order in which the parts were earned does not
    // matter. Three complete parts give 3 * 100 * 0.25 = 75 and four give 100. A completion
    // outside 17 to 20 yields an unchanged count, which setAchievementProgress ignores if it is
    // already reached.
    int complete = 0;
    for (int kind = kFirstCombinedPart; kind <= kLastCombinedPart; ++kind)
        complete += isAchievementComplete(kind) ? 1 : 0;
    setAchievementProgress(kCombinedKind, static_cast<float>(complete) * 100.0f * 0.25f);
}

void cNotification::notifyKind(int kind)
{
    notify(sNotificationRequest{kind, nullptr, false, nullptr, 0});
}

void cNotification::notifyAmount(int kind, int amount)
{
    notify(sNotificationRequest{kind, nullptr, false, &showRewardAmount, amount});
}

void cNotification::setAchievementProgress(int kind, float value)
{
    if (static_cast<float>(getAchievementProgress(kind)) >= value)
        return;
    // notify records the threshold and not the value, so with a threshold of 100 a value of 130 is
    // stored as 100.
    if (value >= static_cast<float>(threshold()))
    {
        notify(sNotificationRequest{kind, nullptr, false, nullptr, 0});
        return;
    }
    auto it = getAchievementNames().find(kind);
    // The system takes whole numbers while the event below gets the exact value: 62.5 is written
    // as 62 here and as 62.5 there.
    if (it != getAchievementNames().end())
        if (Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem())
            achievements->setValue(it->second, Engine::truncateToInt(value));
    storeAchievementProgress(kind, value);
}

void cNotification::storeAchievementProgress(int kind, float value)
{
    // The exact comparison holds because notify passes the threshold through this same conversion,
    // and setAchievementProgress comes here only with values below it.
    if (iEventsStore* store = getEventsStoreAccess())
        store->storeAchievementProgress(getNotificationName(kind), value, value == static_cast<float>(threshold()));
}

void cNotification::placeWidgets()
{
    // Positions count from the middle of the screen. With a screen 1024 wide and a banner of 400,
    // m_position.x is -200 and the offset 512 - 200 = 312, which centres it.
    const int halfWidth = gfxRenderer::getScreenWidth() / 2;
    m_gui->setOffset(Engine::cVector2(static_cast<float>(halfWidth) + m_position.x, m_position.y));
}

// Sets the exact destination, so a long frame that overshoots leaves no error behind. On arrival
// the listener is called before the state changes; at the end it is called after the state is 0,
// so isIdle can already be true inside onFinished.
void cNotification::finishSlide(bool in)
{
    if (in)
    {
        if (m_current.listener)
            m_current.listener->onArrived();
        m_state = 2;
        m_position = m_target;
        m_waitLeft = m_idleTime;
        Engine::debugLog("cNotification: the banner is in");
        return;
    }
    m_state = 0;
    m_position = m_start;
    if (m_current.listener)
        m_current.listener->onFinished();
    // update checks the listener again after the slide, so clearing it here keeps onMove from
    // following onFinished.
    m_current.listener = nullptr;
}

void cNotification::update(float dt)
{
    // A banner taken here first moves in the next update, since this one returns at once.
    if (m_state == 0)
    {
        startNext();
        return;
    }
    m_gui->update(dt);
    if (m_current.callback)
        m_current.callback(m_gui->getObject(kMessageId), m_current.userData);
    // Taken before the motion, so the delta given to the listener includes the jump to the exact
    // destination.
    const Engine::cVector2 old = m_position;
    // A layout whose motion cannot carry the banner between its places (start not above
    // target, or no downward speed) would never end the cycle and stall the queue: such a
    // slide ends at its destination at once.
    const bool reachable = m_speed.y > 0.0f && m_start.y < m_target.y;
    switch (m_state)
    {
    case 1:
        m_position.x += m_speed.x * dt;
        m_position.y += m_speed.y * dt;
        if (!reachable || m_position.y >= m_target.y)
            finishSlide(true);
        break;
    case 2:
        m_waitLeft -= dt;
        // Written so that a damaged (not-a-number) wait ends too.
        if (!(m_waitLeft > 0.0f))
            m_state = 3;
        break;
    // State 3 retraces the way in at the same speed, so the test is mirrored: the slide ends once
    // y is back at or above the start.
    default:
        m_position.x -= m_speed.x * dt;
        m_position.y -= m_speed.y * dt;
        if (!reachable || m_start.y >= m_position.y)
            finishSlide(false);
        break;
    }
    if (m_current.listener)
    {
        const float delta[2] = {m_position.x - old.x, m_position.y - old.y};
        m_current.listener->onMove(delta);
    }
    placeWidgets();
}

void cNotification::startNext()
{
    if (m_queue.empty())
    {
        if (getAdPopupState() == 2)
            updateAdPopupState();
        return;
    }
    // Copied and removed before the checks below, so a request that cannot be shown does not block
    // those behind it.
    m_current = m_queue.front();
    m_queue.pop_front();
    if (getAdPopupState() == 1)
        setAdPopupShown();
    m_gui->deleteObject(kImageId);
    m_gui->deleteObject(kTitleId);
    m_gui->deleteObject(kMessageId);

    std::string name;
    auto achievement = getAchievementNames().find(m_current.kind);
    if (achievement != getAchievementNames().end())
        name = achievement->second;
    else if (auto it = s_names.find(m_current.kind); it != s_names.end())
        name = it->second;
    // A kind with no name would match an unrelated item without a "name": drop it. Without the
    // layout nothing can show.
    Engine::iXML* items = nullptr;
    // Returning here leaves the state at 0, so the next update tries the next request.
    if (name.empty() || !m_layout || !m_layout->getChild("items", items))
        return;
    Engine::iXML* popUp = nullptr;
    // Stops at the first item of that name that has a "pop_up"; an item without one does not end
    // the search.
    for (int i = 0; i < items->getChildCount() && !popUp; ++i)
    {
        Engine::iXML* item = nullptr;
        if (items->getChildAt(static_cast<unsigned>(i), item, nullptr) && item && Engine::wideToUtf8(item->getAttribute("name")) == name)
            item->getChild("pop_up", popUp);
    }
    if (!popUp)
        return;
    m_state = 1;
    int width = 400;
    wstringToIntWithin(width, popUp->getAttribute("width"), 0, kMostWidth);
    if (m_background)
        m_background->setWidth(width);
    // Half the width to the left of the middle: 400 gives -200. It replaces the layout's x for
    // both start and target, so only their y comes from the file. The y of m_position is already
    // the start, set by the constructor or by finishSlide.
    const float left = static_cast<float>(-width) * 0.5f;
    m_start.x = m_target.x = m_position.x = left;
    m_gui->add(new guiImage(kImageId, popUp, "image"));
    m_gui->add(new guiText(kTitleId, popUp, "title"));
    m_gui->add(new guiText(kMessageId, popUp, "message"));
    placeWidgets();
}

void cNotification::draw()
{
    if (m_state == 0)
        return;
    m_gui->draw();
    if (m_current.listener)
        m_current.listener->onDraw();
}
