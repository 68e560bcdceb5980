// Particle files through the engine's file manager, and bitmaps files: their reading (checked
// against the file's size), name lookup by hash, and the loader that shares them by name.
#include "gfx/gfxparticlefiles.h"

#include "debug.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/memoryfile.h"
#include "file/wholefile.h"

#include "ember/embergraphics.h"
#include "mathutil.h"

#include <cstring>

namespace EmberParticles
{
    namespace
    {
        constexpr uint32_t kGenericRead = 0x80000000u;
    }

    // open deletes m_file before anything else, so that member must already be null when this body
    // runs.
    cEmberFile::cEmberFile(const char* name) { open(name); }

    cEmberFile::~cEmberFile() { delete m_file; }

    // Closes the file held before and resets the position first, so a failed open leaves the
    // object empty and not on its old file. A null name just closes.
    bool cEmberFile::open(const char* name)
    {
        delete m_file;
        m_file = nullptr;
        m_position = 0;
        if (name)
            if (::Engine::iFileManager* files = ::Engine::iFileManager::getInstance())
                m_file = files->openFile(name, kGenericRead);
        return m_file != nullptr;
    }

    int32_t cEmberFile::read(void* buffer, int32_t count)
    {
        if (!m_file || count <= 0)
            return 0;
        const auto got = static_cast<int32_t>(m_file->read(buffer, static_cast<uint32_t>(count)));
        // Advances by what was really read, which can be less than count at the end of the file.
        m_position += got;
        return got;
    }

    int32_t cEmberFile::write(const void* buffer, int32_t count)
    {
        if (!m_file || count <= 0)
            return 0;
        const auto put = static_cast<int32_t>(m_file->write(buffer, static_cast<uint32_t>(count)));
        m_position += put;
        return put;
    }

    // Returns the engine file's own answer, which may be 0 after a successful move; the place
    // itself is kept in m_position.
    int32_t cEmberFile::seek(int32_t offset, int32_t origin)
    {
        if (!m_file)
            return -1;
        // Any unknown origin counts as the start of the file.
        if (origin != ::Engine::kSeekCur && origin != ::Engine::kSeekEnd)
            origin = ::Engine::kSeekSet;
        // Kinds of engine file answer differently (the new position, or 0 for success), so the
        // position is worked out here and the answer taken only when it is a position.
        const int64_t size = m_file->getSize();
        // From position 40 in a file of 100 bytes, kSeekCur with -10 gives 30, and kSeekEnd with
        // -10 gives 90.
        int64_t target = origin == ::Engine::kSeekSet ? offset
                         : origin == ::Engine::kSeekCur ? int64_t(m_position) + offset
                                                       : size + offset;
        const int32_t result = m_file->seek(offset, origin);
        if (result > 0)
            target = result;
        // Held between 0 and the size: seeking 20 past the end of 100 bytes records 100.
        m_position = static_cast<int32_t>(target < 0 ? 0 : target > size ? size : target);
        return result;
    }
}

// Bob Jenkins's one-at-a-time hash with the shift-and-add steps written as products: 1025 is 1 +
// 2^10, 9 is 1 + 2^3 and 32769 is 1 + 2^15. The name records of the files store its results, so
// any change here makes their names unfindable. Upper and lower case hash differently.
uint32_t hashBitmapName(const char* name)
{
    uint32_t h = 0;
    if (!name)
        return 0;
    for (const char* c = name; *c; ++c)
    {
        // The byte is sign-extended on purpose of the cast chain, whatever the platform's char is:
        // 0xE9 adds 0xFFFFFFE9 and not 0xE9.
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        h *= 1025;
        h ^= h >> 6;
    }
    h *= 9;
    h ^= h >> 11;
    h *= 32769;
    return h;
}

// ---- EmberBitmapsFile ----

EmberBitmapsFile::EmberBitmapsFile(const char* name, EmberParticles::EmberGraphics::IDevice* device)
    : m_name(name ? name : ""), m_device(device)
{
}

EmberBitmapsFile::~EmberBitmapsFile() = default;

