// Opening packs through minizip and walking their entries for the file index.
#include "file/packscan.h"

#include "debug.h"
#include "enginestring.h"
#include "platform/messagebox.h"
#include "textencoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Stands in for minizip's own open. The FILE* returned becomes the stream for the
        // remaining functions in the same table, so those must work on stdio streams.
        voidpf ZCALLBACK openPackStream(voidpf, const void* filename, int mode)
        {
            if (!filename)
                return nullptr;
            const char* how = nullptr;
            // The read test compares the masked bits for equality, because an update also has the
            // read bit set. Read, write and existing give 1 | 2 | 4 = 7, and 7 & 3 = 3 is not 1,
            // so the choice moves on to "r+be".
            if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
                how = "rbe";
            else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
                how = "r+be";
            else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
                how = "wbe";
            if (!how)
                return nullptr;
            return std::fopen(static_cast<const char*>(filename), how);
        }

        // A pack without entries is only its end record, at offset 0, where minizip never looks
        // for it (it takes a find at 0 for "not found").
        bool isEmptyPack(const std::string& path)
        {
            FILE* file = std::fopen(path.c_str(), "rbe");
            if (!file)
                return false;
            // 22 bytes is an end record without a comment. A shorter file fails the size test
            // below, and so does not count as empty.
            unsigned char record[22] = {};
            const size_t got = std::fread(record, 1, sizeof(record), file);
            std::fclose(file);
            if (got != sizeof(record) || std::memcmp(record, "PK\x05\x06", 4) != 0)
                return false;
            // Entry counts, directory size and directory offset all zero.
            for (size_t i = 8; i < 20; ++i)
                if (record[i] != 0)
                    return false;
            return true;
        }

        // kTooLong lets the scan go on to the next entry, while kFailed ends it with an exception.
        enum class eNameResult { kOk, kTooLong, kFailed };

        eNameResult readEntryName(unzFile pack, std::string& name)
        {
            unz_file_info64 info{};
            char buffer[kMaxEntryName] = {};
            if (unzGetCurrentFileInfo64(pack, &info, buffer, sizeof(buffer), nullptr, 0, nullptr, 0) != UNZ_OK)
                return eNameResult::kFailed;
            // A name of exactly 256 bytes would fill the buffer without a terminator, and a longer
            // one would arrive cut; 255 is the longest accepted. name is left untouched here.
            if (info.size_filename >= kMaxEntryName)
            {
                debugLog("Pack entry skipped: its name is %lu bytes long.", static_cast<unsigned long>(info.size_filename));
                return eNameResult::kTooLong;
            }
            // Assigned by the stated length, so a zero byte inside the name is kept instead of
            // ending it.
            name.assign(buffer, info.size_filename);
            return eNameResult::kOk;
        }
    }

    zlib_filefunc64_def makePackFileFunctions(const zlib_filefunc64_def* base)
    {
        zlib_filefunc64_def io{};
        if (base)
            io = *base;
        else
            fill_fopen64_filefunc(&io);
        io.zopen64_file = openPackStream;
        return io;
    }

    unzFile openPackForScan(const std::wstring& path)
    {
        zlib_filefunc64_def io = makePackFileFunctions(nullptr);
        const std::string utf8 = wideToUtf8(path);
        // Cleared first, so that the code shown later is not left from an earlier call; 0 then
        // means that no system call reported an error.
        errno = 0;
        unzFile pack = unzOpen2_64(utf8.c_str(), &io);
        if (pack)
            return pack;
        // Saved before isEmptyPack, whose own file calls can change errno.
        const int code = errno;
        // minizip gives the same null for an empty pack as for a failure. Only this check keeps an
        // empty pack from ending in the message boxes and the exception.
        if (isEmptyPack(utf8))
            return nullptr;
        const std::string text = utf8 + " is cannot be opened.";
        platform::showMessageBox(text, text);
        const std::string number = std::to_string(code);
        platform::showMessageBox(number, number);
        getErrorString() = text;
        throw cString<char>(text);
    }

    // On an exception the pack stays open here and in nextPackEntry; the handle still belongs to
    // the caller.
    bool firstPackEntry(unzFile pack, std::string& name)
    {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(pack, &global) == UNZ_OK && global.number_entry == 0)
            return false;
        const int result = unzGoToFirstFile(pack);
        if (result == UNZ_END_OF_LIST_OF_FILE)
            return false;
        // A directory that cannot be read stops the start: the game would otherwise run with
        // part of its content silently missing.
        if (result != UNZ_OK)
            throw cString<char>("Pack finder raise error during begin of search.");
        switch (readEntryName(pack, name))
        {
        case eNameResult::kOk:
            return true;
        case eNameResult::kTooLong:
            // The first usable name may be several entries further on, and if every name is too
            // long this ends as false, like an empty pack.
            return nextPackEntry(pack, name);
        case eNameResult::kFailed:
            break;
        }
        throw cString<char>("Pack finder raise error during begin of search. (File name can't be obtained.)");
    }

    bool nextPackEntry(unzFile pack, std::string& name)
    {
        for (;;)
        {
            const int result = unzGoToNextFile(pack);
            if (result == UNZ_END_OF_LIST_OF_FILE)
                return false;
            if (result != UNZ_OK)
                throw cString<char>("Pack finder raise error during search.");
            switch (readEntryName(pack, name))
            {
            case eNameResult::kOk:
                return true;
            case eNameResult::kTooLong:
                // Continues the for loop, not the switch; the break below leaves only the switch
                // and so reaches the throw.
                continue;
            case eNameResult::kFailed:
                break;
            }
            throw cString<char>("Pack finder raise error during search. (File name can't be obtained.)");
        }
    }

    void closePackScan(unzFile pack)
    {
        // The handle is gone after this call. The null that openPackForScan gives for an empty
        // pack must not come here: minizip answers it with a parameter error, which would throw.
        if (unzClose(pack) != UNZ_OK)
            throw cString<char>("Error has occurred while closing zip find.");
    }
}
