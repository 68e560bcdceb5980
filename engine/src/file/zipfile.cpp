// Pack entries: minizip reads, seeks inside the uncompressed stream, and damage detection.
#include "file/zipfile.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filestats.h"
#include "file/packscan.h"
#include "textencoding.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace Engine
{
    cZipFile::cZipFile(const std::wstring& packPath, const std::string& entryName, const unz_file_pos& position,
                       const zlib_filefunc64_def* io)
        : m_io(makePackFileFunctions(io))
        , m_entryPosition(position)
        , m_packPath(wideToUtf8(packPath))
        , m_entryName(entryName)
    {
        // From here on a failure must go through fail(): the destructor does not run for a
        // constructor that throws, and fail() closes the pack first.
        m_zip = unzOpen2_64(m_packPath.c_str(), &m_io);
        if (!m_zip)
            fail("Cant't open pack file '" + m_packPath + "'");
        if (unzGoToFilePos(m_zip, &m_entryPosition) != UNZ_OK)
            fail("Cant't find file '" + m_entryName + "' in the '" + m_packPath + "' pack.");

        unz_file_info64 info{};
        const std::string cannotOpen = "Cant't open file '" + m_entryName + "' in the '" + m_packPath + "' pack.";
        // Encrypted entries would inflate to garbage without a password; sizes past 32 bits do
        // not fit the interface.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || (info.flag & 1) != 0 || info.uncompressed_size > UINT32_MAX)
            fail(cannotOpen);
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            fail(cannotOpen);
        m_size = static_cast<uint32_t>(info.uncompressed_size);
        m_expectedCrc = info.crc;
        // The checksum starts at zlib's initial value and grows with each block that readEntry
        // delivers.
        m_crc = crc32(0L, Z_NULL, 0);
    }

    cZipFile::~cZipFile() { close(); }

    void cZipFile::fail(const std::string& message)
    {
        close();
        getErrorString() = message;
        throw cString<char>(message);
    }

    void cZipFile::close()
    {
        if (!m_zip)
            return;
        // The result is ignored because readEntry has already compared the checksum. m_size is
        // kept, so getSize() still answers after closing.
        unzCloseCurrentFile(m_zip);
        unzClose(m_zip);
        m_zip = nullptr;
    }

    // Shared by read() and skipForward(), so skipped bytes count towards the position and checksum
    // just like delivered ones. Only read() adds to the statistics.
    uint32_t cZipFile::readEntry(void* buffer, uint32_t count)
    {
        if (!m_zip || m_broken)
            return 0;
        // m_position never exceeds m_size, so the subtraction cannot wrap: at 90 of 100, a request
        // for 50 becomes 10. The INT_MAX bound is there because minizip returns the count as an
        // int.
        count = std::min({count, m_size - m_position, static_cast<uint32_t>(INT_MAX)});
        // Must come before the minizip call, since a 0 from it is taken as damage below, while 0
        // at the end of the entry is normal.
        if (count == 0)
            return 0;
        const int got = unzReadCurrentFile(m_zip, buffer, count);
        if (got <= 0)
        {
            // The entry ended before its stated size, or inflating failed.
            m_broken = true;
            getErrorString() = "Pack entry '" + m_entryName + "' in '" + m_packPath + "' is damaged.";
            debugLogString(getErrorString());
            return 0;
        }
        const uint32_t delivered = static_cast<uint32_t>(got);
        m_crc = crc32(m_crc, static_cast<const Bytef*>(buffer), delivered);
        m_position += delivered;
        // The checksum can be judged only when the last byte is in. On a mismatch the final block
        // is refused although it is already in the buffer; earlier blocks have been handed out by
        // then.
        if (m_position == m_size && m_crc != m_expectedCrc)
        {
            // minizip only compares the checksum when the entry is closed; without this check a
            // damaged stored entry would pass for good content.
            m_broken = true;
            getErrorString() = "Pack entry '" + m_entryName + "' in '" + m_packPath + "' has a bad checksum.";
            debugLogString(getErrorString());
            return 0;
        }
        return delivered;
    }

    uint32_t cZipFile::read(void* buffer, uint32_t count)
    {
        const uint64_t start = monotonicMilliseconds();
        const uint32_t done = readEntry(buffer, count);
        s_fileStatistics.m_readCount++;
        s_fileStatistics.m_readMilliseconds += static_cast<uint32_t>(monotonicMilliseconds() - start);
        s_fileStatistics.m_bytesRead += done;
        return done;
    }

    // Position and checksum go back to the start together, because the checksum is valid only over
    // an unbroken run from byte 0. m_broken is left as it is, so damage once seen stays in force.
    bool cZipFile::reopenEntry()
    {
        unzCloseCurrentFile(m_zip);
        m_position = 0;
        m_crc = crc32(0L, Z_NULL, 0);
        return unzGoToFilePos(m_zip, &m_entryPosition) == UNZ_OK && unzOpenCurrentFile(m_zip) == UNZ_OK;
    }

    // Moves ahead by inflating into a scratch buffer and throwing the bytes away, so the cost
    // grows with the distance. Damage on the way stops it short of the target.
    bool cZipFile::skipForward(uint32_t count)
    {
        char scratch[16384];
        while (count > 0)
        {
            const uint32_t got = readEntry(scratch, std::min<uint32_t>(count, sizeof(scratch)));
            if (got == 0)
                return false;
            count -= got;
        }
        return true;
    }

    int32_t cZipFile::seek(int32_t offset, int origin)
    {
        if (!m_zip)
            return 0;
        // 64 bits wide, so that adding a signed offset to a 32-bit position neither wraps nor
        // loses the sign. An unknown origin leaves the target at the current position.
        int64_t target = m_position;
        if (origin == kSeekSet)
            target = offset;
        else if (origin == kSeekCur)
            target = static_cast<int64_t>(m_position) + offset;
        else if (origin == kSeekEnd)
            target = static_cast<int64_t>(m_size) - offset;
        // A target before the start is refused without moving.
        if (target < 0)
            return -1;
        const bool pastEnd = target > m_size;
        const uint32_t wanted = pastEnd ? m_size : static_cast<uint32_t>(target);

        // Compressed data only reads forward: going back means starting the entry again.
        if (wanted < m_position && !reopenEntry())
        {
            m_broken = true;
            return -1;
        }
        // After a reopen m_position is 0, so this covers the whole way from the start: from 80 to
        // 30, the entry restarts and 30 bytes are skipped. A seek to the end inflates everything
        // left and so also checks the checksum.
        if (!skipForward(wanted - m_position))
            return -1;
        return pastEnd ? -1 : static_cast<int32_t>(m_position);
    }
}
