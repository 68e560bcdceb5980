// The fade's module state and its curve.
#include "controls/fadeeffect.h"

#include "common/xmlrelease.h"
#include "gfx/gfxsprite.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The sign of rate is the direction: positive covers, negative uncovers. Progress is the share
    // covered and may run outside 0 to 1, which is how the end of a fade is recognised.
    struct sFadeState
    {
        // Never deleted while the game runs: a static destructor would free it after the
        // device and the resource manager are gone.
        gfxSprite* sprite = nullptr;
        float progress = 0.0f;
        float rate = 0.0f;
        // Only fadeOut sets this; a following fadeIn uncovers from the same alpha, for example
        // from 0.6.
        float maximumAlpha = 1.0f;
    };

    sFadeState& fade()
    {
        static sFadeState state;
        return state;
    }

    constexpr float kQuarterTurn = 1.5707964f;
}

void loadFadeSprite()
{
    sFadeState& state = fade();
    if (state.sprite)
        return;
    Engine::iXML* document = getExistingXml("common/fadeeffect.xml");
    if (!document)
        return;
    state.sprite = new gfxSprite(document, "sprite");
    state.sprite->setColor(0);
    releaseXml(document);
}

void fadeIn(float duration)
{
    loadFadeSprite();
    sFadeState& state = fade();
    if (state.progress > 1.0f || state.progress <= 0.0f)
        state.progress = 1.0f;
    // No duration (or a negative one) ends the fade at once instead of dividing by it.
    if (!(duration > 0.0f))
    {
        state.rate = -1.0f;
        state.progress = -1.0f;
        return;
    }
    // The duration is that of a whole fade: going on from progress 0.4 with duration 2 gives rate
    // -0.5 and reaches 0 after 0.8 seconds.
    state.rate = -1.0f / duration;
}

void fadeOut(float duration, float maximumAlpha)
{
    loadFadeSprite();
    sFadeState& state = fade();
    if (state.progress >= 1.0f || state.progress < 0.0f)
        state.progress = 0.0f;
    state.maximumAlpha = maximumAlpha;
    if (!(duration > 0.0f))
    {
        state.rate = 1.0f;
        // Beyond 1 the fade counts as finished and still active, and getFadeAlpha caps it at the
        // full cover.
        state.progress = 2.0f;
        return;
    }
    state.rate = 1.0f / duration;
}

void updateFade(float dt)
{
    sFadeState& state = fade();
    // Not clamped: progress has to pass 0 or 1 for isFadeFinished, whose comparisons are strict.
    state.progress += state.rate * dt;
}

bool isFadeActive()
{
    return fade().progress > 0.0f;
}

bool isFadeFinished()
{
    const float progress = fade().progress;
    return progress < 0.0f || progress > 1.0f;
}

float getFadeAlpha()
{
    const sFadeState& state = fade();
    if (state.progress <= 0.0f)
        return 0.0f;
    const float angle = std::min(state.progress, 1.0f) * kQuarterTurn;
    // Both curves change fast at first and ease into their end. Halfway, covering gives sin(45°),
    // about 0.71 of the maximum, and uncovering 1 - cos(45°), about 0.29.
    const float curve = state.rate > 0.0f ? std::sin(angle) : 1.0f - std::cos(angle);
    return state.maximumAlpha * curve;
}

float getFadeProgress()
{
    return fade().progress;
}

void drawFade()
{
    sFadeState& state = fade();
    if (!state.sprite || state.progress <= 0.0f)
        return;
    state.sprite->setAlpha(getFadeAlpha());
    state.sprite->render();
}

void resetFade()
{
    delete fade().sprite;
    // The fresh state also nulls the sprite pointer, so the next fade loads the sprite again
    // instead of using the deleted one.
    fade() = sFadeState();
}
