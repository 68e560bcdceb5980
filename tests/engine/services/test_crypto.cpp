// SHA-1, HMAC-SHA1 and Base64 against their published vectors, and the decoder's stop rules.
#include "services/transports/base64.h"
#include "services/transports/hmacsha1.h"
#include "services/transports/sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace zbk;
using zbk::crypto::cHmacSha1;
using zbk::crypto::cSha1;

namespace
{
    // The pointer is valid only while the text lives; a temporary lasts until the end of the full
    // expression, which is enough for a call's argument.
    const uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

    std::string sha1Hex(const std::string& message)
    {
        cSha1 sha;
        sha.update(bytesOf(message), static_cast<uint32_t>(message.size()));
        sha.final();
        std::string hex;
        EXPECT_TRUE(sha.reportHashString(&hex));
        return hex;
    }

    // Takes the message first and the key second, as compute() does. The digits are lower case
    // here, while sha1Hex() gives upper case.
    std::string hmacHex(const std::string& message, const std::string& key)
    {
        cHmacSha1 hmac;
        uint8_t digest[20];
        hmac.compute(bytesOf(message), message.size(), bytesOf(key), key.size(), digest);
        // 40 digits and a terminator. Each snprintf writes two digits and a zero that the next one
        // overwrites; the last zero lands at index 40.
        char hex[41];
        for (int i = 0; i < 20; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        return hex;
    }

    std::string bytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
}

TEST(Sha1, PublishedVectorsInUpperCase)
{
    EXPECT_EQ(sha1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(sha1Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // Lengths around the padding boundary (55, 56, 64 bytes) go through one or two final blocks.
    EXPECT_EQ(sha1Hex(std::string(55, 'a')), "C1C8BBDC22796E28C0E15163D20899B65621D65A");
    // SHA-1 padding needs at least one marker byte and eight length bytes: 55 + 9 = 64 still fits
    // one block, while 56 + 9 = 65 needs a second.
    EXPECT_EQ(sha1Hex(std::string(56, 'a')), "C2DB330F6083854C99D4B5BFB6E8F29F201BE699");
    EXPECT_EQ(sha1Hex(std::string(64, 'a')), "0098BA824B5C16427BD7A1122A5A442A25EC644D");
}

TEST(Sha1, AMillionAFedInPieces)
{
    cSha1 sha;
    const std::string piece(1000, 'a');
    // 1000 bytes are 15 blocks of 64 and 40 bytes over, so the object has to carry a partial block
    // from one update to the next.
    for (int i = 0; i < 1000; ++i)
        sha.update(bytesOf(piece), 1000);
    sha.final();
    char hex[41];
    ASSERT_TRUE(sha.reportHash(hex));
    EXPECT_STREQ(hex, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    uint8_t digest[20];
    ASSERT_TRUE(sha.getHash(digest));
    EXPECT_EQ(digest[0], 0x34);
    // The hash is finished and was just read successfully, so only the null pointer can be the
    // reason for false.
    EXPECT_FALSE(sha.getHash(nullptr));
    EXPECT_FALSE(sha.reportHash(nullptr));
    EXPECT_FALSE(sha.reportHashString(nullptr));

    // After reset the object hashes a new message from scratch.
    sha.reset();
    sha.update(bytesOf("abc"), 3);
    sha.final();
    sha.reportHash(hex);
    EXPECT_STREQ(hex, "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(HmacSha1, Rfc2202Vectors)
{
    struct sCase
    {
        std::string key;
        std::string message;
        const char* digest;
    };
    const std::vector<sCase> cases = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
         std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    // The digest is a C string, but the left side is a std::string, so the contents are compared
    // and not the pointers.
    for (const sCase& c : cases)
        EXPECT_EQ(hmacHex(c.message, c.key), c.digest) << c.message;
}

TEST(HmacSha1, KeysOf64And65BytesAndLongMessages)
{
    // A 64-byte key is used as it is; a 65-byte key is replaced by its digest.
    const std::string key64(64, 'k');
    const std::string key65(65, 'k');
    cSha1 sha;
    sha.update(bytesOf(key65), 65);
    sha.final();
    uint8_t keyDigest[20];
    sha.getHash(keyDigest);
    // The length is given explicitly because a digest may contain zero bytes, which would cut a C
    // string short.
    const std::string hashedKey(reinterpret_cast<char*>(keyDigest), 20);
    EXPECT_EQ(hmacHex("message", key65), hmacHex("message", hashedKey));
    // If only the first 20 bytes of the key counted, both digests would be equal.
    EXPECT_NE(hmacHex("message", key64), hmacHex("message", key64.substr(0, 20)));
    EXPECT_EQ(hmacHex("message", key64), "0a0b7a314b101739c3557f6b5e1dd6ab55658970");

    // Messages far past one block (and past any fixed work buffer) hash as a stream.
    std::string message(10000, '\0');
    // 7 and 256 share no factor, so each byte value, zero included, turns up once in every 256
    // positions.
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<char>((i * 7) % 256);
    EXPECT_EQ(hmacHex(message, "secret"), "4da3cb955025ada8631042a13c5237250bc96aec");

    // The object is reusable: the same inputs give the same digest.
    cHmacSha1 hmac;
    uint8_t first[20];
    uint8_t second[20];
    hmac.compute(bytesOf("m"), 1, bytesOf("k"), 1, first);
    // Different inputs in between would show up in the second digest if any state were left over.
    // The null digest also checks that a call without an output leaves the object usable.
    hmac.compute(bytesOf("other"), 5, bytesOf("key"), 3, nullptr);
    hmac.compute(bytesOf("m"), 1, bytesOf("k"), 1, second);
    EXPECT_EQ(std::string(first, first + 20), std::string(second, second + 20));
}

TEST(Base64, Rfc4648Table)
{
    // The lengths cover each remainder of three: one byte left over gives "==", two give "=", none
    // gives no padding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases)
    {
        EXPECT_EQ(base64Encode(bytesOf(plain), plain.size()), encoded);
        EXPECT_EQ(bytesText(base64Decode(encoded)), plain);
    }
    // The 24 bits split into the values 62, 63, 62, 63, the two places where the standard and
    // URL-safe alphabets differ.
    const std::string all = "\xfb\xff\xbf";
    EXPECT_EQ(base64Encode(bytesOf(all), 3), "+/+/");
}

TEST(Base64, DecoderStopsAtPaddingOrForeignCharacter)
{
    EXPECT_EQ(bytesText(base64Decode("Zm9v YmFy")), "foo");
    // Padding isn't required: two characters left over give one byte, three give two.
    EXPECT_EQ(bytesText(base64Decode("Zm9vYg")), "foob");
    EXPECT_EQ(bytesText(base64Decode("Zm9vYmE")), "fooba");
    EXPECT_EQ(bytesText(base64Decode("Zg==Zm9v")), "f");
    // The URL-safe characters count as foreign here, so decoding ends at them.
    EXPECT_EQ(bytesText(base64Decode("Zm9v-_")), "foo");
    // The explicit length of 9 keeps the zero byte and what follows it in the string; without it
    // the text would end after "Zm9v" and the zero would go untested.
    EXPECT_EQ(bytesText(base64Decode(std::string("Zm9v\0YmFy", 9))), "foo");
    EXPECT_TRUE(base64Decode("").empty());
}

TEST(Base64, UrlSafeDigestAndReplaceAll)
{
    uint8_t digest[20];
    // The bytes run from 0xFB to 0xFF and wrap to 0 at i = 5. The first three, FB FC FD, start
    // with the values 62 and 63, so the standard text begins with "+/".
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<uint8_t>(0xFB + i);
    const std::string text = base64UrlEncode(digest);
    // 20 bytes make seven groups of four characters. The last group holds two bytes, hence the
    // single "=", which the URL-safe form keeps.
    EXPECT_EQ(text.size(), 28u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_EQ(text.find_first_of("+/"), std::string::npos);
    std::string standard = base64Encode(digest, 20);
    // Makes sure the replacements below have something to replace; otherwise the comparison would
    // prove little.
    EXPECT_NE(standard.find_first_of("+/"), std::string::npos);
    replaceAll(standard, "+", "-");
    replaceAll(standard, "/", "_");
    EXPECT_EQ(standard, text);

    std::string grows = "aXa";
    // The replacement contains the pattern, so the search must go on behind the inserted text;
    // starting again inside it would never end.
    replaceAll(grows, "a", "aa");
    EXPECT_EQ(grows, "aaXaa");
    std::string unchanged = "abc";
    // An empty pattern matches at every position, so it has to be treated as nothing to replace.
    replaceAll(unchanged, "", "x");
    EXPECT_EQ(unchanged, "abc");
}
