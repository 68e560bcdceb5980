// The engine-wide passes over the display tree that the frame logic runs once per frame: the
// update and render passes over their lists (held back while any view fades), then the fades.
#pragma once

namespace Engine
{
    // When no view is fading: update of every view of the update list, then render of every
    // view of the render list, in address order, list changes taking effect after each pass.
    // Then one fading step of deltaTime seconds for every fading view.
    void stepViews(float deltaTime);

    // The time step (seconds) of the frame whose passes run; a control's render advances its
    // animation blend by it.
    float getViewFrameDelta();
}