// Leaves the object valid but without names, so find answers null and getFrameCount 0. readFrom
// relies on this both before reading and after damage.
void EmberBitmapsFile::clear()
{
    m_width = m_height = 0;
    m_nameIndex.clear();
    m_frames.clear();
    m_texture.reset();
}

// The layout is a name count, 12-byte name records, a frame count, 16-byte frame records, the
// atlas width and height, then its pixels at 4 bytes each. Every count is checked against the
// bytes left before it is used. A failed texture does not fail the reading.
bool EmberBitmapsFile::readFrom(const uint8_t* bytes, size_t size)
{
    clear();
    size_t at = 0;
    auto u32 = [&](uint32_t& value) {
        // Each step moves at only after checking that the bytes are there, so at never passes size
        // and this subtraction cannot wrap.
        if (size - at < 4)
            return false;
        std::memcpy(&value, bytes + at, 4);
        at += 4;
        return true;
    };
    auto fail = [&](const char* what) {
        ::Engine::debugLog("[EE] Bitmaps file '%s' is damaged: %s", m_name.c_str(), what);
        clear();
        return false;
    };

    uint32_t names = 0;
    // In 32 bits a count of 357913942 times 12 would wrap to 8 and pass, hence the 64-bit product.
    // Testing before the resize also keeps a damaged count from asking for a huge allocation.
    if (!u32(names) || uint64_t(names) * 12 > size - at)
        return fail("name records past the end");
    m_nameIndex.resize(names);
    if (names)
        std::memcpy(m_nameIndex.data(), bytes + at, size_t(names) * 12);
    at += size_t(names) * 12;

    uint32_t frames = 0;
    if (!u32(frames) || uint64_t(frames) * 16 > size - at)
        return fail("frame records past the end");
    m_frames.resize(frames);
    if (frames)
        std::memcpy(m_frames.data(), bytes + at, size_t(frames) * 16);
    at += size_t(frames) * 16;
    // getBitmap indexes m_frames without a further check because of this test. With 10 frames, a
    // record starting at 8 with 3 frames reaches 11 and is refused.
    for (const sNameRecord& record : m_nameIndex)
        if (uint64_t(record.firstFrame) + record.frameCount > frames)
            return fail("a name's frames past the frame records");
    // Frames are corners within the atlas (0 to 1); anything else (infinities and NaN too) would
    // give no pixel size.
    for (const sFrameRecord& frame : m_frames)
        for (float edge : {frame.uFrom, frame.vFrom, frame.uTo, frame.vTo})
            if (!(edge >= 0.0f && edge <= 1.0f))
                return fail("a frame outside the atlas");

    uint32_t width = 0, height = 0;
    if (!u32(width) || !u32(height))
        return fail("no atlas size");
    // The sign tests must come first: with both sides below 2^31, width * height * 4 still fits in
    // 64 bits.
    if (int32_t(width) <= 0 || int32_t(height) <= 0 || uint64_t(width) * height * 4 > size - at)
        return fail("atlas pixels past the end");
    m_width = width;
    m_height = height;

    // The bitmap record holds a writable pointer; texture creation only reads through it.
    EmberParticles::EmberGraphics::ITexture* texture = nullptr;
    EmberParticles::EmberGraphics::CBitmap bitmap(const_cast<uint8_t*>(bytes + at), int32_t(width), int32_t(height), 0);
    // Without a texture the names and frames stay usable: getBitmap then fills in the sizes and
    // corners but returns null.
    if (m_device && m_device->createTexture(&texture, &bitmap, 0) >= 0)
        m_texture.reset(texture);
    else
        ::Engine::debugLog("[EE] Bitmaps file '%s': no texture for its %ux%u atlas", m_name.c_str(), width, height);
    return true;
}

// A file that cannot be read whole also clears what an earlier reading left.
bool EmberBitmapsFile::readFrom(::Engine::iFile& file)
{
    std::vector<uint8_t> bytes;
    if (!::Engine::readWholeFile(file, bytes))
    {
        ::Engine::debugLog("[EE] Bitmaps file '%s' could not be read whole", m_name.c_str());
        clear();
        return false;
    }
    return readFrom(bytes.data(), bytes.size());
}

