// The bounded whole-file read every reader of complete files goes through.
#include "file/wholefile.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/ifile.h"

#include <algorithm>
#include <memory>

namespace Engine
{
    // Reads in steps of at most 1 MiB: a size of 2.5 MiB takes reads of 1, 1 and 0.5 MiB. An empty
    // file gives true with an empty out. On false, out still holds the part that arrived, and the
    // caller must discard it.
    bool readWholeFile(iFile& file, std::vector<uint8_t>& out)
    {
        // Grows with what actually arrives; a damaged pack entry may claim gigabytes.
        constexpr uint32_t kStep = 1u << 20;
        const uint32_t size = file.getSize();
        out.clear();
        while (out.size() < size)
        {
            const uint32_t want = std::min<uint32_t>(kStep, size - static_cast<uint32_t>(out.size()));
            const size_t old = out.size();
            out.resize(old + want);
            const uint32_t got = file.read(out.data() + old, want);
            // Cut back to the bytes delivered, so the zeros added by the resize never pass for
            // content.
            out.resize(old + got);
            if (got < want)
            {
                out.shrink_to_fit();
                return false;
            }
        }
        return true;
    }

    bool readWholeFile(const std::string& name, std::vector<uint8_t>& out)
    {
        // Cleared before anything can fail: an exception from openFile is not caught here and
        // leaves out empty.
        out.clear();
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return false;
        std::unique_ptr<iFile> file(files->openFile(name, kGenericRead));
        if (!file || !readWholeFile(*file, out))
        {
            out.clear();
            return false;
        }
        return true;
    }

    // Asks only for the stated size and reads no content. The limit itself is allowed. False also
    // covers a file that is missing or does not open, so it does not prove that the file is too
    // large.
    bool isFileWithinSize(const std::string& name, uint32_t limit)
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return false;
        try
        {
            std::unique_ptr<iFile> file(files->openFile(name, kGenericRead));
            return file && file->getSize() <= limit;
        }
        catch (const cString<char>& error)
        {
            debugLogString(error);
            return false;
        }
    }
}
