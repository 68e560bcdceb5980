// Errors of the particle library: exceptions that carry a printf-style formatted message.
// CEmberException and CEmberGraphicsException reach the library's caller; Engine::CException is
// the file layer's (short archive transfers, impossible file windows).
#pragma once

#include "ember/emberstring.h"

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <memory>

namespace EmberParticles
{
    // Formats printf-style and returns a new copy of the text, or null when the text is empty.
    std::unique_ptr<char[]> formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    std::unique_ptr<char[]> formatMessageV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // Invalid input: a damaged or incompatible file, a missing emitter.
    class CEmberException : public std::exception
    {
    public:
        explicit CEmberException(const char* format, ...) __attribute__((format(printf, 2, 3)));
        CEmberException(const CEmberException& other);
        CEmberException& operator=(const CEmberException& other);

        // The message; "" when the formatted text was empty.
        const char* GetMessage() const { return m_message ? m_message.get() : ""; }
        const char* what() const noexcept override { return GetMessage(); }

    protected:
        CEmberException() = default;
        void SetMessageV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    private:
        std::unique_ptr<char[]> m_message;
    };

    // A failed device operation: the message and the device's result code.
    class CEmberGraphicsException : public CEmberException
    {
    public:
        CEmberGraphicsException(int32_t result, const char* format, ...) __attribute__((format(printf, 3, 4)));

        int32_t GetResult() const { return m_result; }

    private:
        int32_t m_result;
    };

    namespace Engine
    {
        // The file layer's error.
        class CException : public std::exception
        {
        public:
            explicit CException(const char* format, ...) __attribute__((format(printf, 2, 3)));

            const char* GetMessage() const { return m_message.GetString(); }
            const char* what() const noexcept override { return GetMessage(); }

        private:
            CString m_message;
        };
    }
}
