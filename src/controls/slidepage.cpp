// The paging physics of a paged slider: drag, threshold turn, snap back, tap and wheel.
#include "controls/slidepage.h"

#include "boundedconvert.h"
#include "common/layoutsound.h"
#include "common/pointer.h"
#include "convert.h"
#include "file/resource.h"
#include "input/input.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The offset a wheel step gives the strip in mode 2: past it, the next update turns.
    constexpr float kWheelKick = 50.0f;
    // A release within this distance of the rest place, after a hold, is a tap.
    constexpr float kTapDistance = 2.0f;
    constexpr float kDefaultSpeed = 3000.0f;
    constexpr float kDefaultThreshold = 100.0f;
    constexpr float kLeastSpeed = 1.0f;
    constexpr float kMostSpeed = 1.0e6f;
    constexpr float kMostThreshold = 1.0e6f;
    // Far below 2^24, up to which a float holds every whole number exactly.
    constexpr int kMostPageWidth = 100000;
}

cSlidePage::cSlidePage()
{
    if (Engine::iInput* input = Engine::iInput::getInstance())
        input->addMouseHandler(onWheel, this);
}

cSlidePage::~cSlidePage()
{
    // Has to name the same function and instance as the registration, or the device would go on
    // calling a destroyed object.
    if (Engine::iInput* input = Engine::iInput::getInstance())
        input->removeMouseHandler(onWheel, this);
    if (m_sound)
        m_sound->release();
}

void cSlidePage::setSound(const std::string& name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return;
    // Fetched before the old one is released, so setting the same sound again does not let go of
    // it in between.
    Engine::cSoundResource* sound = getLayoutSound(name, "Slide page");
    if (m_sound)
        m_sound->release();
    m_sound = sound;
}

void cSlidePage::readMotion(Engine::iXML* node)
{
    // Assigned before the node is looked at, so a null node also replaces the members' initial 100
    // and 20.
    m_speed = kDefaultSpeed;
    m_threshold = kDefaultThreshold;
    if (!node)
        return;
    wstringToFloatWithin(m_speed, node->getAttribute("slider_speed"), kLeastSpeed, kMostSpeed);
    wstringToFloatWithin(m_threshold, node->getAttribute("slider_threshold"), 0.0f, kMostThreshold);
}

void cSlidePage::setPageWidth(float width)
{
    // The fraction is dropped, so 199.8 becomes 199. A width of 0 is possible, which is why update
    // tests it before dividing.
    m_pageWidth = Engine::truncateToInt(std::clamp(width, 0.0f, static_cast<float>(kMostPageWidth)));
}

