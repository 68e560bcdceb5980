// SHA-1 digests (FIPS 180-1) of our own: fed in pieces, finished once, reported as bytes or
// upper-case hexadecimal. Used for request signatures and profile digests.
#pragma once

#include <cstdint>
#include <string>

namespace zbk::crypto
{
    class cSha1
    {
    public:
        static constexpr unsigned kDigestSize = 20;
        static constexpr unsigned kBlockSize = 64;

        cSha1();
        ~cSha1();

        // Starts a new message: the five initial words, no bytes counted.
        void reset();
        // Feeds bytes; whole 64-byte blocks are transformed as they fill.
        void update(const uint8_t* data, uint32_t length);
        // Pads and finishes the message; the digest stays readable until the next final. The
        // work area is wiped, so a new message needs reset first.
        void final();
        // Copies the 20 digest bytes; false without a buffer.
        bool getHash(uint8_t* out) const;
        // The digest as 40 upper-case hexadecimal digits, zero-terminated (41 bytes); false
        // without a buffer.
        bool reportHash(char* out) const;
        // The same text into a string; false without one.
        bool reportHashString(std::string* out) const;

    private:
        void transform(const uint8_t* block);

        uint32_t m_state[5];
        uint32_t m_count[2];
        uint8_t m_buffer[kBlockSize];
        uint8_t m_digest[kDigestSize];
        uint32_t m_workspace[16];
        uint32_t* m_block;
    };
}
