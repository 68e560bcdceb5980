// The saved profile: the packed, compressed and digested block, a received block's checks, and
// the all-or-nothing restore into a real user folder through the file manager.
#include "userfolder.h"

#include "services/savedprofile.h"
#include "services/transports/base64.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace zbk;

namespace
{
    // Builds backup blocks by hand and checks what the saved profile makes of them, first in
    // memory and then on disk. A block is a version byte followed by entries, each a length and
    // name, then a length and data; it is deflated, digested in its compressed form,
    // Base64-encoded and put into a JSON reply. The helpers follow these steps, so a case can
    // spoil exactly one of them and leave the others sound. The fixture adds a real user folder,
    // where a restore has to replace all files or leave them as they were.
    std::vector<uint8_t> savedBytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

    void appendUint32(std::string& out, uint32_t value)
    {
        // Lowest byte first on any machine: 5 becomes 05 00 00 00.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(value >> (8 * i)));
    }

    // The lengths make an entry self-delimiting: entry("a.xml", "abc") is 4 + 5 + 4 + 3 = 16
    // bytes.
    std::string entry(const std::string& name, const std::string& data)
    {
        std::string out;
        appendUint32(out, static_cast<uint32_t>(name.size()));
        out += name;
        appendUint32(out, static_cast<uint32_t>(data.size()));
        return out + data;
    }

    std::vector<uint8_t> zlibOf(const std::string& packed)
    {
        // The bound is the largest size the result can have; compress2 overwrites it with the real
        // one, to which the vector is then cut.
        uLongf size = compressBound(packed.size());
        std::vector<uint8_t> out(size);
        EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size(), 9), Z_OK);
        out.resize(size);
        return out;
    }

    // A reply as the backup service sends it; the digest may be given or computed.
    rapidjson::Document replyOf(const std::string& data, const std::string& hash)
    {
        rapidjson::Document reply;
        reply.SetObject();
        // Passing the allocator makes rapidjson copy the text, which is needed because callers
        // hand in temporaries that die before the document is read.
        reply.AddMember("profile_hash", rapidjson::Value(hash.c_str(), reply.GetAllocator()), reply.GetAllocator());
        reply.AddMember("profile_data", rapidjson::Value(data.c_str(), reply.GetAllocator()), reply.GetAllocator());
        return reply;
    }

    rapidjson::Document replyOfBlock(const std::vector<uint8_t>& block)
    {
        // The digest covers the compressed bytes, neither the packed ones nor the Base64 text.
        return replyOf(base64Encode(block.data(), block.size()), savedProfileDigest(block));
    }

    rapidjson::Document replyOfPacked(const std::string& packed) { return replyOfBlock(zlibOf(packed)); }

    class SavedProfileFilesTest : public ::testing::Test
    {
    protected:
        void put(const std::string& name, const std::string& text) { m_folder.put(name, text); }
        std::string get(const std::string& name) { return m_folder.get(name); }
        std::string diskPath(const std::string& name) const { return m_folder.diskPath(name); }

        // Must stay declared before m_files, whose initialiser takes an address from it.
        servicestest::cUserFolder m_folder;
        Engine::iFileManager* m_files = &m_folder.files();
    };
}

