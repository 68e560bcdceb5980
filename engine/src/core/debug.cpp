// Assertion reports and the optional debug trace on standard error.
#include "debug.h"

#include "enginestring.h"
#include "textencoding.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Engine
{
    namespace
    {
        // Null selects defaultAssertReport, so setAssertHandler(nullptr) restores the default.
        AssertHandler s_assertHandler = nullptr;

        void defaultAssertReport(const char* expression, const char* file, int line)
        {
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
        }
    }

    void reportAssertion(const char* expression, const char* file, int line)
    {
        (s_assertHandler ? s_assertHandler : defaultAssertReport)(expression, file, line);
    }

    // The caller gets a reference to the one shared string: writing through it sets the error, and
    // a reference kept for later shows later errors. Copy the string to keep a message.
    std::string& getErrorString()
    {
        static std::string s_lastError;
        return s_lastError;
    }

    std::string getSystemErrorMessage()
    {
        // errno is copied first because later library calls may overwrite it. Call this straight
        // after the failure; an errno of 0 gives an empty string.
        const int code = errno;
        return code ? std::string(std::strerror(code)) : std::string();
    }

    void setAssertHandler(AssertHandler handler) { s_assertHandler = handler; }

    // Rethrows the exception so that the catch clauses can sort it by type. The pointer must hold
    // an exception, as std::rethrow_exception requires.
    std::string describeFault(std::exception_ptr fault)
    {
        try
        {
            std::rethrow_exception(fault);
        }
        catch (const cString<char>& message)
        {
            return message;
        }
        catch (const cString<wchar_t>& message)
        {
            return wideToUtf8(message);
        }
        catch (const std::exception& failure)
        {
            return failure.what();
        }
        catch (const char* message)
        {
            return message ? message : "unknown cause";
        }
        catch (...)
        {
            return "unknown cause";
        }
    }

    bool isTraceEnabled()
    {
        // Looked up once, on the first call. The variable only has to exist, so even an empty
        // value turns the trace on.
        static const bool enabled = std::getenv("QUILLMARCH_TRACE") != nullptr;
        return enabled;
    }

    void debugLog(const char* format, ...)
    {
        if (!isTraceEnabled())
            return;
        va_list args;
        va_start(args, format);
        // The measuring pass uses up its argument list, so it works on a copy and leaves args for
        // the real formatting.
        va_list copy;
        va_copy(copy, args);
        const int needed = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (needed >= 0)
        {
            // vsnprintf's count leaves out the terminator: "%d" with 42 needs 2 characters but a
            // buffer of 3.
            std::vector<char> buffer(static_cast<size_t>(needed) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), format, args);
            debugLogString(std::string(buffer.data(), static_cast<size_t>(needed)));
        }
        va_end(args);
    }

    void debugLogString(const std::string& text)
    {
        if (!isTraceEnabled())
            return;
        // The text goes through "%s", so percent signs in a finished message are not taken as
        // format directives.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}
