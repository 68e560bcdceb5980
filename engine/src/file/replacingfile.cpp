// Whole-file replacement through a temporary file and rename.
#include "file/replacingfile.h"

#include "debug.h"
#include "enginestring.h"

#include <cstdio>
#include <utility>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        // A dot name: the folder scans skip it, so a leftover from a crash is never indexed.
        std::string temporaryPathFor(const std::string& target)
        {
            // The temporary file stays in the target's folder because rename cannot cross file
            // systems. For "save/a.txt" in process 42 the result is "save/.a.txt.tmp-42"; a target
            // without a slash gets an empty folder part.
            const size_t slash = target.rfind('/');
            const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
            const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
            return folder + "." + name + ".tmp-" + std::to_string(static_cast<long>(getpid()));
        }
    }

    cReplacingFile::cReplacingFile(const std::string& targetPath, std::function<void()> onReplaced)
        : m_tempPath(temporaryPathFor(targetPath))
        , m_targetPath(targetPath)
        , m_onReplaced(std::move(onReplaced))
    {
        try
        {
            m_temp = std::make_unique<cRealFile>(m_tempPath, kGenericRead | kGenericWrite, kCreateAlways);
        }
        catch (const cString<char>&)
        {
            // Names the target instead of the temporary path, which the caller never asked for.
            throw cString<char>("Can't open file \"" + targetPath + "\".");
        }
    }

    // Destruction commits: unless abandon() came first, leaving the scope replaces the target.
    // m_onReplaced may therefore run inside a destructor and must not throw there.
    cReplacingFile::~cReplacingFile() { close(); }

    uint32_t cReplacingFile::getSize() { return m_temp ? m_temp->getSize() : 0; }

    int32_t cReplacingFile::seek(int32_t offset, int origin) { return m_temp ? m_temp->seek(offset, origin) : 0; }

    uint32_t cReplacingFile::read(void* buffer, uint32_t count) { return m_temp ? m_temp->read(buffer, count) : 0; }

    uint32_t cReplacingFile::write(const void* buffer, uint32_t count)
    {
        if (!m_temp)
            return 0;
        const uint32_t put = m_temp->write(buffer, count);
        // One short write spoils the whole replacement. The flag is never cleared, so close()
        // keeps the old target even if later writes succeed.
        if (put < count)
            m_failed = true;
        return put;
    }

    // Drops the new content without touching the target or calling m_onReplaced. With m_temp gone,
    // the later close() does nothing.
    void cReplacingFile::abandon()
    {
        if (!m_temp)
            return;
        m_temp->close();
        m_temp.reset();
        ::unlink(m_tempPath.c_str());
    }

    void cReplacingFile::close()
    {
        if (!m_temp)
            return;
        // Synced before the rename; otherwise a crash could leave the target's name on content
        // that never reached the disk.
        const bool flushed = !m_failed && m_temp->sync();
        m_temp->close();
        // Reset before the callback, so a close() made from inside it returns at once.
        m_temp.reset();
        if (flushed && std::rename(m_tempPath.c_str(), m_targetPath.c_str()) == 0)
        {
            m_replaced = true;
            if (m_onReplaced)
                m_onReplaced();
            return;
        }
        getErrorString() = "File \"" + m_targetPath + "\" was not replaced: " + getSystemErrorMessage();
        debugLogString(getErrorString());
        ::unlink(m_tempPath.c_str());
    }
}
