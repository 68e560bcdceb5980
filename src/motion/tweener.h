// The tween runner: tweens that drive float variables toward end values along an easing curve
// after an optional delay, advanced together by a time step, with listeners told when a tween
// starts, after each of its steps and when it completes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace tween
{
    // One animated variable: where it lives, where it goes and where it started.
    struct sTweenProperty
    {
        float* variable = nullptr;
        float finalValue = 0.0f;
        float initialValue = 0.0f;
    };

    class TweenerParam
    {
    public:
        // A tween of that duration, transition index (0-11), equation (0 in, 1 out, 2 in-out) and
        // start delay, with no variables yet; its delay counts as over when it is not above 0.
        TweenerParam(float time, int transition, int equation, float delay);
        virtual ~TweenerParam() = default;

        // Adds a variable to drive from initialValue to finalValue; null variables are skipped.
        void addProperty(float* variable, float finalValue, float initialValue);
        // Writes the eased value at the elapsed time into every variable; 0 for an unknown
        // equation, the final value for a tween of no duration.
        void updateProperties();

        std::vector<sTweenProperty> m_properties;
        float m_time;
        int32_t m_transition;
        int32_t m_equation;
        float m_delay;
        bool m_started = false;
        // Time since the delay ended.
        float m_timeCount = 0.0f;
        bool m_delayFinished;
    };

    class TweenerListener
    {
    public:
        virtual ~TweenerListener() = default;
        virtual void onStart(TweenerParam* tween) = 0;
        virtual void onStep(TweenerParam* tween) = 0;
        virtual void onComplete(TweenerParam* tween) = 0;
    };

    // Event kinds of dispatchEvent.
    constexpr int16_t kTweenStart = 0;
    constexpr int16_t kTweenStep = 1;
    constexpr int16_t kTweenComplete = 2;

    // Holds references only: tweens and listeners stay their owners' to delete.
    class Tweener
    {
    public:
        Tweener() = default;
        virtual ~Tweener() = default;

        Tweener(const Tweener&) = delete;
        Tweener& operator=(const Tweener&) = delete;

        // step with the engine timer's frame time; nothing without a timer.
        virtual void update();
        // Advances every tween by dt; a tween that reaches its end is completed and taken off.
        void step(float dt);

        // Appends the tween (the same one may be added twice).
        void addTween(TweenerParam* tween);
        // Takes every entry of the tween off; safe during a step or from a listener.
        void removeTween(TweenerParam* tween);
        // Appends the listener.
        void addListener(TweenerListener* listener);
        // Takes every entry of the listener off; a listener may remove itself from its own call.
        void removeListener(TweenerListener* listener);

        // Calls onStart (0), onStep (1) or onComplete (2) of every listener in order; other
        // kinds call nothing.
        void dispatchEvent(TweenerParam* tween, int16_t kind);
        // The transition's curve in the equation's form; 0 for an unknown equation.
        static float evaluate(int transition, int equation, float t, float b, float c, float d);

        // Tweens still listed.
        size_t getTweenCount() const;

    private:
        // An entry taken off during a walk stays in its list, marked, until the outermost walk
        // ends, so no walk steps on a freed node and none handles an entry after its removal.
        template <class T>
        struct sEntry
        {
            T* item;
            bool removed;
        };

        template <class T>
        void removeEntries(std::list<sEntry<T>>& list, T* item);
        void endWalk();

        std::list<sEntry<TweenerParam>> m_tweens;
        std::list<sEntry<TweenerListener>> m_listeners;
        int m_walkDepth = 0;
    };
}
