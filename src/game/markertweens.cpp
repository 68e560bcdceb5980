// The wave markers' tweens.
#include "game/markertweens.h"

#include "game/typemarker.h"

// Animates a marker by letting the tweener change a tween's own m_current and handing that value
// to the marker from the tween's callbacks. attach calls setup first, so the coordinates are
// registered before the tween joins the tweener, and m_tweener is set just while the tween is
// joined. cMarkerTweens::clear detaches its tweens before dropping them, because the tweener was
// given raw pointers.
TweenAutoParam::TweenAutoParam(float duration, int transition, int equation, float delay, bool autoDelete)
    : tween::TweenerParam(duration, transition, equation, delay), m_autoDelete(autoDelete)
{
}

void TweenAutoParam::attach(tween::Tweener& tweener)
{
    setup();
    m_tweener = &tweener;
    tweener.addTween(this);
    tweener.addListener(this);
}

void TweenAutoParam::detach()
{
    // Null before attach and after onComplete, so clear can call this on a finished tween too.
    if (!m_tweener)
        return;
    m_tweener->removeTween(this);
    m_tweener->removeListener(this);
    m_tweener = nullptr;
}

void TweenAutoParam::onStart(tween::TweenerParam* tween)
{
    if (tween == this)
        apply();
}

void TweenAutoParam::onStep(tween::TweenerParam* tween)
{
    if (tween == this)
        apply();
}

void TweenAutoParam::onComplete(tween::TweenerParam* tween)
{
    if (tween != this)
        return;
    if (m_tweener)
        m_tweener->removeListener(this);
    m_tweener = nullptr;
    if (m_autoDelete)
        delete this;
}

void TweenPosition::setup()
{
    addProperty(&m_current.x, m_end.x, m_current.x);
    addProperty(&m_current.y, m_end.y, m_current.y);
}

void TweenPosition::apply()
{
    if (m_target)
        m_target->setPosition(m_current);
}

void TweenPosition::turnBack()
{
    // setup reads m_end as its goal, so the new run goes from the present value to the start: with
    // start 0 and current 30 it runs from 30 to 0.
    m_end = m_start;
    m_properties.clear();
    m_started = false;
    m_timeCount = 0.0f;
    setup();
}

void TweenSize::setup()
{
    addProperty(&m_current.x, m_end.x, m_current.x);
    addProperty(&m_current.y, m_end.y, m_current.y);
}

void TweenSize::apply()
{
    if (m_target)
        m_target->setScale(m_current);
}

void TweenSize::turnBack()
{
    m_properties.clear();
    m_started = false;
    m_timeCount = 0.0f;
    addProperty(&m_current.x, m_start.x, m_current.x);
    addProperty(&m_current.y, m_start.y, m_current.y);
}

void cMarkerTweens::add(TweenAutoParam* tween)
{
    if (!tween)
        return;
    tween->attach(m_tweener);
    m_tweens.emplace_back(tween);
}

void cMarkerTweens::clear()
{
    for (auto& tween : m_tweens)
        tween->detach();
    m_tweens.clear();
}
