// Fading views in and out, closing them, and the per-frame fading step.
#include "ui/view.h"

#include "displaytree.h"
#include "scavenger.h"

namespace Engine
{
    void cView::fadeIn()
    {
        m_visible = true;
        if (m_parentVisible)
            attach();
        // Set after attach, which resets the fade state.
        m_fadeState = kFadeIn;
        // A child jumps to its end state at once. A top-level view is stepped each frame from its
        // present alpha, so reversing a fade at 0.4 continues from 0.4.
        if (m_parent)
            finishFade();
        else
            displayTree().fading.insert(this);
    }

    void cView::fadeOut()
    {
        m_fadeState = kFadeOut;
        if (m_enabled)
        {
            // m_enabled stays true here, whereas close clears it.
            removeFromRenderList();
            forEachChild(&cView::onParentDisabled);
        }
        if (m_parent)
            finishFade();
        else
            displayTree().fading.insert(this);
    }

    void cView::close()
    {
        // Nothing is deleted here: when the fade ends the view is hidden and handed to the
        // scavenger, whose next pass frees it.
        m_fadeState = kFadeClose;
        if (m_enabled)
        {
            m_enabled = false;
            forEachChild(&cView::onParentDisabled);
            removeFromRenderList();
        }
        if (m_updateEnabled)
        {
            m_updateEnabled = false;
            forEachChild(&cView::onParentUpdateDisabled);
            removeFromUpdateList();
        }
        if (m_parent)
            finishFade();
        else
            displayTree().fading.insert(this);
    }

    void cView::finishFade()
    {
        // Only a top-level view steps its alpha; a fade left on a child would keep the fading
        // set non-empty and hold back every pass for good.
        switch (m_fadeState)
        {
        case kFadeIn:
            m_fadeState = kFadeNone;
            if (m_alpha < 1.0f)
            {
                m_alpha = 1.0f;
                refreshChildren();
            }
            break;
        case kFadeOut:
            hideNow();
            m_fadeState = kFadeNone;
            break;
        case kFadeClose:
            m_fadeState = kFadeNone;
            // hideNow resets the state and detaches the subtree before the view is queued for
            // deletion.
            hideNow();
            cScavenger::discard(this);
            break;
        default:
            break;
        }
    }

    void cView::stepFade(float deltaTime)
    {
        if (m_parent)
        {
            // It gained a parent while fading.
            finishFade();
            return;
        }
        switch (m_fadeState)
        {
        case kFadeIn:
            // m_fadeSpeed is alpha per unit of time: at speed 2 and a step of 0.25, alpha grows by
            // 0.5, so a fade from 0 takes two steps.
            m_alpha += deltaTime * m_fadeSpeed;
            if (m_alpha >= 1.0f)
                m_fadeState = kFadeNone;
            break;
        case kFadeOut:
            m_alpha -= deltaTime * m_fadeSpeed;
            if (m_alpha <= 0.0f)
            {
                // Also sets alpha to exactly 0 after an overshoot, such as 0.1 less 0.5.
                hideNow();
                m_fadeState = kFadeNone;
            }
            break;
        case kFadeClose:
            m_alpha -= deltaTime * m_fadeSpeed;
            if (m_alpha <= 0.0f)
            {
                m_fadeState = kFadeNone;
                hideNow();
                cScavenger::discard(this);
            }
            break;
        default:
            break;
        }
        // Children are told after each step, since the alpha they take from the root has moved.
        refreshChildren();
    }
}
