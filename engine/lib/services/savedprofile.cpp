// Packing, compressing and digesting a saved profile, reading a received block back, and writing
// it into the user folder all at once.
#include "services/savedprofile.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/textfiles.h"
#include "file/wholefile.h"
#include "file/resourceregistry.h"
#include "services/jsonmembers.h"
#include "services/transports/base64.h"
#include "services/transports/httptransport.h"
#include "services/transports/sha1.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace zbk
{
    namespace
    {
        // Output room for one pass of deflate or inflate, not a limit on the whole: 300000 bytes
        // of output take three passes, of 131072, 131072 and 37856 bytes.
        constexpr size_t kZipBuffer = 131072;
        // Beside the target while a restore is staged.
        constexpr const char* kStagedSuffix = ".restoring";

        // Writes the low byte first by shifting, so the result does not depend on the machine's
        // byte order: 300 becomes 2C 01 00 00.
        void appendUint32(std::vector<uint8_t>& out, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }

        // The inverse of appendUint32: 2C 01 00 00 gives 44 + 256 = 300. The offset must not be
        // past the end, since the unsigned subtraction below would wrap to a huge count; on
        // failure it stays where it was.
        bool readUint32(const std::vector<uint8_t>& bytes, size_t& offset, uint32_t& value)
        {
            if (bytes.size() - offset < 4)
                return false;
            value = 0;
            // The byte is widened to uint32_t before the shift; as a plain int, a high byte of 128
            // or more shifted by 24 would not fit.
            for (int i = 0; i < 4; ++i)
                value |= uint32_t(bytes[offset + i]) << (8 * i);
            offset += 4;
            return true;
        }

        // Runs a file-manager call that reports through a throw or the last-error text.
        template <class Call>
        bool fileCall(Call call)
        {
            // The error text is shared and outlives a call, so an old message left in it would
            // make a successful call look failed.
            Engine::getErrorString().clear();
            try
            {
                call();
            }
            catch (const Engine::cString<char>& error)
            {
                // A thrown error is put into the same text, so the one check below covers both
                // ways of reporting. Exceptions of other types pass through to the caller.
                Engine::getErrorString() = error;
            }
            if (!Engine::getErrorString().empty())
            {
                Engine::debugLogString(Engine::getErrorString());
                return false;
            }
            return true;
        }

        // Replaces a user file whole with the bytes; false when the old file had to stay.
        bool writeUserFile(const std::string& name, const std::vector<uint8_t>& data)
        {
            uint32_t written = 0;
            // The string is built from a range and not from a C string, so zero bytes in the data
            // do not cut it short. The count is compared afterwards to catch a short write that
            // raised no error.
            const bool done = fileCall([&] { written = Engine::writeTextFile(name, std::string(data.begin(), data.end())); });
            return done && written == data.size();
        }

        bool deleteUserFile(Engine::iFileManager& files, const std::string& name)
        {
            // Stays false when deleteFile throws, so a throw and a refusal look the same to the
            // caller.
            bool deleted = false;
            fileCall([&] { deleted = files.deleteFile(name); });
            return deleted;
        }

        // A file's content before the restore, to put back when a later file fails.
        struct sOldFile
        {
            // False means there was no such file before, so undoing the restore deletes the new
            // one instead of writing an empty file in its place.
            bool existed = false;
            std::vector<uint8_t> data;
        };

        // Undoes the first "placed" names, with old running parallel to names. If the move at
        // index 2 failed, indexes 0 and 1 are put back. A file that cannot be put back is logged
        // and the loop goes on to the next.
        void rollBack(Engine::iFileManager& files, const std::vector<std::string>& names,
                      const std::vector<sOldFile>& old, size_t placed)
        {
            for (size_t i = 0; i < placed; ++i)
            {
                const bool restored = old[i].existed ? writeUserFile(names[i], old[i].data) : deleteUserFile(files, names[i]);
                if (!restored)
                    Engine::debugLog("Restore: \"%s\" could not be put back as it was", names[i].c_str());
            }
        }

        void forget(const std::string& name)
        {
            if (Engine::iResourceRegistry* resources = Engine::iResourceRegistry::getInstance())
                resources->forgetResource(name);
        }
    }

    // The read can fail by returning false or by throwing; either way the object ends up
    // unreadable with no data. Callers must ask isReadable, since empty data alone does not tell a
    // failure.
    cSaveFile::cSaveFile(const std::string& name) : m_name(name)
    {
        try
        {
            m_readable = Engine::readWholeFile(name, m_data);
        }
        catch (const Engine::cString<char>& error)
        {
            Engine::debugLogString(error);
            m_readable = false;
        }
        if (!m_readable)
            m_data.clear();
    }

    // For content already in memory; m_readable keeps its default of true.
    cSaveFile::cSaveFile(std::string name, std::vector<uint8_t> data) : m_name(std::move(name)), m_data(std::move(data))
    {
    }

    // Works on its own position and moves the caller's offset only once the entry is complete.
    // With the name "a.txt" and 3 data bytes, an entry at offset 1 takes 4 + 5 + 4 + 3 = 16 bytes
    // and leaves the offset at 17.
    std::shared_ptr<cSaveFile> cSaveFile::readEntry(const std::vector<uint8_t>& bytes, size_t& offset)
    {
        size_t at = std::min(offset, bytes.size());
        uint32_t nameLength = 0, dataLength = 0;
        // The claimed length is compared with what remains, not added to the position, so a huge
        // value cannot wrap the sum. It is refused before any memory is taken for the name.
        if (!readUint32(bytes, at, nameLength) || bytes.size() - at < nameLength)
            return nullptr;
        std::string name(bytes.begin() + at, bytes.begin() + at + nameLength);
        at += nameLength;
        if (!readUint32(bytes, at, dataLength) || bytes.size() - at < dataLength)
            return nullptr;
        std::vector<uint8_t> data(bytes.begin() + at, bytes.begin() + at + dataLength);
        offset = at + dataLength;
        return std::make_shared<cSaveFile>(std::move(name), std::move(data));
    }

    std::vector<uint8_t> cSaveFile::serialize() const
    {
        std::vector<uint8_t> out;
        // The 8 is the two 4-byte lengths.
        out.reserve(8 + m_name.size() + m_data.size());
        appendUint32(out, static_cast<uint32_t>(m_name.size()));
        out.insert(out.end(), m_name.begin(), m_name.end());
        appendUint32(out, static_cast<uint32_t>(m_data.size()));
        out.insert(out.end(), m_data.begin(), m_data.end());
        return out;
    }

    // Works in stages: check all names, write all staged copies, keep the old contents, move the
    // copies into place. Nothing is written before the last name has passed, and a profile without
    // files succeeds with nothing changed.
    bool cSaveFile::restoreFromFile(const cSavedProfile& profile, const std::vector<std::string>& allowedNames)
    {
        Engine::iFileManager* files = Engine::iFileManager::getInstance();
        if (!files || !profile.isValid())
            return false;
        std::vector<std::string> names;
        for (const auto& file : profile.getFiles())
        {
            const bool allowed = std::find(allowedNames.begin(), allowedNames.end(), file->getName()) != allowedNames.end();
            // Names must match an allowed one exactly. A repeated name is refused because both
            // entries would share one staged file: the second would overwrite the first, and the
            // second move would find nothing left to move.
            if (!allowed || std::find(names.begin(), names.end(), file->getName()) != names.end())
            {
                ZBK_ASSERT_MESSAGE("invalid profile received");
                return false;
            }
            names.push_back(file->getName());
        }

        // Every file is written whole beside its target first; the targets are not touched yet.
        size_t staged = 0;
        for (; staged < names.size(); ++staged)
            if (!writeUserFile(names[staged] + kStagedSuffix, profile.getFiles()[staged]->getData()))
                break;
        if (staged < names.size())
        {
            ZBK_ASSERT_MESSAGE("can't open file for restore");
            // Index staged is the write that failed, and it may have left part of a file, so it is
            // included. If the second of three writes fails, staged is 1 and copies 0 and 1 are
            // removed.
            for (size_t i = 0; i <= staged && i < names.size(); ++i)
                if (files->isUserFile(names[i] + kStagedSuffix))
                    deleteUserFile(*files, names[i] + kStagedSuffix);
            return false;
        }

        // Then all are put in place; a failed move puts back those already placed.
        std::vector<sOldFile> old(names.size());
        // The old contents must be in memory before the first move, because a move replaces the
        // target and rollBack has no other source for them.
        for (size_t i = 0; i < names.size(); ++i)
            if (files->fileExists(names[i]))
            {
                old[i].existed = true;
                fileCall([&] { Engine::readWholeFile(names[i], old[i].data); });
            }
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (!fileCall([&] { files->moveFile(names[i] + kStagedSuffix, names[i]); }))
            {
                ZBK_ASSERT_MESSAGE("can't open file for restore");
                rollBack(*files, names, old, i);
                // Starts at the failed index: the staged copies before it have already been moved
                // onto their targets.
                for (size_t j = i; j < names.size(); ++j)
                    deleteUserFile(*files, names[j] + kStagedSuffix);
                return false;
            }
        }
        // Done after the last move has succeeded, so a restore that was rolled back leaves the
        // resource registry alone.
        for (const std::string& name : names)
            forget(name);
        return true;
    }

    // Stops at the first name that fails, with the files gathered so far still in m_files, so
    // isValid has to be checked before they are used.
    cSavedProfile::cSavedProfile(const std::vector<std::string>& names)
    {
        Engine::iFileManager* files = Engine::iFileManager::getInstance();
        for (const std::string& name : names)
        {
            if (!files || !files->fileExists(name))
            {
                m_valid = false;
                return;
            }
            auto file = std::make_shared<cSaveFile>(name);
            if (!file->isReadable())
            {
                // An unreadable file would go up as empty data and come back over the real one.
                m_valid = false;
                return;
            }
            m_files.push_back(std::move(file));
        }
    }

    // Starts out invalid and turns valid only after the last entry has passed, so no early way out
    // can leave a half-read profile marked valid.
    cSavedProfile::cSavedProfile(const rapidjson::Value& reply)
    {
        m_valid = false;
        std::string hash, text;
        if (json::readString(reply, "profile_hash", hash) && json::readString(reply, "profile_data", text))
        {
            const std::vector<uint8_t> decoded = base64Decode(text);
            // The digest is taken over the compressed block, as in serialize, so a damaged block
            // is dropped before it is inflated. The comparison is exact, so the reply's hash has
            // to be in lower case too.
            const std::vector<uint8_t> packed =
                savedProfileDigest(decoded) == hash ? unpackSavedProfileData(decoded) : std::vector<uint8_t>();
            if (!packed.empty())
            {
                std::vector<std::shared_ptr<cSaveFile>> files;
                // Byte 0 is the version, so the entries start at 1.
                size_t offset = 1;
                bool whole = true;
                while (whole && offset < packed.size())
                {
                    // A successful read moves the offset by at least the 8 bytes of the two
                    // lengths, so the loop comes to an end even with empty names and data.
                    std::shared_ptr<cSaveFile> file = cSaveFile::readEntry(packed, offset);
                    whole = file && isSafeProfileFileName(file->getName());
                    if (whole)
                        files.push_back(std::move(file));
                }
                if (whole)
                {
                    m_version = packed[0];
                    m_files = std::move(files);
                    m_valid = true;
                }
            }
        }
        if (!m_valid)
            ZBK_ASSERT_MESSAGE("invalid profile received");
    }

    sSavedProfileRecord cSavedProfile::serialize() const
    {
        // The braces make a vector holding one byte, the version; parentheses would make m_version
        // zero bytes instead.
        std::vector<uint8_t> packed{m_version};
        for (const auto& file : m_files)
        {
            const std::vector<uint8_t> entry = file->serialize();
            packed.insert(packed.end(), entry.begin(), entry.end());
        }
        sSavedProfileRecord record;
        record.data = packSavedProfileData(packed);
        // Leaving the digest empty along with the data is what lets saveProfile recognise a failed
        // compression.
        if (!record.data.empty())
            record.digest = savedProfileDigest(record.data);
        return record;
    }

    std::vector<uint8_t> packSavedProfileData(const std::vector<uint8_t>& packed)
    {
        std::vector<uint8_t> result;
        // The zeroed stream makes zlib use its default allocators; deflateInit reads those fields.
        z_stream stream{};
        if (deflateInit(&stream, 9) != Z_OK)
        {
            ZBK_ASSERT_MESSAGE("res == Z_OK");
            return result;
        }
        std::vector<uint8_t> buffer(kZipBuffer);
        stream.next_in = const_cast<Bytef*>(packed.data());
        stream.avail_in = static_cast<uInt>(packed.size());
        int status = Z_OK;
        // All input is handed over at once with Z_FINISH. Z_OK then means the buffer filled up and
        // more output waits, so the loop empties it and calls again until Z_STREAM_END or an
        // error.
        do
        {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&stream, Z_FINISH);
            result.insert(result.end(), buffer.begin(), buffer.begin() + (buffer.size() - stream.avail_out));
        } while (status == Z_OK);
        deflateEnd(&stream);
        if (status != Z_STREAM_END)
        {
            // A partial stream would be uploaded as a profile nobody can restore.
            ZBK_ASSERT_MESSAGE("deflate_res == Z_STREAM_END");
            result.clear();
        }
        return result;
    }

    std::vector<uint8_t> unpackSavedProfileData(const std::vector<uint8_t>& compressed, size_t limit)
    {
        std::vector<uint8_t> result;
        z_stream stream{};
        // 47 is 15 + 32: the largest window, plus zlib's own detection of a zlib or gzip header.
        if (compressed.empty() || inflateInit2(&stream, 47) != Z_OK)
            return result;
        std::vector<uint8_t> buffer(kZipBuffer);
        stream.next_in = const_cast<Bytef*>(compressed.data());
        stream.avail_in = static_cast<uInt>(compressed.size());
        int status = Z_OK;
        while (status == Z_OK)
        {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = inflate(&stream, Z_NO_FLUSH);
            const size_t produced = buffer.size() - stream.avail_out;
            // The size is tested before the chunk is appended, so the result never grows past the
            // limit. At the default of 16 MiB, 128 full chunks fit and one more byte is refused.
            if ((status != Z_OK && status != Z_STREAM_END) || result.size() + produced > limit)
            {
                // The stream may have reached its end in the very pass that went over the limit;
                // without this status the check below would return the result with its last chunk
                // missing.
                status = Z_DATA_ERROR;
                break;
            }
            result.insert(result.end(), buffer.begin(), buffer.begin() + produced);
            // All input used and no room filled: the stream ends short of its end marker.
            if (status == Z_OK && stream.avail_in == 0 && produced == 0)
                status = Z_BUF_ERROR;
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END)
            result.clear();
        return result;
    }

    std::string savedProfileDigest(const std::vector<uint8_t>& bytes)
    {
        crypto::cSha1 sha;
        sha.reset();
        // Fed in pieces below 4 GiB each: the length is 32 bits wide.
        size_t at = 0;
        // The test comes last so that empty input still makes one update, of length 0. Pieces are
        // 1 GiB: 2.5 GiB goes in as 1, 1 and 0.5.
        do
        {
            const size_t piece = std::min<size_t>(bytes.size() - at, size_t(1) << 30);
            sha.update(bytes.data() + at, static_cast<uint32_t>(piece));
            at += piece;
        } while (at < bytes.size());
        sha.final();
        std::string text;
        sha.reportHashString(&text);
        // Lower case is needed because digests are compared as text. The cast to unsigned char is
        // there because tolower is undefined for negative values.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    bool isSafeProfileFileName(const std::string& name)
    {
        if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos ||
            name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
            return false;
        size_t start = 0;
        // Walks the parts between slashes: "a/../b" gives "a", then ".." from 2 to 4, and is
        // refused, while "a..b" is a single part and passes. After the last part, start becomes
        // size + 1 and ends the loop.
        while (start <= name.size())
        {
            const size_t end = std::min(name.find('/', start), name.size());
            if (name.compare(start, end - start, "..") == 0 && end - start == 2)
                return false;
            start = end + 1;
        }
        return true;
    }
}
