// A sprite showing one unit kind for the wave markers. The row and the flights use the plain
// marker; a queue marker at an entry point also counts down to its group's next spawn and grows
// from its small size to its big size as the group comes near.
#pragma once

#include "game/markertweens.h"
#include "gfx/gfxsprite.h"
#include "vector2.h"

struct sUpcomingSpawn;

namespace Engine
{
    class iXML;
}

class cTypeMarker : public gfxSprite
{
public:
    // The kind of the row and the flights.
    static constexpr int kRowKind = 4;
    // Seconds of a queue marker's growing or shrinking.
    static constexpr float kQueueResizeTime = 1.46f;

    // The plain marker: the sprite of the kind description, drawn at scale 1.
    explicit cTypeMarker(Engine::iXML* description);
    // The queue marker of a group: its kind and start time from the record, its countdown to the
    // next spawn from the wave time now, its sizes from the description ("big_size",
    // "small_size", "warning_delta", "big_interval").
    cTypeMarker(Engine::iXML* description, const sUpcomingSpawn& record, float waveTime);
    ~cTypeMarker() override = default;

    // Draws at (x - shift, y).
    virtual void drawShifted(const Engine::cVector2& position, float shift);
    // Draws at the position, unrotated, at the draw scale.
    virtual void drawAt(const Engine::cVector2& position);
    void setScale(const Engine::cVector2& scale) { m_drawScale = scale; }

    // Counts down (not while the game is paused) and starts growing or shrinking when the group
    // comes within or leaves the warning time; true when the layout size changed.
    bool update(float dt);

    int getKind() const { return m_kind; }
    float getInitialStartTime() const { return m_initialStartTime; }
    float getCountdown() const { return m_countdown; }
    const Engine::cVector2& getCurrentSize() const { return m_currentSize; }
    const Engine::cVector2& getDrawScale() const { return m_drawScale; }

private:
    float m_initialStartTime = 0.0f;
    float m_countdown = 0.0f;
    float m_warningDelta = 0.0f;
    float m_bigInterval = 0.0f;
    int m_kind = kRowKind;
    Engine::cVector2 m_bigSize;
    Engine::cVector2 m_smallSize;
    Engine::cVector2 m_currentSize;
    cMarkerTweens m_shrink;
    cMarkerTweens m_grow;
    float m_growTime = 0.0f;
    float m_shrinkTime = 0.0f;
    Engine::cVector2 m_drawScale{1.0f, 1.0f};
};
