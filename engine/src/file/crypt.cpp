// Masking and unmasking of user-folder files ("SECF" signature, four-byte XOR key).
#include "file/crypt.h"

#include "file/realfile.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        constexpr char kSignature[4] = {'S', 'E', 'C', 'F'};
        constexpr uint32_t kSignatureSize = 4;
        // The one key of every masked file; changing it makes existing user files unreadable.
        constexpr uint8_t kMaskKey[4] = {0x5B, 0xC2, 0x17, 0xA9};
        // Masked bytes go through a small buffer instead of one call per byte.
        constexpr uint32_t kChunk = 4096;

        void applyMask(uint8_t* bytes, uint32_t count, uint32_t payloadOffset)
        {
            for (uint32_t i = 0; i < count; ++i)
                bytes[i] ^= kMaskKey[(payloadOffset + i) % 4];
        }
    }

    cCryptFile::cCryptFile(iFile* inner) : m_inner(inner) {}

    cCryptFile::cCryptFile(const std::string& path, uint32_t access, uint32_t disposition)
        : m_inner(new cRealFile(path, access, disposition))
    {
    }

    cCryptFile::cCryptFile(const std::wstring& path, uint32_t access, uint32_t disposition)
        : m_inner(new cRealFile(path, access, disposition))
    {
    }

    cCryptFile::~cCryptFile() { close(); }

    bool cCryptFile::isEncrypted()
    {
        if (!m_inner)
            return false;
        const int32_t here = m_inner->seek(0, kSeekCur);
        m_inner->seek(0, kSeekSet);
        char head[kSignatureSize] = {};
        const uint32_t got = m_inner->read(head, kSignatureSize);
        m_inner->seek(here < 0 ? 0 : here, kSeekSet);
        return got == kSignatureSize && std::memcmp(head, kSignature, kSignatureSize) == 0;
    }

    uint32_t cCryptFile::getSize()
    {
        if (!m_inner)
            return 0;
        const uint32_t size = m_inner->getSize();
        return isEncrypted() ? size - kSignatureSize : size;
    }

    int32_t cCryptFile::seek(int32_t offset, int origin)
    {
        return m_inner ? m_inner->seek(offset, origin) : 0;
    }

    uint32_t cCryptFile::read(void* buffer, uint32_t count)
    {
        if (!m_inner || count == 0)
            return 0;
        if (!isEncrypted())
            return m_inner->read(buffer, count);

        // Inside the signature the payload has not started: reading begins at its first byte
        // rather than handing out masked signature bytes.
        int32_t position = m_inner->seek(0, kSeekCur);
        if (position < static_cast<int32_t>(kSignatureSize))
            position = m_inner->seek(kSignatureSize, kSeekSet);
        if (position < static_cast<int32_t>(kSignatureSize))
            return 0;
        const uint32_t payloadOffset = static_cast<uint32_t>(position) - kSignatureSize;

        auto* bytes = static_cast<uint8_t*>(buffer);
        uint32_t done = 0;
        while (done < count)
        {
            const uint32_t got = m_inner->read(bytes + done, count - done);
            if (got == 0)
                break;
            applyMask(bytes + done, got, payloadOffset + done);
            done += got;
        }
        return done;
    }

    uint32_t cCryptFile::write(const void* buffer, uint32_t count)
    {
        if (!m_inner)
            return 0;
        const bool masked = isEncrypted();
        // An existing plain file stays plain.
        if (!masked && m_inner->getSize() != 0)
            return m_inner->write(buffer, count);

        uint32_t payloadOffset = 0;
        if (!masked)
        {
            // An empty file gets its signature first; without a whole signature the data would
            // read back as plain garbage, so nothing more is written.
            m_inner->seek(0, kSeekSet);
            if (m_inner->write(kSignature, kSignatureSize) != kSignatureSize)
                return 0;
        }
        else
        {
            int32_t position = m_inner->seek(0, kSeekCur);
            // Writing inside the signature would destroy it; the payload starts after it.
            if (position < static_cast<int32_t>(kSignatureSize))
                position = m_inner->seek(kSignatureSize, kSeekSet);
            if (position < static_cast<int32_t>(kSignatureSize))
                return 0;
            payloadOffset = static_cast<uint32_t>(position) - kSignatureSize;
        }

        const auto* bytes = static_cast<const uint8_t*>(buffer);
        uint8_t chunk[kChunk];
        uint32_t done = 0;
        while (done < count)
        {
            const uint32_t length = std::min(kChunk, count - done);
            std::memcpy(chunk, bytes + done, length);
            applyMask(chunk, length, payloadOffset + done);
            const uint32_t put = m_inner->write(chunk, length);
            done += put;
            if (put < length)
                break;
        }
        return done;
    }

    void cCryptFile::close()
    {
        if (!m_inner)
            return;
        m_inner->close();
        delete m_inner;
        m_inner = nullptr;
    }
}
