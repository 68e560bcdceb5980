// The wave markers' tweens: a tween that listens to itself and applies its animated values to a
// marker on every step, and its two kinds that move a marker (TweenPosition) or scale its drawing
// (TweenSize). Each is owned by a cMarkerTweens set, which stops them before deleting them.
#pragma once

#include "motion/tweener.h"
#include "vector2.h"

#include <memory>
#include <vector>

class cTypeMarker;

// A tween parameter that is its own listener: on start and on each step it applies its values;
// on completion it stops listening (and deletes itself when told to).
class TweenAutoParam : public tween::TweenerParam, public tween::TweenerListener
{
public:
    TweenAutoParam(float duration, int transition, int equation, float delay, bool autoDelete);

    // Set-up, then onto the tweener with this as its listener.
    void attach(tween::Tweener& tweener);
    // Takes the tween and its listener off the tweener it runs on.
    void detach();

    void onStart(tween::TweenerParam* tween) override;
    void onStep(tween::TweenerParam* tween) override;
    void onComplete(tween::TweenerParam* tween) override;

protected:
    // Adds the animated properties.
    virtual void setup() = 0;
    // Hands the current values to the target.
    virtual void apply() = 0;

    tween::Tweener* m_tweener = nullptr;
    bool m_autoDelete = false;
};

// Start, current and end values of a target.
template <class T>
class TweenPicture : public TweenAutoParam
{
public:
    TweenPicture(cTypeMarker* target, const T& start, const T& end, float duration, int transition, int equation, float delay,
                 bool autoDelete)
        : TweenAutoParam(duration, transition, equation, delay, autoDelete), m_start(start), m_current(start), m_end(end), m_target(target)
    {
    }
    const T& getCurrent() const { return m_current; }

protected:
    T m_start;
    T m_current;
    T m_end;
    cTypeMarker* m_target;
};

// Moves the marker from start to end.
class TweenPosition : public TweenPicture<Engine::cVector2>
{
public:
    using TweenPicture::TweenPicture;
    // Sends the marker back to where the tween started.
    void turnBack();

protected:
    void setup() override;
    void apply() override;
};

// Scales the marker's drawing from start to end.
class TweenSize : public TweenPicture<Engine::cVector2>
{
public:
    using TweenPicture::TweenPicture;
    // Scales back toward the start.
    void turnBack();

protected:
    void setup() override;
    void apply() override;
};

// A tweener with the tweens it runs: tweens added here are owned, and stopped before they are
// deleted, so none outlives the marker it moves.
class cMarkerTweens
{
public:
    cMarkerTweens() = default;
    ~cMarkerTweens() { clear(); }
    cMarkerTweens(const cMarkerTweens&) = delete;
    cMarkerTweens& operator=(const cMarkerTweens&) = delete;

    // Attaches the tween and takes it.
    void add(TweenAutoParam* tween);
    void step(float dt) { m_tweener.step(dt); }
    // Stops and deletes every tween.
    void clear();
    bool isRunning() const { return m_tweener.getTweenCount() > 0; }

private:
    tween::Tweener m_tweener;
    std::vector<std::unique_ptr<TweenAutoParam>> m_tweens;
};
