// A saved profile: named files of the user folder packed into one block, compressed with zlib and
// digested with SHA-1, as the profile backup service stores it; and the block read back and
// written into the user folder all at once.
#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zbk
{
    class cSavedProfile;

    // What a saved profile serialises to: the digest text and the compressed block. Both are
    // empty after a compressor fault.
    struct sSavedProfileRecord
    {
        std::string digest;
        std::vector<uint8_t> data;
    };

    // The most a received block may inflate to; a larger one is refused whole.
    inline constexpr size_t kMaxUnpackedProfile = size_t(16) << 20;

    class cSaveFile
    {
    public:
        // Reads the indexed file whole through the file manager; isReadable tells whether it did.
        explicit cSaveFile(const std::string& name);
        cSaveFile(std::string name, std::vector<uint8_t> data);
        virtual ~cSaveFile() = default;

        // One entry of a packed sequence at offset, which then points past it; null when the
        // entry claims more bytes than remain (offset unchanged).
        static std::shared_ptr<cSaveFile> readEntry(const std::vector<uint8_t>& bytes, size_t& offset);

        // The entry: name length, name, data length, data (lengths 32-bit little-endian).
        virtual std::vector<uint8_t> serialize() const;

        // Writes every file of the profile into the user folder, all or nothing: each is first
        // written whole beside its target, then all are put in place; a failure leaves every file
        // as it was. A profile that is invalid or names any file outside allowedNames is refused.
        // True when every file was replaced.
        static bool restoreFromFile(const cSavedProfile& profile, const std::vector<std::string>& allowedNames);

        const std::string& getName() const { return m_name; }
        const std::vector<uint8_t>& getData() const { return m_data; }
        bool isReadable() const { return m_readable; }

    private:
        std::string m_name;
        std::vector<uint8_t> m_data;
        bool m_readable = true;
    };

    class iSavedProfile
    {
    public:
        virtual ~iSavedProfile() = default;
        // Packs, compresses and digests.
        virtual sSavedProfileRecord serialize() const = 0;
        // False when a file was missing or unreadable, or a received block failed its checks.
        virtual bool isValid() const = 0;
    };

    class cSavedProfile : public iSavedProfile
    {
    public:
        // Gathers the named files in order; a missing or unreadable file makes the profile invalid.
        explicit cSavedProfile(const std::vector<std::string>& names);
        // Unpacks the reply of a download ("profile_hash", "profile_data" in Base64). A block that
        // fails its digest, does not inflate (or inflates past the limit), holds a truncated entry
        // or a name that is empty, absolute or climbs out with ".." is refused whole: no files,
        // invalid, and the "invalid profile received" report.
        explicit cSavedProfile(const rapidjson::Value& reply);

        sSavedProfileRecord serialize() const override;
        bool isValid() const override { return m_valid; }

        const std::vector<std::shared_ptr<cSaveFile>>& getFiles() const { return m_files; }
        uint8_t getVersion() const { return m_version; }

    private:
        std::vector<std::shared_ptr<cSaveFile>> m_files;
        uint8_t m_version = 1;
        bool m_valid = true;
    };

    // zlib stream at level 9; empty on a compressor fault.
    std::vector<uint8_t> packSavedProfileData(const std::vector<uint8_t>& packed);
    // Inflates a zlib or gzip stream; empty on any failure or when the output would pass limit.
    std::vector<uint8_t> unpackSavedProfileData(const std::vector<uint8_t>& compressed,
                                                size_t limit = kMaxUnpackedProfile);
    // Lower-case hexadecimal SHA-1 of the bytes.
    std::string savedProfileDigest(const std::vector<uint8_t>& bytes);
    // True for a name a received block may carry: not empty, no zero byte, not absolute, no ".."
    // part, no drive or backslash.
    bool isSafeProfileFileName(const std::string& name);
}
