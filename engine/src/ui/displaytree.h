// The engine-wide state of the display tree: the render and update lists with their pending
// changes, the fading views and the attached controls ordered by depth. One instance.
#pragma once

#include <functional>
#include <set>

namespace Engine
{
    class cView;
    class cControl;

    // A list a pass walks; changes asked for during the pass wait in the pending sets.
    struct sViewList
    {
        std::set<cView*> views;
        std::set<cView*> pendingAdd;
        std::set<cView*> pendingRemove;
        bool running = false;
    };

    // Depth ascending, then address.
    struct sDeepOrder
    {
        bool operator()(const cControl* a, const cControl* b) const;
    };

    struct sDisplayTree
    {
        sViewList render;
        sViewList update;
        // Views whose fade state may be non-zero.
        std::set<cView*> fading;
        // Attached controls in drawing order.
        std::set<cControl*, sDeepOrder> controls;
        // The time step of the frame whose passes run.
        float frameDelta = 0.0f;
    };

    sDisplayTree& displayTree();

    // Inserts at once, or after the running pass.
    void deferredAdd(sViewList& list, cView* view);
    // Erases at once, or after the running pass.
    void deferredRemove(sViewList& list, cView* view);
}