bool cSlidePage::update(float dt)
{
    const float step = m_speed * dt;
    // A tap lasts for one update, so getTapPosition has to be asked between this call and the
    // next.
    m_tap = false;
    bool heldNow = false;
    const float width = static_cast<float>(m_pageWidth);

    Engine::cVector2 pointer;
    if (isPointerDownUnblocked(0, &pointer) && !isPointerChanged(0))
    {
        // The frame of the press itself does not start a drag.
        m_lastPointer = pointer;
        heldNow = true;
        if (!m_dragging)
        {
            m_dragging = true;
            // Measured from the current offset, so catching a moving strip does not make it jump:
            // pointer 300 at offset -40 gives a grab of 340, and pointer 280 then gives -60.
            m_grab = pointer.x - m_offset;
        }
        m_offset = pointer.x - m_grab;
    }
    else if (m_mode == kWheelAnimates && m_kick != 0.0f)
    {
        heldNow = true;
        m_animating = true;
        m_dragging = false;
        m_offset = m_kick;
        // The direction is set here without asking the threshold, and the turn takes its first
        // step in this same update.
        m_direction = m_kick < 0.0f ? kTurnToNext : kTurnToPrevious;
        m_kick = 0.0f;
    }
    else
    {
        m_dragging = false;
        // m_wasHeld confines this to the first frame after a hold. Without a neighbour on that
        // side no turn is set, and the strip snaps back.
        if (m_wasHeld && std::fabs(m_offset) > m_threshold)
        {
            bool turn = false;
            if (m_offset < 0.0f && m_currentPage + 1 < m_pageCount)
                m_direction = kTurnToNext, turn = true;
            else if (m_offset > 0.0f && m_currentPage > 0)
                m_direction = kTurnToPrevious, turn = true;
            if (turn && m_sound)
                if (Engine::cSoundManager* sound = Engine::cSoundManager::getInstance())
                    sound->playSoundResource(m_sound);
        }
    }

    if (m_dragging)
    {
        // At either end the strip can be pulled at most one page width outwards; since the test
        // below asks for more than a width, that pull turns nothing.
        if (m_currentPage == 0)
            m_offset = std::min(m_offset, width);
        if (m_currentPage == m_pageCount - 1)
            m_offset = std::max(m_offset, -width);
        if (m_pageWidth != 0 && std::fabs(m_offset) > width)
        {
            // A long drag turns pages while the pointer is still held; never past either end,
            // even when one frame's movement spans several pages.
            int pages = Engine::truncateToInt(m_offset) / m_pageWidth;
            // Positive counts lead to earlier pages, at most m_currentPage of them; negative ones
            // stop at the last page. Page 1 of 4, width 100 and offset -250 give -2, hence page 3
            // and offset -50.
            pages = std::clamp(pages, m_currentPage - std::max(m_pageCount - 1, 0), m_currentPage);
            m_direction = kNoTurn;
            m_currentPage -= pages;
            const float span = static_cast<float>(pages) * width;
            m_offset -= span;
            // Shifted against the offset, so pointer minus grab gives the same offset in the next
            // frame.
            m_grab += span;
        }
    }
    else if (m_direction == kTurnToNext)
    {
        m_offset -= step;
        if (m_offset <= -width)
        {
            m_direction = kNoTurn;
            // A full width to the left looks the same as the next page at rest, so page and offset
            // change together unseen. If there is no next page, the offset stays and later frames
            // bring it back to 0.
            if (m_currentPage + 1 < m_pageCount)
            {
                ++m_currentPage;
                m_offset = 0.0f;
                m_animating = false;
            }
        }
    }
    else if (m_direction == kTurnToPrevious)
    {
        m_offset += step;
        if (m_offset >= width)
        {
            m_direction = kNoTurn;
            if (m_currentPage > 0)
            {
                --m_currentPage;
                m_offset = 0.0f;
                m_animating = false;
            }
        }
    }
    else
    {
        // Stops at 0 without swinging past it: with a step of 48, an offset of 70 goes to 22, then
        // 0.
        if (m_offset > 0.0f)
            m_offset = std::max(m_offset - step, 0.0f);
        else if (m_offset < 0.0f)
            m_offset = std::min(m_offset + step, 0.0f);
        // Reached only without a pending turn, and tested on the offset left after this frame's
        // step.
        if (m_wasHeld && !heldNow && std::fabs(m_offset) < kTapDistance)
            m_tap = true;
        m_animating = false;
    }

    m_wasHeld = heldNow;
    return m_dragging && m_direction != kNoTurn;
}

bool cSlidePage::getTapPosition(Engine::cVector2* point) const
{
    // Filled whether or not there was a tap; the result alone tells.
    if (point)
        *point = m_lastPointer;
    return m_tap;
}

void cSlidePage::onWheel(int32_t code, int32_t value, void* instance)
{
    // The cast relies on the constructor having registered this very cSlidePage pointer.
    if (code == Engine::input::kMouseWheel && instance)
        static_cast<cSlidePage*>(instance)->wheel(value);
}

void cSlidePage::wheel(int32_t delta)
{
    if (m_mode == kWheelTurnsAtOnce)
    {
        // Changes the page directly, without motion or sound, and stops at both ends.
        if (delta > 0 && m_currentPage > 0)
            --m_currentPage;
        else if (delta < 0 && m_currentPage < m_pageCount - 1)
            ++m_currentPage;
    }
    else if (m_mode == kWheelAnimates && !m_animating)
    {
        // Only stored here; an update without a drag carries it out. A negative kick moves the
        // strip left, towards the next page. Further wheel steps before that overwrite it, and
        // those during the animation are dropped, so pages turn one at a time.
        if (delta > 0 && m_currentPage < m_pageCount - 1)
            m_kick = -kWheelKick;
        else if (delta < 0 && m_currentPage > 0)
            m_kick = kWheelKick;
    }
}
