// Engine assertions and the debug trace. The trace writes nothing unless the environment
// variable QUILLMARCH_TRACE is set, then each line goes to standard error.
#pragma once

#include <exception>
#include <string>

namespace Engine
{
    // Reports a failed invariant (expression, source file, line) and carries on.
    void reportAssertion(const char* expression, const char* file, int line);

    // Replaces the assertion report (tests capture it); null restores the default.
    using AssertHandler = void (*)(const char* expression, const char* file, int line);
    void setAssertHandler(AssertHandler handler);

    // True when the debug trace is on (QUILLMARCH_TRACE set).
    bool isTraceEnabled();

    // The engine-wide last-error text: empty until a failing operation stores its cause.
    std::string& getErrorString();

    // The text of the last system error (errno), empty when there is none.
    std::string getSystemErrorMessage();

    // What a caught exception says, whatever its kind (the engine's cString texts, narrow or
    // wide, a standard exception, a C text); "unknown cause" for any other.
    std::string describeFault(std::exception_ptr fault);

    // Writes one formatted line to the debug trace.
    void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void debugLogString(const std::string& text);
}

#define ENGINE_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::Engine::reportAssertion(#expr, __FILE__, __LINE__))
