// A file that replaces another whole: written to a hidden temporary file in the same folder and
// renamed over the target when closed, so a crash or a failed write never leaves it half-written.
#pragma once

#include "file/realfile.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
    class cReplacingFile : public iFile
    {
    public:
        // Creates the temporary file beside the target; throws the disk file's error (naming the
        // target) when it cannot be created. onReplaced runs once the new content is in place.
        explicit cReplacingFile(const std::string& targetPath, std::function<void()> onReplaced = {});
        // Closes, which puts the new content in place.
        ~cReplacingFile() override;

        cReplacingFile(const cReplacingFile&) = delete;
        cReplacingFile& operator=(const cReplacingFile&) = delete;

        // Size of what was written so far.
        uint32_t getSize() override;
        // The new position, -1 when the seek fails, 0 when closed.
        int32_t seek(int32_t offset, int origin) override;
        // Bytes read back from what was written.
        uint32_t read(void* buffer, uint32_t count) override;
        // Bytes written; a short write marks the new content as failed.
        uint32_t write(const void* buffer, uint32_t count) override;
        // Flushes the new content to the disk and renames it over the target. After a failed write
        // or flush the target is left as it was and the cause goes to getErrorString().
        void close() override;
        // Drops the new content: the target stays as it was and nothing is reported.
        void abandon();
        // True once close() has put the new content in place.
        bool isReplaced() const { return m_replaced; }

    private:
        std::unique_ptr<cRealFile> m_temp;
        std::string m_tempPath;
        std::string m_targetPath;
        std::function<void()> m_onReplaced;
        bool m_failed = false;
        bool m_replaced = false;
    };
}
