// HMAC-SHA1 (RFC 2104): a keyed SHA-1 digest. The message is hashed as a stream, so its length
// is bounded by nothing but memory.
#pragma once

#include "services/transports/sha1.h"

#include <cstddef>
#include <cstdint>

namespace zbk::crypto
{
    class cHmacSha1 : public cSha1
    {
    public:
        cHmacSha1() = default;
        virtual ~cHmacSha1();

        // The HMAC-SHA1 of the message under the key, into the 20 bytes of digest when given.
        // Keys longer than 64 bytes are replaced by their SHA-1 digest. Reusable.
        virtual void compute(const uint8_t* message, size_t messageLength, const uint8_t* key, size_t keyLength,
                             uint8_t* digest);

    private:
        // Feeds any length through the 32-bit update.
        void feed(const uint8_t* data, size_t length);

        uint8_t m_ipad[kBlockSize] = {};
        uint8_t m_opad[kBlockSize] = {};
        uint8_t m_innerDigest[kDigestSize] = {};
        uint8_t m_keyBlock[kBlockSize] = {};
    };
}
