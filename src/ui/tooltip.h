// Numbered hint bubbles: hints read from "common/tooltip.xml", requests queued first in first
// out, one bubble at a time, dismissed by a click or a key after its timeout; a dismissed hint
// is remembered in the player's profile ("is_tip_%d_shown").
#pragma once

#include "common/countdown.h"
#include "vector2.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class guiManager;
namespace Engine
{
    class cRect;
}

struct sToolTipEntry
{
    bool shown = false;
    std::wstring text;
    float width = 0.0f;
    Engine::cVector2 position;
    float timeout = 0.5f;
};

struct sToolTipRequest
{
    int32_t hint = 0;
    Engine::cVector2 point;
    // Left or right of the point instead of above or below it.
    bool beside = false;
    // Reported by isHolding while this hint shows.
    bool hold = false;
};

class cToolTip
{
public:
    // Adds the screen boxes that a bubble must never cover (the running battle's pause and
    // speed-up switches).
    using KeepClearSource = void (*)(std::vector<Engine::cRect>& boxes);

    // Reads the hints and the bubble; without the file there are none and requests are ignored.
    cToolTip();
    virtual ~cToolTip();

    cToolTip(const cToolTip&) = delete;
    cToolTip& operator=(const cToolTip&) = delete;

    // Queues hint at point unless it is out of range, has no text, is already queued, or shown
    // and not forced.
    void requestTip(int hint, const Engine::cVector2& point, bool hold, bool force);
    // requestTip at the hint's own "position".
    void requestTipAtOwnPosition(int hint, bool hold, bool force);
    // Queues hint beside point, shown or not, unless out of range, without text or already queued.
    void requestTipBeside(int hint, const Engine::cVector2& point, bool hold);
    // Drops the first queued request for hint; the hint on show is dismissed at the next update.
    void removeRequest(int hint);
    void clearQueue() { m_queue.clear(); }
    // Takes the bubble down without remembering the hint.
    void hide();
    bool isQueued(int hint) const;
    // False for a hint number out of range.
    bool isTipShown(int hint) const;
    // Every hint's shown flag from the current profile; the game state runs it (through the
    // process-wide tool-tip) whenever a profile is loaded or created.
    void loadShownFlags();
    // The one source of boxes to keep clear, or null.
    static void setKeepClearSource(KeepClearSource source);
    // Dismisses or puts up the bubble; once per frame.
    void advance(float dt);
    // The bubble while it is up; a screen-size change empties the queue and takes it down.
    void draw();

    bool isShowing() const { return m_showing; }
    // Nothing showing and nothing queued.
    bool isIdle() const { return !m_showing && m_queue.empty(); }
    bool isHolding() const { return m_holding; }
    size_t getHintCount() const { return m_tips.size(); }
    size_t getQueueSize() const { return m_queue.size(); }
    guiManager& getGui() { return *m_gui; }

private:
    static int getShownFlag(int hint);
    // Out of range or without text: never shown.
    bool isShowable(int hint) const;

    bool m_showing = false;
    bool m_holding = false;
    bool m_pointerWasDown = false;
    bool m_dismissRequested = false;
    bool m_lastKeyPressed = false;
    guiManager* m_gui;
    std::vector<sToolTipEntry> m_tips;
    std::deque<sToolTipRequest> m_queue;
    cCountDown m_countdown;
};
