// Writing bitmaps files: name records sorted by name hash, the frame records they point to in
// the order given, then the atlas size and pixels, all little-endian.
#include "emberbitmapswriter.h"

#include "gfx/gfxparticlefiles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
    // Bytes are copied in the machine's own order, so the little-endian layout relies on a
    // little-endian host.
    void put(std::vector<uint8_t>& out, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }

    void putU32(std::vector<uint8_t>& out, uint32_t value) { put(out, &value, 4); }
}

std::vector<uint8_t> writeEmberBitmapsFile(const sEmberAtlasDesc& atlas)
{
    // Widening to size_t before multiplying keeps a large width times height from wrapping at 32
    // bits where size_t is wider.
    if (atlas.pixels.size() != size_t(atlas.width) * atlas.height)
        throw std::invalid_argument("the atlas pixels do not match its size");
    struct sRecord
    {
        uint32_t hash, first, count;
    };
    std::vector<sRecord> records;
    uint32_t first = 0;
    for (const sEmberAtlasBitmap& bitmap : atlas.bitmaps)
    {
        const auto count = static_cast<uint32_t>(bitmap.frames.size());
        records.push_back(sRecord{hashBitmapName(bitmap.name.c_str()), first, count});
        // A running frame index: bitmaps with 2, 3 and 1 frames get first 0, 2 and 5, and the 6
        // left after the loop is the total written before the frames.
        first += count;
    }
    // Only the records are sorted. The frames below are written in the order given, which is what
    // the first indices were counted in, so sorting atlas.bitmaps as well would break them.
    // Bitmaps with equal hashes keep their given order.
    std::stable_sort(records.begin(), records.end(), [](const sRecord& a, const sRecord& b) { return a.hash < b.hash; });

    std::vector<uint8_t> out;
    putU32(out, static_cast<uint32_t>(records.size()));
    for (const sRecord& r : records)
    {
        putU32(out, r.hash);
        putU32(out, r.first);
        putU32(out, r.count);
    }
    putU32(out, first);
    for (const sEmberAtlasBitmap& bitmap : atlas.bitmaps)
        for (const sEmberAtlasFrame& f : bitmap.frames)
            for (float value : {f.uFrom, f.vFrom, f.uTo, f.vTo})
                put(out, &value, 4);
    putU32(out, atlas.width);
    putU32(out, atlas.height);
    for (uint32_t pixel : atlas.pixels)
        putU32(out, pixel);
    return out;
}
