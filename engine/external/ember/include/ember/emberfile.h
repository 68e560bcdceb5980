// The particle library's file layer: an abstract file with a C-runtime file, a growable memory
// file and a window onto part of another file. Sizes and positions are 32-bit byte counts.
// The layer lives in EmberParticles::Engine; code inside EmberParticles reaches the program's
// engine as ::Engine.
#pragma once

#include <cstdint>
#include <cstdio>

namespace EmberParticles
{
    namespace Engine
    {
        class CAbstractFile
        {
        public:
            virtual ~CAbstractFile() = default;
            // The number of bytes read.
            virtual int32_t Read(void* pBuffer, int32_t nCount) = 0;
            // The number of bytes written.
            virtual int32_t Write(const void* pBuffer, int32_t nCount) = 0;
            // Origin 0 from the start, 1 from the current position, 2 to the end; the new position.
            virtual int32_t Seek(int32_t nOffset, int nOrigin) = 0;
            virtual int32_t Tell() = 0;
            // The size, measured by seeking to the end and back.
            virtual int32_t GetSize();
            // Seek (count, 1).
            virtual void Skip(int32_t nCount);
        };

        // A C-runtime stream, not owned: its owner closes it.
        class CStdioFile : public CAbstractFile
        {
        public:
            explicit CStdioFile(FILE* pFile) : m_pFile(pFile) {}

            int32_t Read(void* pBuffer, int32_t nCount) override;
            int32_t Write(const void* pBuffer, int32_t nCount) override;
            int32_t Seek(int32_t nOffset, int nOrigin) override;
            int32_t Tell() override;
            int32_t GetSize() override;

            FILE* GetStream() const { return m_pFile; }

        private:
            FILE* m_pFile;
        };

        // Bytes in memory: a growable buffer of its own, a loaded copy of part of another file, or
        // a caller's buffer.
        class CMemoryFile : public CAbstractFile
        {
        public:
            // Empty, growable and owned.
            CMemoryFile();
            // An owned, growable buffer of at least nCapacity bytes (a power of two, 16 or more).
            explicit CMemoryFile(int32_t nCapacity);
            // The next nCount bytes of pSource in a buffer of its own (not growable). Throws
            // CException when the source has fewer bytes left.
            CMemoryFile(CAbstractFile& source, int32_t nCount);
            // A caller's buffer of nSize bytes, neither growable nor owned: writes stay inside it.
            CMemoryFile(void* pData, int32_t nSize);
            ~CMemoryFile() override;
            CMemoryFile(const CMemoryFile&) = delete;
            CMemoryFile& operator=(const CMemoryFile&) = delete;

            int32_t Read(void* pBuffer, int32_t nCount) override;
            // A growable file grows to hold the bytes; any other writes what fits in its buffer and
            // answers that count.
            int32_t Write(const void* pBuffer, int32_t nCount) override;
            // No clamping: a position outside the data reads and writes nothing.
            int32_t Seek(int32_t nOffset, int nOrigin) override;
            int32_t Tell() override { return m_position; }
            int32_t GetSize() override { return m_size; }

            // Makes room for n bytes (growable files only).
            void Reserve(int32_t n);
            // Shrinks the buffer to the data.
            void Compact();
            // Frees an owned buffer; empty, growable and owned again.
            void Clear();

            int32_t GetCapacity() const { return m_capacity; }
            const uint8_t* GetData() const { return m_data; }

        private:
            bool Grow(int64_t needed);

            int32_t m_size = 0;
            int32_t m_capacity = 0;
            int32_t m_position = 0;
            uint8_t* m_data = nullptr;
            bool m_growable = true;
            bool m_owned = true;
        };

        // A window onto part of another file (not owned); positions are relative to its start.
        class CInFile : public CAbstractFile
        {
        public:
            // Throws CException "CInFile : Requested size is invalid (%d < %d)" when the file has
            // fewer than nSize bytes after nStart; a negative size takes everything after nStart.
            CInFile(CAbstractFile* pFile, int32_t nStart, int32_t nSize);

            // Transfers are cut to the bytes left in the window.
            int32_t Read(void* pBuffer, int32_t nCount) override;
            int32_t Write(const void* pBuffer, int32_t nCount) override;
            // Clamped into the window; origin 2 goes to the window's end.
            int32_t Seek(int32_t nOffset, int nOrigin) override;
            int32_t Tell() override { return m_position - m_start; }
            int32_t GetSize() override { return m_size; }

        private:
            int32_t Left() const { return m_start + m_size - m_position; }
            // Runs one read or write of at most nCount bytes from the window's position.
            template <class Transfer>
            int32_t Move(int32_t nCount, Transfer transfer);

            int32_t m_start;
            int32_t m_size;
            CAbstractFile* m_file;
            int32_t m_position;
        };
    }
}
