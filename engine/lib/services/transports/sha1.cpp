// SHA-1 as FIPS 180-1 gives it: 80 rounds over sixteen big-endian words per 64-byte block.
#include "services/transports/sha1.h"

#include <cstdio>
#include <cstring>

namespace zbk::crypto
{
    namespace
    {
        // Holds for bits from 1 to 31; 0 would shift right by the full 32 bits, which C++ leaves
        // undefined. The callers pass 1, 5 and 30.
        uint32_t rotateLeft(uint32_t value, unsigned bits) { return (value << bits) | (value >> (32 - bits)); }
    }

    cSha1::cSha1() : m_block(m_workspace)
    {
        // reset leaves the digest alone, so it is zeroed here: before the first final it reads as
        // twenty zero bytes.
        std::memset(m_digest, 0, sizeof(m_digest));
        reset();
    }

    cSha1::~cSha1() { reset(); }

    void cSha1::reset()
    {
        m_state[0] = 0x67452301u;
        m_state[1] = 0xEFCDAB89u;
        m_state[2] = 0x98BADCFEu;
        m_state[3] = 0x10325476u;
        m_state[4] = 0xC3D2E1F0u;
        m_count[0] = m_count[1] = 0;
        std::memset(m_buffer, 0, sizeof(m_buffer));
    }

    void cSha1::transform(const uint8_t* block)
    {
        uint32_t w[80];
        for (unsigned i = 0; i < 16; ++i)
        {
            // Assembled byte by byte, so the result is big-endian on every host and the block
            // needs no alignment.
            m_block[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
                         (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
            w[i] = m_block[i];
        }
        for (unsigned i = 16; i < 80; ++i)
            w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
        for (unsigned i = 0; i < 80; ++i)
        {
            uint32_t f;
            uint32_t k;
            if (i < 20)
            {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            }
            else if (i < 40)
            {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            }
            else if (i < 60)
            {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            }
            else
            {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            // Unsigned addition wraps modulo 2^32, as the algorithm requires.
            const uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotateLeft(b, 30);
            b = a;
            a = next;
        }
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
        m_state[4] += e;
        std::memset(w, 0, sizeof(w));
    }

    void cSha1::update(const uint8_t* data, uint32_t length)
    {
        if (!data || length == 0)
            return;
        // m_count holds the length in bits, low word first, so shifting by 3 and masking with 63
        // gives the bytes waiting in m_buffer.
        unsigned used = (m_count[0] >> 3) & 63;
        const uint32_t bits = length << 3;
        m_count[0] += bits;
        // A sum smaller than what was added means the low word wrapped, so one is carried into the
        // high word.
        if (m_count[0] < bits)
            ++m_count[1];
        // The three bits that length << 3 pushes out of 32 belong to the high word.
        m_count[1] += length >> 29;

        uint32_t offset = 0;
        if (used + length >= kBlockSize)
        {
            // With 60 bytes waiting and 100 arriving, 4 complete the buffer, bytes 4 to 67 are
            // transformed straight from data, and the last 32 are kept.
            offset = kBlockSize - used;
            std::memcpy(m_buffer + used, data, offset);
            transform(m_buffer);
            for (; offset + kBlockSize <= length; offset += kBlockSize)
                transform(data + offset);
            used = 0;
        }
        std::memcpy(m_buffer + used, data + offset, length - offset);
    }

    void cSha1::final()
    {
        // Taken before the padding, because update counts the padding bytes too. The high word
        // comes first, each word big-endian.
        uint8_t length[8];
        for (unsigned i = 0; i < 8; ++i)
            length[i] = static_cast<uint8_t>(m_count[i < 4 ? 1 : 0] >> ((3 - (i & 3)) * 8));
        const uint8_t marker = 0x80;
        update(&marker, 1);
        const uint8_t zero = 0;
        // Stops 8 bytes short of a block, so the length completes it. A 3-byte message gets the
        // marker and 52 zeros; a 56-byte one gets 63 zeros and spills into a second block.
        while (((m_count[0] >> 3) & 63) != 56)
            update(&zero, 1);
        update(length, 8);
        // Byte 5, for example, is m_state[1] >> 16.
        for (unsigned i = 0; i < kDigestSize; ++i)
            m_digest[i] = static_cast<uint8_t>(m_state[i >> 2] >> ((3 - (i & 3)) * 8));

        // Nothing of the message stays in the work area.
        std::memset(m_buffer, 0, sizeof(m_buffer));
        std::memset(m_state, 0, sizeof(m_state));
        m_count[0] = m_count[1] = 0;
        // Running the zeroed buffer through overwrites the message words left in m_block. It also
        // leaves m_state at values that start no message.
        transform(m_buffer);
    }

    bool cSha1::getHash(uint8_t* out) const
    {
        if (!out)
            return false;
        std::memcpy(out, m_digest, kDigestSize);
        return true;
    }

    bool cSha1::reportHash(char* out) const
    {
        if (!out)
            return false;
        // Each call writes two digits and a terminator that the next call overwrites; the last
        // terminator lands at out[40].
        for (unsigned i = 0; i < kDigestSize; ++i)
            std::snprintf(out + 2 * i, 3, "%02X", m_digest[i]);
        return true;
    }

    bool cSha1::reportHashString(std::string* out) const
    {
        if (!out)
            return false;
        char text[2 * kDigestSize + 1];
        reportHash(text);
        out->assign(text);
        return true;
    }
}
