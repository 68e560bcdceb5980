// The archive: exact transfers of little-endian values and length-prefixed strings over any file
// of the file layer. A short transfer throws Engine::CException.
#pragma once

#include <cstdint>

namespace EmberParticles
{
    class CString;

    namespace Engine
    {
        class CAbstractFile;

        class CArchive
        {
        public:
            // The file is not owned.
            explicit CArchive(CAbstractFile* pFile) : m_pFile(pFile) {}

            // Exactly nCount bytes, or CException "Archive serialization error: Cannot read %d
            // bytes, %d readed".
            void Read(void* pBuffer, int32_t nCount);
            // Exactly nCount bytes, or CException "Archive serialization error: Cannot write %d
            // bytes, %d writed".
            void Write(const void* pBuffer, int32_t nCount);
            uint8_t ReadByte();
            uint16_t ReadWord();
            void WriteByte(uint8_t value);
            void WriteWord(uint16_t value);

            // A string of up to 254 characters has one length byte; up to 65533, 0xFF and a 16-bit
            // length; longer ones 0xFF, 0xFFFF and a 32-bit length. The characters follow without a
            // terminator. A length beyond the bytes left in the file throws before anything is
            // allocated.
            void ReadString(CString& text);
            void WriteString(const CString& text);

            CAbstractFile* GetFile() const { return m_pFile; }

        private:
            CAbstractFile* m_pFile;
        };
    }
}