// A binary search, which depends on the records being stored in ascending order of hash. Only
// hashes are compared, so two names with the same hash would find the same record.
const EmberBitmapsFile::sNameRecord* EmberBitmapsFile::find(const char* name) const
{
    if (m_nameIndex.empty())
        return nullptr;
    const uint32_t hash = hashBitmapName(name);
    size_t low = 0, high = m_nameIndex.size();
    // The candidates are those from low up to but not including high, so the loop ends when the
    // range is empty.
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const uint32_t at = m_nameIndex[middle].hash;
        if (at == hash)
            return &m_nameIndex[middle];
        if (at < hash)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

int32_t EmberBitmapsFile::getFrameCount(const char* name)
{
    const sNameRecord* record = find(name);
    return record ? static_cast<int32_t>(record->frameCount) : 0;
}

EmberParticles::EmberGraphics::ITexture* EmberBitmapsFile::getBitmap(const char* name, int32_t frame, int32_t* width,
                                                                     int32_t* height, float* uFrom, float* vFrom,
                                                                     float* uTo, float* vTo)
{
    const sNameRecord* record = find(name);
    // The negative test comes before the cast to unsigned. On this return none of the outputs are
    // written.
    if (!record || frame < 0 || uint32_t(frame) >= record->frameCount)
        return nullptr;
    // Corners are fractions of the atlas: u from 0.25 to 0.5 in an atlas 256 wide gives a width of
    // 64. Fractions of a pixel are cut off.
    const sFrameRecord& f = m_frames[record->firstFrame + uint32_t(frame)];
    *uFrom = f.uFrom;
    *vFrom = f.vFrom;
    *uTo = f.uTo;
    *vTo = f.vTo;
    *width = Engine::truncateToInt((f.uTo - f.uFrom) * static_cast<float>(m_width));
    *height = Engine::truncateToInt((f.vTo - f.vFrom) * static_cast<float>(m_height));
    // The texture stays owned by this file, so it is valid only until the file is cleared or
    // deleted.
    return m_texture.get();
}

// ---- EmberBitmapsFileLoader ----

EmberParticles::IEmberBitmapsFile* EmberBitmapsFileLoader::load(const char* fileName, const char*)
{
    const uint32_t hash = hashBitmapName(fileName);
    // A reference to the map's slot, which is created null for a new name, so the assignment below
    // stores the file in the map as well.
    EmberBitmapsFile*& file = m_files[hash];
    if (!file)
    {
        // Stored before opening, and kept even when the file is missing or damaged. Callers then
        // get a file without names, and later loads share it without trying the disk again until
        // it is released.
        file = new EmberBitmapsFile(fileName, m_device);
        ::Engine::iFileManager* files = ::Engine::iFileManager::getInstance();
        ::Engine::iFile* opened = files && fileName ? files->openFile(fileName, 0x80000000u) : nullptr;
        if (opened)
        {
            file->readFrom(*opened);
            delete opened;
        }
        else
        {
            ::Engine::debugLog("[EE] Bitmaps file '%s' cannot be opened", fileName ? fileName : "");
        }
    }
    // Each load counts one use and needs one release.
    ++file->m_useCount;
    return file;
}

void EmberBitmapsFileLoader::release(EmberParticles::IEmberBitmapsFile* released)
{
    auto* file = dynamic_cast<EmberBitmapsFile*>(released);
    // A null pointer or a file of another class is ignored; otherwise one use is given back, and
    // only the last one goes on to delete.
    if (!file || --file->m_useCount > 0)
        return;
    // The entry is removed before the delete, while the name can still be read, so the map never
    // keeps a dangling pointer. The comparison spares an entry that holds another file under the
    // same hash.
    const auto entry = m_files.find(hashBitmapName(file->getName()));
    if (entry != m_files.end() && entry->second == file)
        m_files.erase(entry);
    delete file;
}
