// Memory copies of indexed files, made through the bounded whole-file read.
#include "file/memoryfile.h"
#include "file/wholefile.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Engine
{
    cMemoryFile::cMemoryFile(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        std::unique_ptr<iFile> file;
        try
        {
            file.reset(files->openFile(name, kGenericRead));
        }
        catch (const cString<char>&)
        {
            // Indexed at start but gone since (removed, unreadable, its pack deleted): the
            // decoders get nothing to read, as for a name never indexed, and the caller goes on.
            debugLog("Memory file '%s': indexed, but it no longer opens.", name.c_str());
        }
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
