// The hints, their queue and the bubble's show-and-dismiss cycle.
#include "ui/tooltip.h"

#include "common/gamestate.h"
#include "common/pointer.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/shownflagsreload.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "input/input.h"
#include "rect.h"
#include "ui/tooltipback.h"
#include "xml/xml.h"

#include <algorithm>
#include <cwctype>

namespace
{
    constexpr int kBubbleId = 1;
    // The profile key "is_tip_%d_shown".
    constexpr int kKeyIsTipShown = 12;

    // Shared by all tool-tips; while null, the bubble is fitted with an empty list of areas.
    cToolTip::KeepClearSource s_keepClearSource = nullptr;

    // Looks the tool-tip up at each call instead of holding a pointer, so the registered hook does
    // nothing when there is none.
    void reloadCurrentShownFlags()
    {
        if (cToolTip* tip = getToolTip())
            tip->loadShownFlags();
    }
}

// Without the layout file there is neither a bubble nor a hint, so isShowable refuses every
// request and the queue stays empty.
cToolTip::cToolTip() : m_gui(new guiManager), m_countdown(0.0f)
{
    setShownFlagsReload(&reloadCurrentShownFlags);
    Engine::iXML* document = openDataXml("common/tooltip.xml");
    if (!document)
        return;
    float required = 0.0f;
    wstringToFloatWithin(required, document->getAttribute("required_timeout"), 0.0f, kMaxLayoutSeconds);
    m_countdown.setDuration(required);
    m_gui->add(new cToolTipBack(kBubbleId, document, "background"));
    Engine::iXML* tips = nullptr;
    if (document->getChild("tips", tips))
        for (int i = 0; i < tips->getChildCount(); ++i)
        {
            Engine::iXML* element = nullptr;
            if (!tips->getChildAt(static_cast<unsigned>(i), element, nullptr) || !element)
                continue;
            sToolTipEntry entry;
            entry.shown = getShownFlag(i) != 0;
            entry.text = element->getAttribute("text");
            wstringToFloatWithin(entry.width, element->getAttribute("width"), 0.0f, kMaxLayoutCoordinate);
            float position[2] = {0.0f, 0.0f};
            wstringToFloat2Within(position, element->getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
            entry.position = Engine::cVector2(position[0], position[1]);
            wstringToFloatWithin(entry.timeout, element->getAttribute("timeout"), 0.0f, kMaxLayoutSeconds);
            // A damaged timeout (negative or not a number) would keep the bubble up for good.
            if (!(entry.timeout >= 0.0f && entry.timeout < 3600.0f))
                entry.timeout = 0.5f;
            m_tips.push_back(entry);
        }
    releaseXml(document);
}

cToolTip::~cToolTip()
{
    delete m_gui;
}

int cToolTip::getShownFlag(int hint)
{
    const cGameState* state = getGameState();
    return state ? state->getInt(formatProfileKey1(kKeyIsTipShown, hint), 0) : 0;
}

void cToolTip::setKeepClearSource(KeepClearSource source)
{
    s_keepClearSource = source;
}

// False for an index outside the list and for text that is empty or all white space, so no blank
// bubble is queued.
bool cToolTip::isShowable(int hint) const
{
    if (hint < 0 || static_cast<size_t>(hint) >= m_tips.size())
        return false;
    const std::wstring& text = m_tips[static_cast<size_t>(hint)].text;
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); });
}

// force overrides the shown mark but not the queue check: a hint waits at most once.
void cToolTip::requestTip(int hint, const Engine::cVector2& point, bool hold, bool force)
{
    if (!isShowable(hint))
        return;
    if ((m_tips[static_cast<size_t>(hint)].shown && !force) || isQueued(hint))
        return;
    m_queue.push_back(sToolTipRequest{hint, point, false, hold});
}

// The range is tested here because the hint's own position is read before requestTip makes its
// checks.
void cToolTip::requestTipAtOwnPosition(int hint, bool hold, bool force)
{
    if (hint >= 0 && static_cast<size_t>(hint) < m_tips.size())
        requestTip(hint, m_tips[static_cast<size_t>(hint)].position, hold, force);
}

// Unlike requestTip this ignores the shown mark, so the same hint can come back after it was seen.
void cToolTip::requestTipBeside(int hint, const Engine::cVector2& point, bool hold)
{
    if (!isShowable(hint) || isQueued(hint))
        return;
    m_queue.push_back(sToolTipRequest{hint, point, true, hold});
}

