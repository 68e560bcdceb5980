// The particle library's text log: time-stamped lines, nested blocks shown by indentation. Until
// Open is called every print is dropped; nothing in the game opens it.
#pragma once

#include "ember/emberstring.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace EmberParticles
{
    class CEmberLog
    {
    public:
        // The one log, made on first use and closed at exit.
        static CEmberLog& Instance();

        // Creates the file empty. A null name leaves the log disabled and answers true; a file
        // that cannot be created answers false. With reopen the file is opened for each write.
        bool Open(const char* fileName, bool reopen);
        // Forgets the open blocks, frees the buffer and closes the file.
        void Close();

        // Formatted text after a time stamp and the block indentation; the line forms add "\n",
        // the raw forms leave out stamp and indentation.
        void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
        void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
        void PrintRaw(const char* format, ...) __attribute__((format(printf, 2, 3)));
        void PrintLineRaw(const char* format, ...) __attribute__((format(printf, 2, 3)));

        // Prints "[name begin]" and indents what follows by one level.
        void BeginBlock(const char* name);
        // Closes the innermost block with "[name end]".
        void EndBlock();

        // The formatting buffer's size: 0 before Open, 1024 after it, doubled as texts need.
        int GetBufferSize() const { return m_dataSize; }

        CEmberLog(const CEmberLog&) = delete;
        CEmberLog& operator=(const CEmberLog&) = delete;

    private:
        CEmberLog() = default;
        ~CEmberLog();

        void PrintV(bool line, bool stamps, const char* format, va_list args) __attribute__((format(printf, 4, 0)));
        void Write(const char* text, bool stamps);
        void WriteStamp();

        bool m_reopen = false;
        FILE* m_file = nullptr;
        std::string m_fileName;
        int m_Ident = 0;
        std::vector<CString> m_blocks;
        bool m_disabled = false;
        std::vector<char> m_logData;
        int m_dataSize = 0;
    };
}
