// Assertions of the particle library: a failed invariant is reported through the engine's
// assertion handler with the expression, the source file and the line, and execution goes on.
#pragma once

#include "debug.h"

#define EMBER_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::Engine::reportAssertion(#expr, __FILE__, __LINE__))
