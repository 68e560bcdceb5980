// Memory copies of indexed files, and the bounded whole-file read they share with copyFile.
#include "file/memoryfile.h"

#include "debug.h"
#include "file/filemanager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Engine
{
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
            out.resize(old + got);
            if (got < want)
                return false;
        }
        return true;
    }

    cMemoryFile::cMemoryFile(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        std::unique_ptr<iFile> file(files->openFile(name, kGenericRead));
        if (!file)
            return;
        if (!readWholeFile(*file, m_data))
        {
            // A part of a broken file is worse than none: the decoders would take it as whole.
            debugLog("Memory file '%s': the content could not be read whole.", name.c_str());
            m_data.clear();
        }
        m_size = static_cast<uint32_t>(m_data.size());
    }

    int32_t cMemoryFile::seek(int32_t offset, int origin)
    {
        uint32_t target = m_position;
        if (origin == kSeekSet)
            target = static_cast<uint32_t>(offset);
        else if (origin == kSeekCur)
            target = m_position + static_cast<uint32_t>(offset);
        else if (origin == kSeekEnd)
            target = m_size - static_cast<uint32_t>(offset);
        // Compared unsigned, so a target before the start counts as past the end.
        if (target > m_size)
        {
            m_position = m_size;
            return -1;
        }
        m_position = target;
        return 0;
    }

    uint32_t cMemoryFile::read(void* buffer, uint32_t count)
    {
        count = std::min(count, m_size - m_position);
        if (count)
            std::memcpy(buffer, m_data.data() + m_position, count);
        m_position += count;
        return count;
    }
}
