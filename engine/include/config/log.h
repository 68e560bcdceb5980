// Named text logs in the user folder, one line per call stamped with the time of day and a line
// number shared by every log. Only the fatal-error path writes one ("error"); traces go to debugLog.
#pragma once

#include "singleton.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
    class iLog
    {
    public:
        // Writes one line from a printf-style UTF-8 format; a text past 2,047 bytes is cut there.
        virtual void logA(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
        // Writes one line from a wide printf-style format (narrow %s arguments are UTF-8).
        virtual void log(const wchar_t* format, ...) = 0;
        // logA with an argument list.
        virtual void logAV(const char* format, va_list args) __attribute__((format(printf, 2, 0))) = 0;
        virtual ~iLog() = default;
    };

    class cLog : public iLog
    {
    public:
        // Opens "<name>.log" in the user folder, emptied when overwrite is set, else appended to,
        // and writes the header line. Throws cString<wchar_t>: the last-error text, then
        // "Unable to open [<path>] log file.\n", when the file or the folder name is not there.
        cLog(const std::wstring& name, bool overwrite);
        // Closes the file.
        ~cLog() override;

        cLog(const cLog&) = delete;
        cLog& operator=(const cLog&) = delete;

        void logA(const char* format, ...) override __attribute__((format(printf, 2, 3)));
        void log(const wchar_t* format, ...) override;
        void logAV(const char* format, va_list args) override __attribute__((format(printf, 2, 0)));

    private:
        // Writes the stamp, the UTF-8 message and CR LF, then flushes.
        void writeLine(const std::string& message);

        std::wstring m_path;
        FILE* m_file = nullptr;
    };

    class iLogManager : public cSingleton<iLogManager>
    {
    public:
        ~iLogManager() override = default;
        // The log of that name, created on the first request (overwrite is ignored afterwards);
        // the creation's cString<wchar_t> error reaches the caller and nothing is registered.
        virtual iLog* getLog(const std::wstring& name, bool overwrite) = 0;
    };

    class cLogManager : public iLogManager
    {
    public:
        cLogManager() = default;
        // Closes every registered log.
        ~cLogManager() override;

        iLog* getLog(const std::wstring& name, bool overwrite) override;

    private:
        // Names compare exactly (letter case matters).
        std::map<std::wstring, std::unique_ptr<iLog>> m_logs;
    };

    // The process's log registry: the live one when some code built one (tests do), otherwise a
    // function-local instance made on first use and destroyed at exit, so nothing runs before main.
    iLogManager& getLogInstance();
}