TEST(SavedProfileBlock, EdgeCasesOfPackingAndReading)
{
    // No files: the packed sequence is the byte 1, its block and digest those of that byte.
    const cSavedProfile none(std::vector<std::string>{});
    const sSavedProfileRecord record = none.serialize();
    EXPECT_EQ(unpackSavedProfileData(record.data), savedBytesOf("\x01"));
    EXPECT_EQ(record.digest, savedProfileDigest(record.data));
    // 40 hex digits stand for 20 bytes. They must be lower-case, since the comparison with a
    // received digest tells the cases apart, as a row below shows.
    EXPECT_EQ(record.digest.size(), 40u);
    EXPECT_EQ(record.digest.find_first_of("ABCDEF"), std::string::npos);

    // An empty file is its name with a data length of 0.
    EXPECT_EQ(cSaveFile("e.xml", {}).serialize(), savedBytesOf(entry("e.xml", "")));

    struct sCase
    {
        const char* what;
        rapidjson::Document reply;
        bool valid;
        size_t files;
    };
    const std::vector<uint8_t> block = zlibOf(std::string("\x01", 1) + entry("a.xml", "abc"));
    // The row using this only means something while the digest holds at least one letter; a digest
    // of digits alone would not change and would be accepted.
    std::string upper = savedProfileDigest(block);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string text = base64Encode(block.data(), block.size());
    // An array built in place, because a rapidjson document can be moved but not copied. In the
    // truncated row the second entry has 17 bytes and is cut to 14, leaving one data byte of four;
    // the sound first entry is dropped with it. The length past the end claims 4294967295 name
    // bytes where one is left, so a 32-bit sum of position and length would wrap round. The broken
    // Base64 row decodes only its first four characters, three bytes, which no longer match the
    // digest.
    sCase cases[] = {
        {"one-byte block: valid, no files", replyOfPacked(std::string("\x07", 1)), true, 0},
        {"one file", replyOfPacked(std::string("\x01", 1) + entry("a.xml", "abc")), true, 1},
        {"upper-case digest", replyOf(text, upper), false, 0},
        {"text after '=' is ignored", replyOf(text + "=QUJD", savedProfileDigest(block)), true, 1},
        {"broken Base64 stops the text", replyOf(text.substr(0, 4) + "*" + text.substr(4), savedProfileDigest(block)),
         false, 0},
        {"not zlib", replyOfBlock(savedBytesOf("plain bytes")), false, 0},
        {"truncated entry", replyOfPacked(std::string("\x01", 1) + entry("a.xml", "abc") + entry("b.xml", "defg").substr(0, 14)),
         false, 0},
        {"length past the end", replyOfPacked(std::string("\x01", 1) + "\xff\xff\xff\xff" + "a"), false, 0},
        {"parent folder", replyOfPacked(std::string("\x01", 1) + entry("profiles/../../x.xml", "x")), false, 0},
        {"absolute", replyOfPacked(std::string("\x01", 1) + entry("/etc/x", "x")), false, 0},
        {"backslash", replyOfPacked(std::string("\x01", 1) + entry("..\\x", "x")), false, 0},
        {"empty name", replyOfPacked(std::string("\x01", 1) + entry("", "x")), false, 0},
    };
    for (sCase& c : cases)
    {
        const cSavedProfile profile(c.reply);
        EXPECT_EQ(profile.isValid(), c.valid) << c.what;
        // A refused block must expose no files, not even those read before the fault.
        EXPECT_EQ(profile.getFiles().size(), c.files) << c.what;
    }
    // The version is the first unpacked byte and is handed on as it is; 7 is not refused.
    EXPECT_EQ(cSavedProfile(replyOfPacked(std::string("\x07", 1))).getVersion(), 7);

    // Four Base64 characters give three bytes; "=" ends the decoding.
    EXPECT_EQ(base64Decode("QUJD"), savedBytesOf("ABC"));
    // One byte comes from "QQ=="; the sound group after it is not read.
    EXPECT_EQ(base64Decode("QQ==QUJD"), savedBytesOf("A"));

    // Members of another type count as absent.
    rapidjson::Document wrong;
    wrong.Parse(R"({"profile_hash":1,"profile_data":["x"]})");
    EXPECT_FALSE(cSavedProfile(wrong).isValid());
    rapidjson::Document array;
    // An array has no members to look up, and rapidjson asserts on such a lookup, so the
    // constructor has to check the kind first.
    array.Parse("[]");
    EXPECT_FALSE(cSavedProfile(array).isValid());
}

TEST(SavedProfileBlock, InflationStopsAtTheCap)
{
    // 17 MiB of zeros compress to a few kilobytes.
    const std::vector<uint8_t> bomb = zlibOf(std::string(1, '\x01') + entry("a.xml", std::string(17u << 20, '\0')));
    // Shows that the block itself is small, so the refusal below comes from its inflated size.
    ASSERT_LT(bomb.size(), 100000u);
    EXPECT_TRUE(unpackSavedProfileData(bomb).empty());
    // The same block inflates under a cap of 18 MiB, which proves the stream sound and the default
    // cap the reason for the empty result. Empty is a clear sign of failure, as a packed sequence
    // has at least its version byte.
    EXPECT_FALSE(unpackSavedProfileData(bomb, size_t(18) << 20).empty());
    EXPECT_FALSE(cSavedProfile(replyOfBlock(bomb)).isValid());
    // A stream cut short does not inflate.
    std::vector<uint8_t> cut = zlibOf(std::string(1, '\x01') + entry("a.xml", "abcdef"));
    // A zlib stream ends with a four-byte checksum, so three bytes less leave the compressed data
    // whole but the stream unfinished.
    cut.resize(cut.size() - 3);
    EXPECT_TRUE(unpackSavedProfileData(cut).empty());
}

