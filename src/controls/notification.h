// The game's pop-up notices: queued requests shown one at a time as a banner that slides in from
// the top, waits and slides back; achievement requests first complete their achievement.
#pragma once

#include "common/notices.h"
#include "vector2.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

class cNotificationBack;
class guiManager;
class guiObject;
namespace Engine
{
    class iXML;
}

// Told about the banner of a request that carries it.
class iNotificationListener
{
public:
    virtual ~iNotificationListener() = default;
    // The banner moved by delta in this frame.
    virtual void onMove(const float* delta) = 0;
    virtual void onArrived() = 0;
    virtual void onDraw() = 0;
    virtual void onFinished() = 0;
};

// Fills the message text (widget id 3) every frame the banner shows.
using NotificationCallback = void (*)(guiObject* message, int userData);

struct sNotificationRequest
{
    int32_t kind = 0;
    iNotificationListener* listener = nullptr;
    // Achievements only: neither save the profile nor write the achievements system.
    bool silent = false;
    NotificationCallback callback = nullptr;
    int32_t userData = 0;
};

class cNotification : public iNotices
{
public:
    // Reads "common/notifications.xml" when it exists and builds the background.
    cNotification();
    ~cNotification() override;

    cNotification(const cNotification&) = delete;
    cNotification& operator=(const cNotification&) = delete;

    // Queues the request; an achievement is completed first (or ignored without its event or
    // when already complete).
    void notify(const sNotificationRequest& request);
    // Runs the banner's cycle, or takes the next request when idle.
    void update(float dt);
    // The banner while one shows.
    void draw();
    // Nothing queued and nothing showing.
    bool isIdle() const { return m_queue.empty() && m_state == 0; }
    // The achievements system's value of an achievement kind; 0 for other kinds.
    int getAchievementProgress(int kind) const override;
    // The progress has reached "APP_SETTINGS_ACHIEVEMENT_COMPLETE".
    bool isAchievementComplete(int kind) const override;
    // Raises an achievement's progress (never lowers it); reaching the threshold notifies.
    void setAchievementProgress(int kind, float value) override;
    // A request of that kind alone.
    void notifyKind(int kind) override;
    // A request of that kind whose message shows the amount in place of its "%d".
    void notifyAmount(int kind, int amount) override;
    // Writes the progress into the achievement's message-centre event.
    void storeAchievementProgress(int kind, float value);
    // Nothing to write: the game state's save calls it.
    void save() {}
    // The profile is being left: its banners, queued or showing, go with it (each listener is
    // told its banner finished), so the next profile never shows them nor fills one from its own
    // values.
    void onProfileClosing(std::uint32_t);

    // 0 idle, 1 sliding in, 2 waiting, 3 sliding out.
    int getState() const { return m_state; }
    const Engine::cVector2& getBannerPosition() const { return m_position; }
    guiManager& getGui() { return *m_gui; }
    size_t getQueueSize() const { return m_queue.size(); }

    // The names of the kinds that are not achievements.
    static const std::map<int, std::string>& getNotificationNames();

private:
    static bool isAchievementKind(int kind);
    static int threshold();
    void startNext();
    void placeWidgets();
    void finishSlide(bool in);

    Engine::iXML* m_layout = nullptr;
    int32_t m_state = 0;
    float m_waitLeft = 0.0f;
    float m_idleTime = 2.0f;
    Engine::cVector2 m_speed;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    Engine::cVector2 m_position;
    guiManager* m_gui;
    std::deque<sNotificationRequest> m_queue;
    cNotificationBack* m_background = nullptr;
    sNotificationRequest m_current;
};
