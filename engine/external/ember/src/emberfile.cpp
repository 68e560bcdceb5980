// The file layer's files: C-runtime streams, memory files and windows onto other files.
#include "ember/emberfile.h"

#include "ember/emberexception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace EmberParticles
{
    namespace Engine
    {
        // ---- CAbstractFile ----

        int32_t CAbstractFile::GetSize()
        {
            // Works for a file type whose Seek returns the new position: seeking to the end yields
            // the size, and the second Seek puts the old position back.
            const int32_t position = Tell();
            const int32_t size = Seek(0, 2);
            Seek(position, 0);
            return size;
        }

        void CAbstractFile::Skip(int32_t nCount) { Seek(nCount, 1); }

        // ---- CStdioFile ----

        int32_t CStdioFile::Read(void* pBuffer, int32_t nCount)
        {
            // A negative count would turn into a huge size_t in the cast below, so it is stopped
            // here.
            if (nCount <= 0)
                return 0;
            return static_cast<int32_t>(std::fread(pBuffer, 1, static_cast<size_t>(nCount), m_pFile));
        }

        int32_t CStdioFile::Write(const void* pBuffer, int32_t nCount)
        {
            if (nCount <= 0)
                return 0;
            return static_cast<int32_t>(std::fwrite(pBuffer, 1, static_cast<size_t>(nCount), m_pFile));
        }

        int32_t CStdioFile::Seek(int32_t nOffset, int nOrigin)
        {
            // Origin 1 is relative to the current position and 2 to the end; every other value
            // counts from the start.
            const int whence = nOrigin == 1 ? SEEK_CUR : nOrigin == 2 ? SEEK_END : SEEK_SET;
            std::fseek(m_pFile, nOffset, whence);
            // The result is the position the stream really has, so a failed fseek shows as an
            // unchanged position.
            return Tell();
        }

        int32_t CStdioFile::Tell() { return static_cast<int32_t>(std::ftell(m_pFile)); }

        int32_t CStdioFile::GetSize()
        {
            // Uses ftell directly rather than Tell, which narrows to 32 bits: a size above
            // INT32_MAX is capped instead of cut off, where long is wide enough to hold it.
            const long position = std::ftell(m_pFile);
            std::fseek(m_pFile, 0, SEEK_END);
            const long size = std::ftell(m_pFile);
            std::fseek(m_pFile, position, SEEK_SET);
            return static_cast<int32_t>(std::min<long>(size, INT32_MAX));
        }

        // ---- CMemoryFile ----

        namespace
        {
            // The smallest power of two that is at least 16 and at least n.
            int32_t InitialCapacity(int32_t n)
            {
                // 64 bits let the doubling step past INT32_MAX: n = 100 gives 128, and an n above
                // 2^30 reaches 2^31, which the return caps at INT32_MAX.
                int64_t capacity = 16;
                while (capacity < n)
                    capacity *= 2;
                return static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX));
            }
        }

        CMemoryFile::CMemoryFile() = default;

        // The initializer of m_data reads m_capacity, so m_capacity must stay declared before
        // m_data in the class.
        CMemoryFile::CMemoryFile(int32_t nCapacity)
            : m_capacity(InitialCapacity(nCapacity)),
              m_data(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(m_capacity))))
        {
            if (!m_data)
                throw std::bad_alloc();
        }

        // Copies nCount bytes from the source's current position into a buffer of fixed capacity.
        // A count of zero or less leaves the file empty without touching the source.
        CMemoryFile::CMemoryFile(CAbstractFile& source, int32_t nCount) : m_growable(false)
        {
            if (nCount <= 0)
                return;
            // The count usually comes from a file: check it against what the source holds before
            // allocating.
            const int32_t available = source.GetSize() - source.Tell();
            if (available < nCount)
                throw CException("CMemoryFile : Requested size is invalid (%d < %d)", available, nCount);
            m_capacity = InitialCapacity(nCount);
            m_data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(m_capacity)));
            if (!m_data)
                throw std::bad_alloc();
            // The size is what the read delivered, so a short read makes a shorter file.
            m_size = source.Read(m_data, nCount);
        }

        // Wraps a buffer that stays the caller's: it is neither freed nor reallocated here, and
        // must live as long as the file uses it. A negative size counts as 0.
        CMemoryFile::CMemoryFile(void* pData, int32_t nSize)
            : m_size(std::max(nSize, 0)), m_data(static_cast<uint8_t*>(pData)), m_growable(false), m_owned(false)
        {
        }

        CMemoryFile::~CMemoryFile()
        {
            if (m_owned)
                std::free(m_data);
        }

        int32_t CMemoryFile::Read(void* pBuffer, int32_t nCount)
        {
            // Seek may leave the position before the start or past the end, so both are checked
            // before the pointer arithmetic.
            if (m_position < 0 || m_position >= m_size || nCount <= 0)
                return 0;
            // With size 10 and position 8, a request for 5 bytes returns 2.
            const int32_t count = std::min(nCount, m_size - m_position);
            std::memcpy(pBuffer, m_data + m_position, static_cast<size_t>(count));
            m_position += count;
            return count;
        }

        // Makes room for at least needed bytes by doubling, starting from 128 when there is no
        // buffer: 300 bytes lead to 512. On failure it returns false with the contents and
        // capacity unchanged.
        bool CMemoryFile::Grow(int64_t needed)
        {
            if (needed > INT32_MAX)
                return false;
            int64_t capacity = m_capacity == 0 ? 128 : m_capacity;
            while (capacity < needed)
                capacity *= 2;
            capacity = std::min<int64_t>(capacity, INT32_MAX);
            // The result goes into a local first, because a failed realloc returns null and leaves
            // the old block allocated; m_data must still point to it.
            uint8_t* data = static_cast<uint8_t*>(std::realloc(m_data, static_cast<size_t>(capacity)));
            if (!data)
                return false;
            m_data = data;
            m_capacity = static_cast<int32_t>(capacity);
            return true;
        }

        int32_t CMemoryFile::Write(const void* pBuffer, int32_t nCount)
        {
            if (m_position < 0 || nCount <= 0)
                return 0;
            // Position plus count can exceed 32 bits; in 64 bits Grow can see that and refuse. A
            // growable file then writes nothing, while a fixed one writes the part that fits.
            const int64_t end = int64_t(m_position) + nCount;
            int32_t count = nCount;
            if (m_growable)
            {
                if (end > m_capacity && !Grow(end))
                    return 0;
            }
            else
            {
                // A buffer that is not the file's own to reallocate takes what fits.
                const int32_t room = std::max(m_capacity, m_size) - m_position;
                // A position beyond the buffer makes room negative, which the outer max turns into
                // 0.
                count = std::max(0, std::min(count, room));
                if (count == 0)
                    return 0;
            }
            std::memcpy(m_data + m_position, pBuffer, static_cast<size_t>(count));
            m_position += count;
            // Overwriting bytes in the middle must not shorten the file, so the size only moves
            // up.
            m_size = std::max(m_size, m_position);
            return count;
        }

        // The position is not limited to the data; Read and Write check it themselves. The
        // relative case adds in 64 bits and clamps, so the sum cannot overflow.
        int32_t CMemoryFile::Seek(int32_t nOffset, int nOrigin)
        {
            if (nOrigin == 0)
                m_position = nOffset;
            else if (nOrigin == 1)
                m_position = static_cast<int32_t>(std::clamp<int64_t>(int64_t(m_position) + nOffset, INT32_MIN, INT32_MAX));
            else
                m_position = m_size;
            return m_position;
        }

        // Does nothing for a file that may not grow. The capacity is rounded up by doubling, so
        // Reserve(100) with no buffer allocates 128 bytes.
        void CMemoryFile::Reserve(int32_t n)
        {
            if (m_capacity > n || !m_growable)
                return;
            if (!Grow(n))
                throw std::bad_alloc();
        }

        void CMemoryFile::Compact()
        {
            if (!m_data || m_size == m_capacity || !m_owned)
                return;
            // Size 0 is handled apart because realloc to zero bytes may free the block and return
            // null, which would look like a failure.
            if (m_size == 0)
            {
                std::free(m_data);
                m_data = nullptr;
                m_capacity = 0;
                return;
            }
            // If shrinking fails, the old block and capacity simply stay in use.
            if (uint8_t* data = static_cast<uint8_t*>(std::realloc(m_data, static_cast<size_t>(m_size))))
            {
                m_data = data;
                m_capacity = m_size;
            }
        }

        void CMemoryFile::Clear()
        {
            // The buffer must be freed before the flags change below, since m_owned still tells
            // whether it is the file's own. Afterwards even a file that wrapped a foreign buffer
            // can grow one of its own.
            if (m_owned)
                std::free(m_data);
            m_data = nullptr;
            m_size = m_capacity = m_position = 0;
            m_growable = m_owned = true;
        }

        // ---- CInFile ----

        CInFile::CInFile(CAbstractFile* pFile, int32_t nStart, int32_t nSize) : m_start(nStart), m_file(pFile)
        {
            // A negative nSize means everything from nStart to the end. In a file of 100 bytes
            // with nStart 40, nSize -1 gives a window of 60, while nSize 70 throws because only 60
            // are available.
            const int64_t available = int64_t(pFile->GetSize()) - nStart;
            if (available < nSize || available < 0 || nStart < 0)
                throw CException("CInFile : Requested size is invalid (%d < %d)", static_cast<int>(available), nSize);
            m_size = nSize < 0 ? static_cast<int32_t>(available) : nSize;
            m_position = m_start;
            m_file->Seek(m_start, 0);
        }

        // The underlying file may be shared with other windows (one pack stream): every
        // transfer starts from this window's own position.
        template <class Transfer>
        int32_t CInFile::Move(int32_t nCount, Transfer transfer)
        {
            const int32_t count = std::min(nCount, Left());
            if (count <= 0)
                return 0;
            m_file->Seek(m_position, 0);
            // A negative result from the transfer counts as nothing done, so the window's position
            // never moves backwards.
            const int32_t done = std::max(0, transfer(count));
            m_position += done;
            return done;
        }

        int32_t CInFile::Read(void* pBuffer, int32_t nCount)
        {
            return Move(nCount, [&](int32_t count) { return m_file->Read(pBuffer, count); });
        }

        int32_t CInFile::Write(const void* pBuffer, int32_t nCount)
        {
            // The same limit holds for writing: bytes inside the window can be replaced, but the
            // window does not grow.
            return Move(nCount, [&](int32_t count) { return m_file->Write(pBuffer, count); });
        }

        int32_t CInFile::Seek(int32_t nOffset, int nOrigin)
        {
            int64_t target;
            if (nOrigin == 0)
                target = int64_t(m_start) + nOffset;
            else if (nOrigin == 1)
                target = int64_t(m_position) + nOffset;
            else
                target = int64_t(m_start) + m_size;
            // The target is held inside the window, with its end included. For a window at 40 of
            // size 60, going back 10 from 45 stops at 40.
            m_position = static_cast<int32_t>(std::clamp<int64_t>(target, m_start, int64_t(m_start) + m_size));
            m_file->Seek(m_position, 0);
            // Callers see positions relative to the window, so the start is taken off again: file
            // position 40 in that window is returned as 0.
            return m_position - m_start;
        }
    }
}
