// One file manager shared by a target's inputs. Building one lists the data and user folders and
// reads the constants, which costs as much as a small input; the inputs rewrite their files under
// the same names, and the manager reads every file from the disk when it is opened, so a shared
// one reads what a new one would. It is built anew on the first input and on every kRefresh-th
// after it, so that the code that builds it stays among what the inputs reach: libFuzzer counts
// only the code an input runs, and never that of the empty input it runs before the first.
#pragma once

#include "file/filemanagerimpl.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <string>

namespace fuzzfolders
{
    constexpr unsigned kRefresh = 16;

    // Whether a shared fixture is built anew on this input: when it does not exist yet (libFuzzer's
    // empty first input), on the next input and on every kRefresh-th after that. Each fixture
    // keeps its own count of calls, one call an input.
    inline bool refreshes(bool exists, unsigned& calls)
    {
        return !exists || calls++ % kRefresh == 0;
    }

    // The file manager over appFolder (ending in '/'), built on the first call (libFuzzer's empty
    // input) and anew on the second and every kRefresh-th call after that.
    inline Engine::cFileManager& sharedFiles(const std::string& appFolder)
    {
        // Left to the process's end, which tears nothing down that it would still report to.
        static Engine::cFileManager* s_files = nullptr;
        static unsigned s_calls = 0;
        if (refreshes(s_files != nullptr, s_calls))
        {
            // One manager at a time: the old one goes before the new one is built.
            delete s_files;
            s_files = nullptr;
            s_files = new Engine::cFileManager(Engine::utf8ToWide(appFolder), "pack", Engine::readApplicationDirectory);
        }
        return *s_files;
    }
}