void cToolTip::removeRequest(int hint)
{
    // One match is enough, since requests are added only after isQueued; the return also keeps the
    // erased iterator from being used.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if (it->hint == hint)
        {
            m_queue.erase(it);
            auto* bubble = dynamic_cast<cToolTipBack*>(m_gui->getObject(kBubbleId));
            if (m_showing && bubble && bubble->getOwner() == hint)
                m_dismissRequested = true;
            return;
        }
}

// A hint leaves the queue when its bubble opens, so the one on screen does not count as queued.
bool cToolTip::isQueued(int hint) const
{
    for (const sToolTipRequest& request : m_queue)
        if (request.hint == hint)
            return true;
    return false;
}

bool cToolTip::isTipShown(int hint) const
{
    return hint >= 0 && static_cast<size_t>(hint) < m_tips.size() && m_tips[static_cast<size_t>(hint)].shown;
}

// The profile wins over the marks in memory: a hint whose bubble is open but not yet dismissed
// goes back to unshown if the profile has no flag for it.
void cToolTip::loadShownFlags()
{
    for (size_t i = 0; i < m_tips.size(); ++i)
        m_tips[i].shown = getShownFlag(static_cast<int>(i)) != 0;
}

// Runs the open bubble or, when there is none, opens the first queued hint. A dismissal returns at
// once, so the next bubble opens on a later call.
void cToolTip::advance(float dt)
{
    auto* bubble = dynamic_cast<cToolTipBack*>(m_gui->getObject(kBubbleId));
    if (m_showing)
    {
        int result = m_gui->update(dt);
        m_countdown.update(dt);
        Engine::iInput* input = Engine::iInput::getInstance();
        const bool keyPressed = input && input->hadKeyPress();
        // Both edges count: a key going down and the later change back each set result.
        if (keyPressed != m_lastKeyPressed)
        {
            m_lastKeyPressed = keyPressed;
            result = 1;
        }
        // Tested before the flag is set below, so a press seen in one call counts here only
        // through a pointer change in a later one.
        if (m_pointerWasDown && isPointerChanged(0))
        {
            m_pointerWasDown = false;
            result = 1;
        }
        if (isPointerDown(0))
            m_pointerWasDown = true;
        // result is not remembered between calls: with a timeout of 0.5, a tap after 0.3 seconds
        // is lost and one after 0.6 closes the bubble. A dismiss request skips the wait.
        if ((m_countdown.m_timeLeft <= 0.0f && result != 0) || m_dismissRequested)
        {
            // The profile flag is written at dismissal, not when the bubble opens; a bubble hidden
            // by a screen resize does not write it.
            if (cGameState* state = getGameState(); state && bubble)
                state->setInt(formatProfileKey1(kKeyIsTipShown, bubble->getOwner()), 1);
            hide();
            m_holding = m_dismissRequested = false;
            return;
        }
    }
    else if (!m_queue.empty() && bubble)
    {
        // A copy, because the hint is still needed after pop_front destroys the queue entry.
        const sToolTipRequest request = m_queue.front();
        sToolTipEntry& entry = m_tips[static_cast<size_t>(request.hint)];
        m_holding = request.hold;
        entry.shown = true;
        if (request.beside)
            bubble->showBeside(request.point, entry.width);
        else
            bubble->showAt(request.point, entry.width);
        bubble->setText(entry.text);
        std::vector<Engine::cRect> keepClear;
        if (s_keepClearSource)
            s_keepClearSource(keepClear);
        bubble->fit(keepClear);
        bubble->setOwner(request.hint);
        m_queue.pop_front();
        m_showing = true;
        Engine::debugLog("cToolTip: a bubble shows hint %d", request.hint);
        m_countdown.setDuration(entry.timeout);
        m_countdown.restart();
    }
    m_holding = m_holding && m_showing;
}

// "cToolTip: a bubble shows hint N" and "cToolTip: the bubble is gone" on the trace: while a
// bubble shows it takes the next tap or key for itself, and scripts that walk the screens put it
// away before their own input.
void cToolTip::hide()
{
    if (m_showing)
        Engine::debugLog("cToolTip: the bubble is gone");
    m_showing = false;
}

void cToolTip::draw()
{
    // Waiting requests carry points fixed before the size changed, so they are dropped along with
    // the bubble; dropping them leaves their shown marks as they were.
    if (gfxRenderer::isScreenSizeChanged())
    {
        m_queue.clear();
        hide();
        m_holding = false;
    }
    if (m_showing)
        m_gui->draw();
}
