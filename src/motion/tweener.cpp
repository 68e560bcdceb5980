// The tween runner's step and its event dispatch; entries removed while a walk is running are
// only marked and are erased when the outermost walk ends.
#include "motion/tweener.h"

#include "motion/easing.h"

#include "engine/timer.h"

namespace tween
{
    TweenerParam::TweenerParam(float time, int transition, int equation, float delay)
        : m_time(time), m_transition(transition), m_equation(equation), m_delay(delay), m_delayFinished(!(delay > 0.0f))
    {
    }

    void TweenerParam::addProperty(float* variable, float finalValue, float initialValue)
    {
        m_properties.push_back({variable, finalValue, initialValue});
    }

    void TweenerParam::updateProperties()
    {
        for (const sTweenProperty& property : m_properties)
        {
            if (!property.variable)
                continue;
            const float change = property.finalValue - property.initialValue;
            // A tween of no duration jumps to its end: every curve would divide 0 by 0 here.
            if (!(m_time > 0.0f) && m_equation >= kEaseIn && m_equation <= kEaseInOut)
                *property.variable = property.finalValue;
            else
                *property.variable = evaluateEasing(m_transition, m_equation, m_timeCount, property.initialValue, change, m_time);
        }
    }

    void Tweener::update()
    {
        if (const Engine::iTime* timer = Engine::iTime::getInstance())
            step(timer->getDeltaTime());
    }

    void Tweener::step(float dt)
    {
        ++m_walkDepth;
        for (auto it = m_tweens.begin(); it != m_tweens.end();)
        {
            const auto next = std::next(it);
            TweenerParam* tween = it->item;
            if (!it->removed && !tween->m_started)
            {
                dispatchEvent(tween, kTweenStart);
                // A start listener that took the tween off may have deleted it as well.
                if (!it->removed)
                    tween->m_started = true;
            }
            if (it->removed)
            {
                it = next;
                continue;
            }
            tween->m_timeCount += dt;
            if (!tween->m_delayFinished)
            {
                // The time beyond the delay is dropped: the move begins at time 0 next step.
                if (tween->m_timeCount > tween->m_delay)
                {
                    tween->m_delayFinished = true;
                    tween->m_timeCount = 0.0f;
                }
            }
            else
            {
                if (tween->m_timeCount > tween->m_time)
                    tween->m_timeCount = tween->m_time;
                tween->updateProperties();
                dispatchEvent(tween, kTweenStep);
                // A tween taken off by a step listener stops where it is, without completing.
                if (!it->removed && tween->m_timeCount == tween->m_time)
                {
                    dispatchEvent(tween, kTweenComplete);
                    // The complete listeners may have deleted the tween: only its address is used.
                    removeTween(tween);
                }
            }
            it = next;
        }
        endWalk();
    }

    void Tweener::addTween(TweenerParam* tween)
    {
        m_tweens.push_back({tween, false});
    }

    void Tweener::removeTween(TweenerParam* tween)
    {
        removeEntries(m_tweens, tween);
    }

    void Tweener::addListener(TweenerListener* listener)
    {
        m_listeners.push_back({listener, false});
    }

    void Tweener::removeListener(TweenerListener* listener)
    {
        removeEntries(m_listeners, listener);
    }

    template <class T>
    void Tweener::removeEntries(std::list<sEntry<T>>& list, T* item)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            if (it->item != item || it->removed)
                ++it;
            else if (m_walkDepth > 0)
            {
                it->removed = true;
                ++it;
            }
            else
                it = list.erase(it);
        }
    }

    void Tweener::endWalk()
    {
        if (--m_walkDepth > 0)
            return;
        m_tweens.remove_if([](const sEntry<TweenerParam>& e) { return e.removed; });
        m_listeners.remove_if([](const sEntry<TweenerListener>& e) { return e.removed; });
    }

    void Tweener::dispatchEvent(TweenerParam* tween, int16_t kind)
    {
        if (kind < kTweenStart || kind > kTweenComplete)
            return;
        ++m_walkDepth;
        for (auto it = m_listeners.begin(); it != m_listeners.end();)
        {
            const auto next = std::next(it);
            if (!it->removed)
            {
                TweenerListener* listener = it->item;
                if (kind == kTweenStart)
                    listener->onStart(tween);
                else if (kind == kTweenStep)
                    listener->onStep(tween);
                else
                    listener->onComplete(tween);
            }
            it = next;
        }
        endWalk();
    }

    float Tweener::evaluate(int transition, int equation, float t, float b, float c, float d)
    {
        return evaluateEasing(transition, equation, t, b, c, d);
    }

    size_t Tweener::getTweenCount() const
    {
        size_t count = 0;
        for (const auto& entry : m_tweens)
            count += entry.removed ? 0 : 1;
        return count;
    }
}
