// The library log: formatting into a growing buffer, stamping each line with the local time (from
// the engine's clock service) and the block depth, and writing to the log file.
#include "ember/emberlog.h"

#include "ember/emberassert.h"

#include "clock.h"

#include <cstring>

namespace EmberParticles
{
    // The log is built on the first call and its destructor closes the file at program exit.
    CEmberLog& CEmberLog::Instance()
    {
        static CEmberLog log;
        return log;
    }

    CEmberLog::~CEmberLog() { Close(); }

    // Any earlier log is closed first. A null name turns logging off and still counts as success,
    // so only a file that can't be opened returns false.
    bool CEmberLog::Open(const char* fileName, bool reopen)
    {
        Close();
        m_Ident = 0;
        m_reopen = reopen;
        m_disabled = fileName == nullptr;
        if (m_disabled)
        {
            m_fileName.clear();
            return true;
        }
        m_fileName = fileName;
        m_file = std::fopen(fileName, "wt");
        if (!m_file)
            return false;
        if (m_reopen)
        {
            // In reopen mode the "wt" open only empties the file and proves it can be written.
            // Write then opens it for appending on each call.
            std::fclose(m_file);
            m_file = nullptr;
        }
        // The buffer is filled only after a successful open. PrintV takes an empty buffer as "no
        // log", so printing after a failed Open or after Close does nothing.
        m_dataSize = 1024;
        m_logData.assign(static_cast<size_t>(m_dataSize), 0);
        return true;
    }

    void CEmberLog::Close()
    {
        m_blocks.clear();
        m_Ident = 0;
        m_logData.clear();
        m_logData.shrink_to_fit();
        m_dataSize = 0;
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

    void CEmberLog::Print(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        PrintV(false, true, format, args);
        va_end(args);
    }

    void CEmberLog::PrintLine(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        PrintV(true, true, format, args);
        va_end(args);
    }

    void CEmberLog::PrintRaw(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        PrintV(false, false, format, args);
        va_end(args);
    }

    void CEmberLog::PrintLineRaw(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        PrintV(true, false, format, args);
        va_end(args);
    }

    void CEmberLog::BeginBlock(const char* name)
    {
        m_blocks.emplace_back(name);
        // Printed before the depth grows, while EndBlock lowers the depth before printing, so the
        // begin and end lines of a block share one indent.
        Print("[%s begin]\n", m_blocks.back().GetString());
        ++m_Ident;
    }

    void CEmberLog::EndBlock()
    {
        EMBER_ASSERT(m_Ident > 0);
        if (m_Ident <= 0 || m_blocks.empty())
            return;
        --m_Ident;
        Print("[%s end]\n", m_blocks.back().GetString());
        m_blocks.pop_back();
    }

    void CEmberLog::PrintV(bool line, bool stamps, const char* format, va_list args)
    {
        if (m_disabled || m_logData.empty())
            return;
        // One byte stays free for the terminator, a second one for the line forms' line feed.
        const int reserve = line ? 2 : 1;
        int length = 0;
        for (;;)
        {
            // vsnprintf uses up the list it is given, so each try needs a fresh copy of args.
            va_list copy;
            va_copy(copy, args);
            // With 1024 bytes and a line form the limit passed is 1023, so at most 1022 characters
            // fit, leaving index 1022 for the line feed and 1023 for the terminator.
            length = std::vsnprintf(m_logData.data(), static_cast<size_t>(m_dataSize - reserve + 1), format, copy);
            va_end(copy);
            if (length < 0)
                return;
            if (length <= m_dataSize - reserve)
                break;
            // Doubling stops at 2^30 bytes, because one more step would overflow the int size. A
            // message that still doesn't fit is dropped.
            if (m_dataSize > (1 << 29))
                return;
            m_dataSize *= 2;
            m_logData.resize(static_cast<size_t>(m_dataSize));
        }
        if (line)
        {
            m_logData[static_cast<size_t>(length)] = '\n';
            m_logData[static_cast<size_t>(length) + 1] = 0;
        }
        Write(m_logData.data(), stamps);
    }

    // Needs an open m_file, which Write checks before calling.
    void CEmberLog::WriteStamp()
    {
        const std::tm now = ::Engine::getLocalTime();
        std::fprintf(m_file, "[%02d:%02d:%02d] ", now.tm_hour, now.tm_min, now.tm_sec);
        for (int level = 0; level < m_Ident; ++level)
            std::fputs("    ", m_file);
    }

    void CEmberLog::Write(const char* text, bool stamps)
    {
        if (m_reopen && !m_file)
            m_file = std::fopen(m_fileName.c_str(), "at");
        if (!m_file)
            return;
        // Every line feed but a final one ends a line of its own, each with its own stamp.
        const char* lineStart = text;
        // For "a\nb\n" the loop writes "a\n" and stops at the second feed, since only the
        // terminator follows it. The call after the loop writes "b\n", so no stamp is printed for
        // an empty tail.
        for (const char* feed = std::strchr(lineStart, '\n'); feed && feed[1] != 0; feed = std::strchr(lineStart, '\n'))
        {
            if (stamps)
                WriteStamp();
            std::fwrite(lineStart, 1, static_cast<size_t>(feed - lineStart) + 1, m_file);
            lineStart = feed + 1;
        }
        if (stamps)
            WriteStamp();
        std::fputs(lineStart, m_file);
        if (m_reopen)
        {
            std::fclose(m_file);
            m_file = nullptr;
        }
        else
        {
            // The file stays open in this mode, so flushing hands each message to the system at
            // once instead of leaving it in the stdio buffer.
            std::fflush(m_file);
        }
    }
}
