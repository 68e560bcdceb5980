// An X server of the test program's own, for the tests labelled xvfb: CTest asks for it with
// QM_TEST_OWN_DISPLAY, so such tests run side by side, each on a display no other test draws on
// or clicks into.
#pragma once

#include <sys/types.h>

namespace qmtest
{
    class cOwnDisplay
    {
    public:
        // Starts Xvfb when QM_TEST_OWN_DISPLAY is set and points DISPLAY at it once it accepts
        // clients; throws when it does not start. Otherwise does nothing.
        cOwnDisplay();
        // Ends the server (it also ends when the test program dies).
        ~cOwnDisplay();
        cOwnDisplay(const cOwnDisplay&) = delete;
        cOwnDisplay& operator=(const cOwnDisplay&) = delete;

    private:
        pid_t m_pid = -1;
    };
}