TEST_F(SavedProfileFilesTest, GatheredFilesSerialiseAndReadBackTheSame)
{
    put("p1.xml", "<profile score=\"3\"/>");
    // An empty file must survive the round trip as a file without data, not vanish from the
    // profile.
    put("p1_events.xml", "");
    const cSavedProfile gathered({"p1.xml", "p1_events.xml"});
    ASSERT_TRUE(gathered.isValid());
    const sSavedProfileRecord record = gathered.serialize();
    const cSavedProfile back(replyOf(base64Encode(record.data.data(), record.data.size()), record.digest));
    ASSERT_TRUE(back.isValid());
    ASSERT_EQ(back.getFiles().size(), 2u);
    EXPECT_EQ(back.getVersion(), 1);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(back.getFiles()[i]->getName(), gathered.getFiles()[i]->getName());
        EXPECT_EQ(back.getFiles()[i]->getData(), gathered.getFiles()[i]->getData());
    }

    // A missing file makes the profile invalid.
    EXPECT_FALSE(cSavedProfile({"p1.xml", "missing.xml"}).isValid());
}

TEST_F(SavedProfileFilesTest, RestoreReplacesEveryFileOrNone)
{
    const std::vector<std::string> allowed{"p1.xml", "p1_events.xml"};
    const std::string packed =
        std::string(1, '\x01') + entry("p1.xml", "<new/>") + entry("p1_events.xml", "<events new=\"1\"/>");

    put("p1.xml", "<old/>");
    put("p1_events.xml", "<events/>");
    // Named files outside the allowed ones refuse the block whole.
    const cSavedProfile foreign(replyOfPacked(std::string(1, '\x01') + entry("p1.xml", "<new/>") + entry("other.xml", "x")));
    // The block passes its own checks, so the refusal on the next line can only come from the list
    // of allowed names.
    ASSERT_TRUE(foreign.isValid());
    EXPECT_FALSE(cSaveFile::restoreFromFile(foreign, allowed));
    EXPECT_EQ(get("p1.xml"), "<old/>");
    EXPECT_FALSE(m_files->fileExists("other.xml"));

    // The second file cannot be staged (a folder stands in the way): neither file changes.
    std::filesystem::create_directories(diskPath("p1_events.xml.restoring") + "/x");
    // Each file is first written under its name plus ".restoring". The folder of that name holds a
    // child, so it cannot simply be replaced by a file.
    EXPECT_FALSE(cSaveFile::restoreFromFile(cSavedProfile(replyOfPacked(packed)), allowed));
    EXPECT_EQ(get("p1.xml"), "<old/>");
    EXPECT_EQ(get("p1_events.xml"), "<events/>");
    // The first file had been staged by then; its staged copy has to be removed again.
    EXPECT_FALSE(m_files->isUserFile("p1.xml.restoring"));
    // Cleared away so that the next step gets past staging and fails later.
    std::filesystem::remove_all(diskPath("p1_events.xml.restoring"));

    // The second file cannot be put in place: the first is put back as it was.
    m_files->deleteFile("p1_events.xml");
    // The folder now takes the place of the target itself: staging succeeds, p1.xml is already
    // replaced, and only then does the second file fail. This is the one case here that needs the
    // old content put back.
    std::filesystem::create_directories(diskPath("p1_events.xml") + "/x");
    EXPECT_FALSE(cSaveFile::restoreFromFile(cSavedProfile(replyOfPacked(packed)), allowed));
    EXPECT_EQ(get("p1.xml"), "<old/>");
    std::filesystem::remove_all(diskPath("p1_events.xml"));

    // Nothing in the way: both files replaced, no staged file left.
    ASSERT_TRUE(cSaveFile::restoreFromFile(cSavedProfile(replyOfPacked(packed)), allowed));
    EXPECT_EQ(get("p1.xml"), "<new/>");
    EXPECT_EQ(get("p1_events.xml"), "<events new=\"1\"/>");
    // Staged copies become the real files or are removed; leftovers would lie in the user's
    // folder.
    EXPECT_FALSE(m_files->isUserFile("p1.xml.restoring"));
    EXPECT_FALSE(m_files->isUserFile("p1_events.xml.restoring"));
}
