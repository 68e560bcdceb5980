// Dialog trace lines named by the dialog's class.
#include "ui/dialogtrace.h"

#include "debug.h"

#include <cxxabi.h>

#include <cstdlib>

// Logs a dialog's event under its demangled class name; the demangler allocates that name with
// malloc, so it is freed after logging.
void traceDialogLine(const std::type_info& type, const char* fallback, const char* what)
{
    if (!Engine::isTraceEnabled())
        return;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    Engine::debugLog("%s: %s", status == 0 && name ? name : fallback, what);
    std::free(name);
}
