// Reading primitives of the particle file with the count and nesting checks.
#include "emberreader.h"

#include "ember/emberexception.h"
#include "ember/emberfile.h"
#include "ember/emberstring.h"

#include <cstdarg>

namespace EmberParticles
{
    // The size is taken once, here. CheckFits compares it with the position of m_file, while the
    // reads go through m_archive over the same file.
    CEmberReader::CEmberReader(Engine::CAbstractFile& file, CEmberFile& owner)
        : m_file(file), m_archive(&file), m_owner(owner), m_size(file.GetSize())
    {
    }

    uint32_t CEmberReader::ReadUInt()
    {
        uint32_t value = 0;
        m_archive.Read(&value, 4);
        return value;
    }

    int32_t CEmberReader::ReadInt() { return static_cast<int32_t>(ReadUInt()); }

    float CEmberReader::ReadFloat()
    {
        float value = 0;
        m_archive.Read(&value, 4);
        return value;
    }

    bool CEmberReader::ReadBool8() { return m_archive.ReadByte() != 0; }

    void CEmberReader::ReadString(CString& text) { m_archive.ReadString(text); }

    // The cast cannot turn negative, because CheckFits has already refused counts above INT32_MAX.
    int32_t CEmberReader::ReadCount(size_t nRecordBytes, const char* what)
    {
        const uint32_t count = ReadUInt();
        CheckFits(count, nRecordBytes, what);
        return static_cast<int32_t>(count);
    }

    void CEmberReader::CheckFits(uint32_t nCount, size_t nRecordBytes, const char* what)
    {
        // The count itself has been read by now, so only the bytes after it are compared: 5 mesh
        // entries of 16 bytes need 80 left.
        const int64_t left = m_size - m_file.Tell();
        // A count is at most 2^32 and a record well under 2^31 bytes: the product fits in 64 bits.
        if (nCount > INT32_MAX || static_cast<int64_t>(nCount) * static_cast<int64_t>(nRecordBytes) > left)
            Fail("%u %s do not fit in the %lld bytes left", nCount, what, static_cast<long long>(left < 0 ? 0 : left));
    }

    void CEmberReader::EnterEmitter()
    {
        // A top-level emitter counts as level 1, so the 17th level throws. The level is taken back
        // first, leaving the depth as it was before the call.
        if (++m_depth > kMaxEmitterDepth)
        {
            --m_depth;
            Fail("sub-emitters nest deeper than %d", kMaxEmitterDepth);
        }
    }

    void CEmberReader::Fail(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        CString reason;
        // The reason is formatted first and then passed as an argument, so a percent sign in a
        // layer's name is not taken for a format.
        reason.FormatV(format, args);
        va_end(args);
        throw CEmberException("Invalid or corrupted .ember file: %s", reason.GetString());
    }
}
