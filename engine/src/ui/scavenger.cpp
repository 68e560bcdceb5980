// The scavenger: the set of discarded views and the once-per-frame pass that deletes them.
#include "scavenger.h"

#include "debug.h"
#include "ui/view.h"

#include <set>
#include <vector>

namespace Engine
{
    namespace
    {
        struct sScavengerState
        {
            std::set<cView*> pending;
            bool nowFreeing = false;
        };

        sScavengerState& state()
        {
            static sScavengerState s_state;
            return s_state;
        }
    }

    void cScavenger::discard(cView* instance)
    {
        ENGINE_ASSERT(instance && "Discard error - NULL pointer");
        if (instance)
            state().pending.insert(instance);
    }

    size_t cScavenger::cancel(cView* instance) { return state().pending.erase(instance); }

    bool cScavenger::isNowFreeing() { return state().nowFreeing; }

    void cScavenger::freeDiscarded()
    {
        sScavengerState& s = state();
        if (s.pending.empty())
            return;
        s.nowFreeing = true;
        // Views discarded from here on wait for the next pass: work on a snapshot.
        const std::vector<cView*> doomed(s.pending.begin(), s.pending.end());
        // Detached first, so deleting a parent never deletes a discarded child a second time.
        for (cView* view : doomed)
            view->setParent(nullptr);
        for (cView* view : doomed)
            delete view; // its destructor takes it off the pending set
        s.nowFreeing = false;
    }
}
