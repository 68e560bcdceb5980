// One named log file: the header line at creation, then stamped and numbered lines, each flushed
// at once. Text is UTF-8 with CR LF line ends; numbers are formatted in the "C" locale.
#include "config/log.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"
#include "platform/folders.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace Engine
{
    namespace
    {
        // Shared by every log of the process and never reset, so lines of different logs can be
        // put in order.
        int32_t s_lineCounter = 0;

        // A narrow message keeps at most this many bytes, the terminator's place excluded.
        constexpr size_t kMessageBuffer = 2048;

        // Switches this thread to the "C" rules for numbers with UTF-8 for %ls / wide %s
        // arguments, whatever the user's locale, for as long as it lives.
        class cFormatLocale
        {
        public:
            cFormatLocale()
            {
                static const locale_t s_locale = makeLocale();
                if (s_locale)
                    m_previous = uselocale(s_locale);
            }
            ~cFormatLocale()
            {
                if (m_previous)
                    uselocale(m_previous);
            }
            cFormatLocale(const cFormatLocale&) = delete;
            cFormatLocale& operator=(const cFormatLocale&) = delete;

        private:
            static locale_t makeLocale()
            {
                locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
                return made ? made : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            }
            locale_t m_previous = static_cast<locale_t>(nullptr);
        };

        // The message cut to the buffer, never inside a UTF-8 sequence. A format the C library
        // refuses is written as it stands, so the line is not lost.
        std::string formatNarrow(const char* format, va_list args)
        {
            if (!format)
                return std::string();
            char buffer[kMessageBuffer];
            int needed = 0;
            {
                cFormatLocale scope;
                needed = std::vsnprintf(buffer, sizeof(buffer), format, args);
            }
            if (needed < 0)
                return format;
            size_t length = static_cast<size_t>(needed);
            if (length >= kMessageBuffer)
            {
                length = kMessageBuffer - 1;
                size_t start = length - 1;
                while (start > 0 && (static_cast<unsigned char>(buffer[start]) & 0xC0) == 0x80)
                    --start;
                // Drop a sequence that the cut leaves incomplete.
                const auto lead = static_cast<unsigned char>(buffer[start]);
                const size_t whole = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (start + whole > length)
                    length = start;
            }
            return std::string(buffer, length);
        }

        // The wide message in UTF-8; any length. A refused format is written as it stands.
        std::string formatWide(const wchar_t* format, va_list args)
        {
            if (!format)
                return std::string();
            wchar_t* data = nullptr;
            size_t size = 0;
            FILE* stream = open_wmemstream(&data, &size);
            if (!stream)
                return wideToUtf8(format);
            int written = 0;
            {
                cFormatLocale scope;
                written = std::vfwprintf(stream, format, args);
            }
            std::fclose(stream);
            std::string text = written < 0 ? wideToUtf8(format) : wideToUtf8(std::wstring(data, size));
            std::free(data);
            return text;
        }

        // The user-folder name from the game constants ('\\' made '/'); false without the element.
        // An empty name is kept: the log does not fall back to the window title.
        bool readFolderName(std::wstring& folder)
        {
            cXML constants("sys/constants.xml");
            iXML* game = nullptr;
            if (!constants.getChild("game", game))
                return false;
            folder = game->getAttributeByName("app_directory");
            for (wchar_t& c : folder)
                if (c == L'\\')
                    c = L'/';
            return true;
        }

        [[noreturn]] void throwCannotOpen(const std::wstring& path)
        {
            throw cString<wchar_t>(utf8ToWide(getErrorString()) + L"Unable to open [" + path + L"] log file.\n");
        }
    }

    cLog::cLog(const std::wstring& name, bool overwrite)
    {
        const std::tm now = getLocalTime();
        std::wstring folder;
        if (!readFolderName(folder))
            throwCannotOpen(name + L".log"); // no folder to name: the file name alone
        // The roaming folder already ends in '/'.
        m_path = platform::getRoamingDataFolder() + folder + L"/" + name + L".log";

        // Private to the user like every other user file; lines are written with their CR LF,
        // so the stream needs no text mode.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_APPEND);
        const int fd = ::open(wideToUtf8(m_path).c_str(), flags, 0600);
        if (fd >= 0)
        {
            m_file = ::fdopen(fd, overwrite ? "w" : "a");
            if (!m_file)
                ::close(fd);
        }
        if (!m_file)
            throwCannotOpen(m_path);

        char header[128];
        std::snprintf(header, sizeof(header),
                      "%02d/%02d/%04d - %02d:%02d:%02d --------------------------------------------------------\r\n",
                      now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
        std::fputs(header, m_file);
        std::fflush(m_file);
    }

    cLog::~cLog()
    {
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

    void cLog::logA(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        writeLine(formatNarrow(format, args));
        va_end(args);
    }

    void cLog::log(const wchar_t* format, ...)
    {
        va_list args;
        va_start(args, format);
        writeLine(formatWide(format, args));
        va_end(args);
    }

    void cLog::logAV(const char* format, va_list args)
    {
        va_list copy;
        va_copy(copy, args);
        writeLine(formatNarrow(format, copy));
        va_end(copy);
    }

    void cLog::writeLine(const std::string& message)
    {
        const std::tm now = getLocalTime();
        const int32_t number = s_lineCounter;
        // Wraps instead of overflowing after 2^31 lines.
        s_lineCounter = static_cast<int32_t>(static_cast<uint32_t>(s_lineCounter) + 1u);

        char prefix[64];
        std::snprintf(prefix, sizeof(prefix), "[%02d:%02d:%02d - %05d]\t", now.tm_hour, now.tm_min, now.tm_sec, number);
        std::string line = prefix;
        line.reserve(line.size() + message.size() + 2);
        // Line feeds inside the message become CR LF too, as in a text-mode stream.
        for (char c : message)
        {
            if (c == '\n')
                line += '\r';
            line += c;
        }
        line += "\r\n";
        // Write and flush results are ignored: a log must never stop the caller.
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }
}
