// Disk files over POSIX descriptors, retrying interrupted calls; counts reads for the statistics.
#include "file/realfile.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filestats.h"
#include "textencoding.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        bool isRetryable(int error) { return error == EINTR || error == EAGAIN; }
    }

    // Any access without the write bit opens read-only. Only kCreateAlways creates or empties the
    // file; with other dispositions a missing file is an error. The mode 0600 matters only for a
    // newly created file, which its owner alone may then read and write.
    cRealFile::cRealFile(const std::string& path, uint32_t access, uint32_t disposition)
    {
        int flags = O_RDONLY;
        if ((access & kGenericRead) && (access & kGenericWrite))
            flags = O_RDWR;
        else if (access & kGenericWrite)
            flags = O_WRONLY;
        if (disposition == kCreateAlways)
            flags |= O_CREAT | O_TRUNC;
        // Non-blocking while it opens: a named pipe in a file's place would otherwise hold the
        // open until some writer came. Only a regular file is kept.
        flags |= O_CLOEXEC | O_NONBLOCK;

        do
            m_fd = ::open(path.c_str(), flags, 0600);
        while (m_fd < 0 && isRetryable(errno));

        if (m_fd < 0)
        {
            const cString<char> message("Can't open file \"" + path + "\".");
            // The last-error text carries the system's reason, while the exception holds only the
            // short message.
            getErrorString() = message + " " + getSystemErrorMessage();
            throw message;
        }
        struct stat info{};
        // Checked on the open descriptor rather than the path, so the answer is about the very
        // file that was opened.
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        {
            ::close(m_fd);
            // The destructor does not run when this constructor throws, so the descriptor has to
            // be closed by hand before leaving.
            m_fd = -1;
            const cString<char> message("Can't open file \"" + path + "\".");
            getErrorString() = message + " It is not a regular file.";
            throw message;
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    }

    cRealFile::cRealFile(const std::wstring& path, uint32_t access, uint32_t disposition)
        : cRealFile(wideToUtf8(path), access, disposition)
    {
    }

    cRealFile::~cRealFile() { close(); }

    // Measures by seeking to the end and then back, so the read position is unchanged afterwards.
    // A closed file and a failed seek both give 0, the same as an empty file.
    uint32_t cRealFile::getSize()
    {
        if (m_fd < 0)
            return 0;
        const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
        const off_t end = ::lseek(m_fd, 0, SEEK_END);
        if (here >= 0)
            ::lseek(m_fd, here, SEEK_SET);
        return end < 0 ? 0 : static_cast<uint32_t>(end);
    }

    int32_t cRealFile::seek(int32_t offset, int origin)
    {
        if (m_fd < 0)
            return 0;
        const int whence = origin == kSeekCur ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
        const off_t position = ::lseek(m_fd, offset, whence);
        // lseek accepts a target past the end and returns it, so -1 here means that the system
        // refused the move, for instance to a place before the start.
        return position < 0 ? -1 : static_cast<int32_t>(position);
    }

    uint32_t cRealFile::read(void* buffer, uint32_t count)
    {
        if (m_fd < 0)
            return 0;
        const uint64_t start = monotonicMilliseconds();
        auto* bytes = static_cast<char*>(buffer);
        uint32_t done = 0;
        // One system call may deliver less than asked, so the loop goes on until count is reached,
        // the file ends or a real error comes. With 100 asked and 60 then 40 delivered, the second
        // call writes at bytes + 60. An error after some data still returns that data's length.
        while (done < count)
        {
            const ssize_t got = ::read(m_fd, bytes + done, count - done);
            if (got > 0)
                done += static_cast<uint32_t>(got);
            else if (got == 0 || !isRetryable(errno))
                break;
        }
        s_fileStatistics.m_readCount++;
        s_fileStatistics.m_readMilliseconds += static_cast<uint32_t>(monotonicMilliseconds() - start);
        s_fileStatistics.m_bytesRead += done;
        return done;
    }

    // A result below count is the only sign of failure; cReplacingFile::write relies on it to
    // refuse the replacement.
    uint32_t cRealFile::write(const void* buffer, uint32_t count)
    {
        if (m_fd < 0)
            return 0;
        const auto* bytes = static_cast<const char*>(buffer);
        uint32_t done = 0;
        while (done < count)
        {
            const ssize_t put = ::write(m_fd, bytes + done, count - done);
            if (put > 0)
                done += static_cast<uint32_t>(put);
            else if (put == 0 || !isRetryable(errno))
                break;
        }
        return done;
    }

    void cRealFile::close()
    {
        if (m_fd < 0)
            return;
        // Never retried: Linux releases the descriptor even when close reports EINTR, and a second
        // close could hit a descriptor another thread has just been given.
        ::close(m_fd);
        // Marks the object closed, so the destructor's later close does nothing and cannot hit a
        // reused descriptor number.
        m_fd = -1;
    }

    // Waits until the system has passed the content to the device; cReplacingFile needs this
    // before it renames.
    bool cRealFile::sync()
    {
        if (m_fd < 0)
            return false;
        int result;
        do
            result = ::fsync(m_fd);
        while (result != 0 && errno == EINTR);
        return result == 0;
    }
}
