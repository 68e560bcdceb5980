// The unit-kind marker of the wave markers.
#include "game/typemarker.h"

#include "common/gamestate.h"
#include "boundedconvert.h"
#include "convert.h"
#include "game/wave.h"
#include "xml/xml.h"

namespace
{
    constexpr int kCurveExpo = 5;
    constexpr int kEaseOut = 1;

    // Starts from (0, 0), which is also the result for a null node; both numbers are held within 0
    // to 100000.
    Engine::cVector2 readPair(Engine::iXML* node, const char* name)
    {
        float pair[2] = {0.0f, 0.0f};
        if (node)
            wstringToFloat2Within(pair, node->getAttribute(name), 0.0f, 100000.0f);
        return Engine::cVector2(pair[0], pair[1]);
    }

    // The small size as a fraction of the big one (1 where the big size is 0).
    Engine::cVector2 ratio(const Engine::cVector2& small, const Engine::cVector2& big)
    {
        // Each axis is divided on its own: a small size of 20 by 30 against a big one of 40 by 40
        // gives (0.5, 0.75).
        return Engine::cVector2(big.x != 0.0f ? small.x / big.x : 1.0f, big.y != 0.0f ? small.y / big.y : 1.0f);
    }
}

// The countdown stays at its default of 0, so update() never starts a resize for a plain marker.
cTypeMarker::cTypeMarker(Engine::iXML* description) : gfxSprite(description, nullptr) {}

cTypeMarker::cTypeMarker(Engine::iXML* description, const sUpcomingSpawn& record, float waveTime)
    : gfxSprite(description, nullptr),
      m_initialStartTime(record.initialStartTime),
      m_countdown(record.nextSpawnTime - waveTime),
      m_kind(record.unitKind),
      m_growTime(kQueueResizeTime),
      m_shrinkTime(kQueueResizeTime)
{
    m_bigSize = readPair(description, "big_size");
    m_smallSize = readPair(description, "small_size");
    if (description)
    {
        wstringToFloatWithin(m_warningDelta, description->getAttribute("warning_delta"), 0.0f, 3600.0f);
        wstringToFloatWithin(m_bigInterval, description->getAttribute("big_interval"), 0.0f, 3600.0f);
    }
    // A queue marker starts big. With a warning time of 5, one created 18 seconds ahead starts
    // shrinking in its first update, while one created 3 seconds ahead stays big.
    m_currentSize = m_bigSize;
}

void cTypeMarker::drawShifted(const Engine::cVector2& position, float shift)
{
    renderTransformed(position.x - shift, position.y, 0.0f, m_drawScale.x, m_drawScale.y);
}

void cTypeMarker::drawAt(const Engine::cVector2& position)
{
    renderTransformed(position.x, position.y, 0.0f, m_drawScale.x, m_drawScale.y);
}

bool cTypeMarker::update(float dt)
{
    if (m_countdown > 0.0f)
    {
        const cGameState* state = getGameState();
        // A pause stops only the countdown; the size checks and the tweens below go on. Without a
        // game state the countdown runs.
        if (!(state && state->isPaused()))
            m_countdown -= dt;
        const Engine::cVector2 small = ratio(m_smallSize, m_bigSize);
        // m_currentSize doubles as the record of which size is active. The exact float comparison
        // works because the field is only ever copied from m_bigSize or m_smallSize.
        if (m_countdown <= m_warningDelta && m_currentSize.x == m_smallSize.x && m_currentSize.y == m_smallSize.y)
        {
            m_grow.add(new TweenSize(this, small, Engine::cVector2(1.0f, 1.0f), m_growTime, kCurveExpo, kEaseOut, 0.0f, false));
            // The layout size switches at once, while the tween takes m_growTime seconds.
            // Returning here also means that the new tween gets its first step in the next update.
            m_currentSize = m_bigSize;
            return true;
        }
        if (m_countdown > m_warningDelta && m_currentSize.x == m_bigSize.x && m_currentSize.y == m_bigSize.y)
        {
            m_shrink.add(new TweenSize(this, Engine::cVector2(1.0f, 1.0f), small, m_shrinkTime, kCurveExpo, kEaseOut, 0.0f, false));
            m_currentSize = m_smallSize;
            return true;
        }
    }
    m_shrink.step(dt);
    m_grow.step(dt);
    return false;
}
