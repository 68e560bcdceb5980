// The per-frame passes over the render and update lists and the fade pass, with the deferred
// list changes that make it safe for a view to change the lists from inside a pass.
#include "ui/viewpasses.h"

#include "displaytree.h"
#include "ui/control.h"
#include "ui/view.h"

#include <iterator>
#include <vector>

namespace Engine
{
    namespace
    {
        // Calls one member function on the views of the list, skipping those waiting for removal.
        // While running is set, deferredAdd and deferredRemove only note their change, so the
        // loop's iterator stays valid when a call adds or removes views, even the one being
        // called.
        void runPass(sViewList& list, void (cView::*call)())
        {
            list.running = true;
            for (cView* view : list.views)
                if (!list.pendingRemove.count(view))
                    (view->*call)();
            // The noted changes go in once the loop is over, so a view added during a pass gets
            // its first call in the next one.
            for (cView* view : list.pendingAdd)
                list.views.insert(view);
            for (cView* view : list.pendingRemove)
                list.views.erase(view);
            list.pendingAdd.clear();
            list.pendingRemove.clear();
            list.running = false;
        }

        void runFadePass(sDisplayTree& tree, float deltaTime)
        {
            // A step may start or end other fades: walk a snapshot.
            const std::vector<cView*> fading(tree.fading.begin(), tree.fading.end());
            // The count is asked again before a step, because an earlier step may have taken this
            // view out of the set since the snapshot.
            for (cView* view : fading)
                if (tree.fading.count(view))
                    view->stepFade(deltaTime);
            // Finished fades leave the set here. The erase returns the following element, so the
            // loop never advances from an erased one.
            for (auto it = tree.fading.begin(); it != tree.fading.end();)
                it = (*it)->getFadeState() == cView::kFadeNone ? tree.fading.erase(it) : std::next(it);
        }
    }

    bool sDeepOrder::operator()(const cControl* a, const cControl* b) const
    {
        if (a->getDeep() != b->getDeep())
            return a->getDeep() < b->getDeep();
        // Equal depths fall back to the address. Without it, two controls of one depth would be
        // equal keys and an ordered set would keep one of them.
        return std::less<const cControl*>()(a, b);
    }

    sDisplayTree& displayTree()
    {
        static sDisplayTree s_tree;
        return s_tree;
    }

    void deferredAdd(sViewList& list, cView* view)
    {
        if (list.running)
        {
            // The latest call wins: a view removed and then added within one pass stays listed,
            // and it is never in both pending sets.
            list.pendingRemove.erase(view);
            list.pendingAdd.insert(view);
        }
        else
            list.views.insert(view);
    }

    void deferredRemove(sViewList& list, cView* view)
    {
        if (list.running)
        {
            // Being in pendingRemove also keeps runPass from calling the view if its turn has not
            // come yet.
            list.pendingAdd.erase(view);
            list.pendingRemove.insert(view);
        }
        else
            list.views.erase(view);
    }

    void stepViews(float deltaTime)
    {
        sDisplayTree& tree = displayTree();
        // Stored before the passes run, since update and render take no argument and can get the
        // time from getViewFrameDelta.
        tree.frameDelta = deltaTime;
        // Tested once, before the passes: a fade begun by an update is stepped in this same frame,
        // and from the next frame on the two passes rest until the set is empty.
        if (tree.fading.empty())
        {
            runPass(tree.update, &cView::update);
            runPass(tree.render, &cView::render);
        }
        runFadePass(tree, deltaTime);
    }

    float getViewFrameDelta() { return displayTree().frameDelta; }
}
