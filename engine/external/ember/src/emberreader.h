// The particle-file reader's context: the archive over the file being read, the file's version
// and size, and the checks that keep a damaged file from costing memory or reaching past its
// records. Every failure here is a CEmberException "Invalid or corrupted .ember file: ...".
#pragma once

#include "ember/emberarchive.h"

#include <cstddef>
#include <cstdint>

namespace EmberParticles
{
    class CEmberFile;
    class CString;

    // Smallest stored records, for the count checks: a key list holds at least one key.
    constexpr size_t kMinKeyListBytes = 4 + 28 + 4;
    constexpr size_t kMinEmitterBytes = 19 * kMinKeyListBytes + 8 + 4 + 1 + 16 + 6 * 4 + 2 * 4;

    class CEmberReader
    {
    public:
        // The deepest nesting of sub-emitter prototypes a file may hold.
        static constexpr int kMaxEmitterDepth = 16;

        CEmberReader(Engine::CAbstractFile& file, CEmberFile& owner);

        CEmberFile& GetFile() const { return m_owner; }
        int32_t GetVersion() const { return m_version; }
        void SetVersion(int32_t version) { m_version = version; }

        uint32_t ReadUInt();
        int32_t ReadInt();
        float ReadFloat();
        bool ReadBool32() { return ReadUInt() != 0; }
        bool ReadBool8();
        void ReadString(CString& text);
        void Read(void* pBuffer, int32_t nCount) { m_archive.Read(pBuffer, nCount); }
        Engine::CArchive& GetArchive() { return m_archive; }

        // Reads a record count and checks that that many records of at least nRecordBytes each
        // fit in the bytes left; what names the records in the error.
        int32_t ReadCount(size_t nRecordBytes, const char* what);
        // Checks that nCount records of nRecordBytes fit in the bytes left.
        void CheckFits(uint32_t nCount, size_t nRecordBytes, const char* what);

        // Sub-emitter nesting: Enter throws past kMaxEmitterDepth.
        void EnterEmitter();
        void LeaveEmitter() { --m_depth; }

        [[noreturn]] static void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

    private:
        Engine::CAbstractFile& m_file;
        Engine::CArchive m_archive;
        CEmberFile& m_owner;
        int64_t m_size;
        int32_t m_version = 0;
        int m_depth = 0;
    };
}
