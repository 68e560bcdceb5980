// The deferred deletion of engine views: a view that is to go is handed over here and deleted
// once per frame by freeDiscarded, never while the view lists are being walked.
#pragma once

#include <cstddef>

namespace Engine
{
    class cView;

    class cScavenger
    {
    public:
        // Schedules a view for the next freeDiscarded; a second discard changes nothing. A null
        // view is reported as an assertion and ignored.
        static void discard(cView* instance);
        // Takes a view off the schedule; returns how many entries went (0 or 1).
        static size_t cancel(cView* instance);
        // True while freeDiscarded deletes views, the only time a view may be deleted.
        static bool isNowFreeing();
        // Detaches every scheduled view from its parent, then deletes each with its children.
        // Views scheduled while it runs wait for the next call.
        static void freeDiscarded();
    };
}
