// Formatted messages and the exceptions that carry them.
#include "ember/emberexception.h"

#include <cstring>

namespace EmberParticles
{
    // Returns a copy of the formatted text that the caller owns, or null when the text is empty,
    // so callers must allow for null. The argument list is used up here; starting and ending it is
    // the caller's job.
    std::unique_ptr<char[]> formatMessageV(const char* format, va_list args)
    {
        CString text;
        text.FormatV(format, args);
        if (text.IsEmpty())
            return nullptr;
        // The extra element holds the terminating zero, which the copy below takes along.
        std::unique_ptr<char[]> copy(new char[static_cast<size_t>(text.GetLength()) + 1]);
        std::memcpy(copy.get(), text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        return copy;
    }

    std::unique_ptr<char[]> formatMessage(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        std::unique_ptr<char[]> result = formatMessageV(format, args);
        va_end(args);
        return result;
    }

    CEmberException::CEmberException(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        SetMessageV(format, args);
        va_end(args);
    }

    CEmberException::CEmberException(const CEmberException& other) : std::exception(other)
    {
        *this = other;
    }

    // The message is held by a unique_ptr, so copying has to duplicate the text. It goes through
    // "%s" because a percent sign inside a finished message must not be read as a format again. A
    // null message stays null.
    CEmberException& CEmberException::operator=(const CEmberException& other)
    {
        if (this != &other)
            m_message = other.m_message ? formatMessage("%s", other.m_message.get()) : nullptr;
        return *this;
    }

    void CEmberException::SetMessageV(const char* format, va_list args)
    {
        m_message = formatMessageV(format, args);
    }

    // A variable argument list cannot be handed on to the base constructor's "...", so the base
    // starts without a message and SetMessageV fills it in here.
    CEmberGraphicsException::CEmberGraphicsException(int32_t result, const char* format, ...) : m_result(result)
    {
        va_list args;
        va_start(args, format);
        SetMessageV(format, args);
        va_end(args);
    }

    namespace Engine
    {
        // Formats straight into a string member, so an empty text needs no null case here, unlike
        // in CEmberException.
        CException::CException(const char* format, ...)
        {
            va_list args;
            va_start(args, format);
            m_message.FormatV(format, args);
            va_end(args);
        }
    }
}
