// Archive transfers and the string encoding of the particle and bitmap files.
#include "ember/emberarchive.h"

#include "ember/emberexception.h"
#include "ember/emberfile.h"
#include "ember/emberstring.h"

#include <algorithm>
#include <bit>

namespace EmberParticles
{
    namespace Engine
    {
        // Values are stored as they lie in memory, which is their file order on this platform.
        static_assert(std::endian::native == std::endian::little);

        namespace
        {
            // Used by Read for a short transfer and by ReadString for a length that cannot fit;
            // 64-bit parameters hold the full unsigned length.
            [[noreturn]] void ThrowRead(int64_t count, int64_t done)
            {
                throw CException("Archive serialization error: Cannot read %lld bytes, %lld readed",
                                 static_cast<long long>(count), static_cast<long long>(done));
            }
        }

        // The typed reads rest on this. A zero or negative count leaves the file alone and
        // succeeds, while a short read throws, possibly with the buffer partly filled.
        void CArchive::Read(void* pBuffer, int32_t nCount)
        {
            const int32_t done = nCount > 0 ? m_pFile->Read(pBuffer, nCount) : 0;
            // A count of -5 gives 0 on both sides of the test, so it passes as an empty transfer.
            if (done != std::max(nCount, 0))
                ThrowRead(nCount, done);
        }

        // Mirrors Read: a short write throws, and whatever the file has already taken is not
        // undone here.
        void CArchive::Write(const void* pBuffer, int32_t nCount)
        {
            const int32_t done = nCount > 0 ? m_pFile->Write(pBuffer, nCount) : 0;
            if (done != std::max(nCount, 0))
                throw CException("Archive serialization error: Cannot write %d bytes, %d writed", nCount, done);
        }

        uint8_t CArchive::ReadByte()
        {
            uint8_t value = 0;
            Read(&value, 1);
            return value;
        }

        uint16_t CArchive::ReadWord()
        {
            uint16_t value = 0;
            Read(&value, 2);
            return value;
        }

        void CArchive::WriteByte(uint8_t value) { Write(&value, 1); }

        void CArchive::WriteWord(uint16_t value) { Write(&value, 2); }

        // A length below 255 takes one byte. 0xFF announces a 16-bit length, and 0xFFFE or 0xFFFF
        // in that place announces a 32-bit one, so a length of 300 is stored as FF 2C 01.
        void CArchive::ReadString(CString& text)
        {
            uint32_t length = ReadByte();
            if (length == 0xFF)
            {
                length = ReadWord();
                // The read replaces all four bytes of length, so nothing of the marker remains in
                // it.
                if (length >= 0xFFFE)
                    Read(&length, 4);
            }
            if (length == 0)
            {
                text.Empty();
                return;
            }
            // The length comes from the file: it must fit in what is left before it costs memory.
            const int64_t left = std::max<int64_t>(0, int64_t(m_pFile->GetSize()) - m_pFile->Tell());
            if (length > left)
            {
                // On failure the caller gets an empty string instead of its old text.
                text.Empty();
                ThrowRead(length, left);
            }
            char* buffer = text.GetBuffer(static_cast<int32_t>(length));
            try
            {
                Read(buffer, static_cast<int32_t>(length));
            }
            catch (...)
            {
                // The buffer may be half filled at this point; emptying the string keeps that text
                // from the caller before the exception goes on.
                text.Empty();
                throw;
            }
            text.ReleaseBuffer(static_cast<int32_t>(length));
        }

        void CArchive::WriteString(const CString& text)
        {
            const uint32_t length = static_cast<uint32_t>(text.GetLength());
            if (length < 0xFF)
            {
                WriteByte(static_cast<uint8_t>(length));
            }
            else
            {
                WriteByte(0xFF);
                // 0xFFFE itself takes the long form, because ReadString treats that word as a
                // marker too. The largest length stored in 16 bits is therefore 65533.
                if (length < 0xFFFE)
                {
                    WriteWord(static_cast<uint16_t>(length));
                }
                else
                {
                    WriteWord(0xFFFF);
                    Write(&length, 4);
                }
            }
            Write(text.GetString(), static_cast<int32_t>(length));
        }
    }
}
