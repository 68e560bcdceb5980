// The end-of-battle banner's fade in, hold and fade out.
#include "game/mission/collectherotowers.h"

#include "common/pointer.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "boundedconvert.h"
#include "convert.h"
#include "game/mission/banner.h"
#include "gui/guimanager.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <cmath>

namespace
{
    // A small state machine runs one fade for all banners together. show queues a banner,
    // startNext makes the queued ones visible and begins the fade in, and update then moves
    // through holding and fading out back to idle. Each update turns the shared timer into an
    // alpha that colors the whole manager, so nothing advances unless update is called regularly.
    const char* const kLayoutFile = "game/collect_hero_towers.xml";
}

cCollectHeroTowers::cCollectHeroTowers() : m_banners(std::make_unique<guiManager>())
{
    Engine::iXML* layout = openDataXml(kLayoutFile);
    if (!layout)
        return;
    // Zero is within the limits, which is why update checks each fade time before dividing by it.
    wstringToFloatWithin(m_timeUp, layout->getAttribute("time_up"), 0.0f, 3600.0f);
    wstringToFloatWithin(m_timeDown, layout->getAttribute("time_down"), 0.0f, 3600.0f);
    wstringToFloatWithin(m_timeout, layout->getAttribute("timeout"), 0.0f, 3600.0f);
    Engine::iXML* element = nullptr;
    if (layout->getChild("mission_over", element) && element)
        m_banners->add(new cBanner(kMissionOver, element));
    if (layout->getChild("management", element) && element)
        m_banners->add(new cBanner(kManagement, element));
    releaseXml(layout);
}

// Defined here, where guiManager is a complete type, because the unique_ptr member needs that to
// delete it.
cCollectHeroTowers::~cCollectHeroTowers() = default;

void cCollectHeroTowers::show(bool silent)
{
    m_state = kIdle;
    m_queue.clear();
    if (!silent)
        m_queue.push_back(kMissionOver);
    // When silent, the queue is empty, so the state stays idle and isFinished is true at once.
    startNext();
}

void cCollectHeroTowers::cancel()
{
    m_state = kIdle;
    m_queue.clear();
}

void cCollectHeroTowers::startNext()
{
    if (m_queue.empty())
        return;
    m_state = kFadingIn;
    m_timer = 0.0f;
    // Drains the whole queue, so banners queued together share one fade.
    while (!m_queue.empty())
    {
        m_banners->setObjectVisible(m_queue.front(), true);
        m_queue.pop_front();
    }
    // White with alpha 0, so a draw before the next update does not flash the banners at full
    // strength.
    m_banners->setColor(0x00FFFFFFu);
    m_banners->resetAll();
}

void cCollectHeroTowers::update(float dt)
{
    m_banners->update(dt);
    if (m_state == kIdle)
        return;
    // A press during the fade out is ignored; otherwise a held pointer would reload the timer on
    // every update and the fade would never end.
    if (isPrimaryPointerDown() && m_state != kFadingOut)
    {
        // cancel sets the state to idle, so the fade-out state has to be set after it.
        cancel();
        m_timer = m_timeDown;
        m_state = kFadingOut;
    }
    float alpha = 1.0f;
    switch (m_state)
    {
    case kFadingIn:
        m_timer += dt;
        // With a fade of 2 s and the timer at 0.5 s, alpha is 0.25, which becomes the byte 63
        // (63.75 rounded down).
        alpha = m_timeUp > 0.0f ? m_timer / m_timeUp : 1.0f;
        if (m_timer >= m_timeUp)
        {
            // The timer counts up only while fading in; holding and fading out load their duration
            // and count down to zero.
            m_timer = m_timeout;
            m_state = kHolding;
            alpha = 1.0f;
        }
        break;
    case kHolding:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            m_timer = m_timeDown;
            m_state = kFadingOut;
        }
        break;
    case kFadingOut:
        m_timer -= dt;
        alpha = m_timeDown > 0.0f ? m_timer / m_timeDown : 0.0f;
        if (m_timer <= 0.0f)
        {
            m_state = kIdle;
            m_timer = 0.0f;
            alpha = 0.0f;
        }
        break;
    default:
        break;
    }
    if (m_state == kIdle)
        startNext();
    alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    m_alpha = Engine::truncateToInt(std::floor(alpha * 255.0f));
    // The cast comes before the shift because 255 << 24 does not fit a signed 32-bit int.
    m_banners->setColor(static_cast<uint32_t>(m_alpha) << 24 | 0x00FFFFFFu);
}

void cCollectHeroTowers::draw()
{
    if (m_state != kIdle)
        m_banners->draw();
}
