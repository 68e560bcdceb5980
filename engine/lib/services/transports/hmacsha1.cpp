// HMAC-SHA1: inner digest of (key ^ 0x36..) + message, outer digest of (key ^ 0x5C..) + inner.
#include "services/transports/hmacsha1.h"

#include <cstring>

namespace zbk::crypto
{
    // Computes a keyed digest by running the inherited SHA-1 in sequence over one shared state:
    // first the key if it is too long, then the inner pass, then the outer. Each pass must
    // therefore fetch its hash before the next reset. The pads and key block are members too, so
    // one object cannot serve two computations at once.
    cHmacSha1::~cHmacSha1()
    {
        std::memset(m_keyBlock, 0, sizeof(m_keyBlock));
        std::memset(m_ipad, 0, sizeof(m_ipad));
        std::memset(m_opad, 0, sizeof(m_opad));
    }

    void cHmacSha1::feed(const uint8_t* data, size_t length)
    {
        // Each part fits the 32-bit length of update, so the cast loses nothing; 3 GiB goes in as
        // three parts.
        constexpr size_t kChunk = 1u << 30;
        while (length > 0)
        {
            const size_t part = length < kChunk ? length : kChunk;
            update(data, static_cast<uint32_t>(part));
            data += part;
            length -= part;
        }
    }

    void cHmacSha1::compute(const uint8_t* message, size_t messageLength, const uint8_t* key, size_t keyLength,
                            uint8_t* digest)
    {
        // Zeroes pad a short key to the block size and clear what an earlier call left.
        std::memset(m_keyBlock, 0, sizeof(m_keyBlock));
        std::memset(m_ipad, 0x36, sizeof(m_ipad));
        std::memset(m_opad, 0x5C, sizeof(m_opad));
        // A 64-byte key is used as it is; a 65-byte one becomes 20 digest bytes and 44 zeros.
        if (keyLength > kBlockSize)
        {
            reset();
            feed(key, keyLength);
            final();
            getHash(m_keyBlock);
        }
        else if (keyLength > 0)
        {
            std::memcpy(m_keyBlock, key, keyLength);
        }

        for (unsigned i = 0; i < kBlockSize; ++i)
        {
            m_ipad[i] ^= m_keyBlock[i];
            m_opad[i] ^= m_keyBlock[i];
        }
        reset();
        update(m_ipad, kBlockSize);
        feed(message, messageLength);
        final();
        getHash(m_innerDigest);

        reset();
        update(m_opad, kBlockSize);
        update(m_innerDigest, kDigestSize);
        final();
        if (digest)
            getHash(digest);
    }
}
