// The lines a dialog traces under its class name ("cInviteView: appeared, takes clicks"):
// program tests wait for them before they click into the dialog or past it.
#pragma once

#include <typeinfo>

// "<class>: <what>" on the trace, the class named by the dialog's dynamic type (the fallback when
// the name does not demangle); nothing when the trace is off.
void traceDialogLine(const std::type_info& type, const char* fallback, const char* what);
