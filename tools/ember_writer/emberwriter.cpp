// Serialising an effect description into a particle file through the library's archive.
#include "emberwriter.h"

#include "ember/emberarchive.h"
#include "ember/emberfile.h"
#include "ember/emberstring.h"

#include <algorithm>
#include <stdexcept>

namespace
{
    using EmberParticles::Engine::CArchive;

    // A name's position is its index into sEmberLayerDesc::keys, and cWriter::layer writes the
    // lists by that index in three runs: 0 to 29, 30 to 38 and 39 to 41. Moving a name therefore
    // moves its list in the file. A name ending in "OverLife" also starts at 1 instead of 0.
    const char* const kLayerNames[kEmberLayerKeyLists] = {
        "Life", "Size", "Spin", "Velocity", "Number", "Visibility", "MotionRand", "LifeVar", "SizeVar", "NumberVar",
        "MotionRandVar", "VelocityVar", "SizeOverLife", "MotionRandOverLife", "VelocityOverLife", "SpinOverLife",
        // Since 0x26000.
        "Height", "HeightVar", "HeightOverLife",
        "Weight", "WeightOverLife", "WeightVar", "WindFactor", "WindFactorVar", "WindFactorOverLife",
        "VisibilityOverLife",
        // Since 0x27000.
        "VisibilityVar",
        // After the follow value and the draw-order flag.
        "Reserved", "ReservedVar", "ReservedOverLife",
        // After the sub-emitters and the orientation.
        "ElevationMin", "ElevationMax", "Orbit", "Attraction", "ReservedVarA", "ReservedVarB", "OrbitOverLife",
        "AttractionOverLife", "SpinVar",
        // After the mesh list, the alpha-blend flag and the emit-once count.
        "MeshSpin", "MeshSpinVar", "MeshSpinOverLife"};

    // Indexed like the layer table: cWriter::emitter writes 0 to 15 before the wind, 16 by name
    // after it and 17 to 19 near the end. The "Scale" ending selects a default of 1.
    const char* const kEmitterNames[kEmberEmitterKeyLists] = {
        "LifeScale", "SizeScale", "NumberScale", "SpinScale", "VelocityScale", "VisibilityScale", "MotionRandScale",
        "Direction", "Spread", "WeightScale", "Zoom", "ShapeAngle", "ShapeWidth",
        // Since 0x25000.
        "ShapeHeight", "ColorBlend", "WindScale",
        // After the wind.
        "ReservedScale",
        // After layers, name, colour, emission and flags.
        "OrbitScale", "AttractionScale", "MeshSpinScale"};

    // N comes from the array passed, so one search serves both tables. The match is exact and
    // case-sensitive, and a result is always a valid index because a miss throws.
    template <size_t N>
    int indexOf(const char* const (&names)[N], const std::string& name)
    {
        for (size_t i = 0; i < N; ++i)
            if (name == names[i])
                return static_cast<int>(i);
        throw std::invalid_argument("no parameter named '" + name + "'");
    }

    // The length test comes first so that the subtraction cannot wrap: "Spin" (4) against
    // "OverLife" (8) is false at once, while "SizeOverLife" compares from position 12 - 8 = 4.
    bool endsWith(const std::string& text, const char* suffix)
    {
        const std::string end(suffix);
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Appends each structure field by field, so the order of the calls is the file layout. The
    // archive is held by reference and must outlive the writer; the version decides which fields
    // are written and where.
    class cWriter
    {
    public:
        cWriter(CArchive& archive, int32_t version) : m_archive(archive), m_version(version) {}

        void u32(uint32_t value) { m_archive.Write(&value, 4); }
        void i32(int32_t value) { m_archive.Write(&value, 4); }
        void f32(float value) { m_archive.Write(&value, 4); }
        // Takes four bytes where b8 takes one; swapping the two would shift everything after the
        // flag.
        void b32(bool value) { u32(value ? 1 : 0); }
        void b8(bool value) { m_archive.WriteByte(value ? 1 : 0); }
        void str(const std::string& text)
        {
            m_archive.WriteString(EmberParticles::CString(text.c_str(), static_cast<int>(text.size())));
        }
        // Writes no length of its own. A frame's image gets its size from shape() just before,
        // while the mesh scene goes out bare.
        void bytes(const std::vector<uint8_t>& data)
        {
            m_archive.Write(data.data(), static_cast<int32_t>(data.size()));
        }

        // Count, keys, then the smooth flag: a list with one key takes 4 + 28 + 4 = 36 bytes.
        void keys(const sEmberKeyList& list)
        {
            u32(static_cast<uint32_t>(list.keys.size()));
            for (const sEmberKey& key : list.keys)
            {
                f32(key.time);
                f32(key.value);
                // sEmberKey holds only time and value; five zero words fill the rest of each
                // 28-byte key record.
                for (int i = 0; i < 5; ++i)
                    u32(0);
            }
            b32(list.smooth);
        }

        void gradient(const sEmberGradient& gradient)
        {
            u32(static_cast<uint32_t>(gradient.keys.size()));
            // Five floats a key, 20 bytes, with the time ahead of the colour.
            for (const sEmberColorKey& key : gradient.keys)
                for (float value : {key.time, key.r, key.g, key.b, key.a})
                    f32(value);
            i32(gradient.repeat);
            b32(gradient.random);
        }

        void shape(const sEmberShapeDesc& shape)
        {
            // A non-empty atlas name alone makes this an atlas shape; its frames list is then
            // ignored.
            const bool atlas = !shape.atlas.empty();
            if (atlas && m_version < 0x28000)
                throw std::invalid_argument("atlas shape '" + shape.name + "' needs version 0x28000");
            // Older versions put the frame count before the name. From 0x28000 it follows the id
            // and a word telling embedded frames (0) from an atlas (1), and an atlas shape has no
            // count at all.
            if (m_version < 0x28000)
                u32(static_cast<uint32_t>(shape.frames.size()));
            str(shape.name);
            u32(shape.id);
            if (m_version >= 0x28000)
            {
                u32(atlas ? 1 : 0);
                if (atlas)
                    str(shape.atlas);
                else
                    u32(static_cast<uint32_t>(shape.frames.size()));
            }
            if (!atlas)
                for (const sEmberFrameDesc& frame : shape.frames)
                {
                    u32(static_cast<uint32_t>(frame.image.size()));
                    bytes(frame.image);
                    f32(frame.widthFactor);
                    f32(frame.heightFactor);
                }
            u32(shape.loopCount);
            f32(shape.frameRate);
            b8(shape.reverse);
            b8(shape.pingPong);
            // Below 0x25000 the flag is left out without an error, unlike an atlas, which throws.
            if (m_version >= 0x25000)
                b8(shape.randomStart);
        }

        void layer(const sEmberLayerDesc& layer)
        {
            b32(layer.hasShape);
            if (layer.hasShape)
                u32(layer.shapeId);
            str(layer.name);
            b32(layer.additive);
            i32(layer.rotationMode);
            i32(layer.rotationAngle);
            b32(layer.flipU);
            b32(layer.flipV);
            u32(layer.flags);
            gradient(layer.color);
            // The first run stops before ElevationMin, index 30, because the sub-emitters and the
            // orientation come in between.
            for (int i = 0; i < 30; ++i)
            {
                const std::string name = kLayerNames[i];
                // A skipped list leaves no placeholder, so the next one moves up. Only these four
                // names depend on the version.
                if ((m_version < 0x26000 && (name == "Height" || name == "HeightVar" || name == "HeightOverLife")) ||
                    (m_version < 0x27000 && name == "VisibilityVar"))
                    continue;
                keys(layer.keys[static_cast<size_t>(i)]);
                // Follow and draw order are written exactly once, just before Reserved. From
                // 0x27000 they come after VisibilityVar; below that VisibilityVar has been skipped
                // above, so VisibilityOverLife, the list before it, triggers them.
                if (name == "VisibilityVar" || (m_version < 0x27000 && name == "VisibilityOverLife"))
                {
                    f32(layer.follow);
                    b32(layer.reverseDrawOrder);
                }
            }
            // Sub-emitters are complete emitters with layers of their own, so layer() and
            // emitter() call each other. The description holds them by value, so the nesting ends
            // at a layer with no sub-emitters.
            u32(static_cast<uint32_t>(layer.subEmitters.size()));
            for (const sEmberEmitterDesc& sub : layer.subEmitters)
                emitter(sub);
            i32(layer.orientationType);
            for (float angle : layer.orientation)
                f32(angle);
            for (int i = 30; i < 39; ++i)
                keys(layer.keys[static_cast<size_t>(i)]);
            u32(static_cast<uint32_t>(layer.meshes.size()));
            for (const sEmberMeshEntryDesc& entry : layer.meshes)
            {
                u32(entry.instanceId);
                i32(entry.weight);
                f32(entry.scale);
                b32(entry.randomAxis);
            }
            b32(layer.alphaBlend);
            u32(layer.emitOnceCount);
            // The last run, MeshSpin to MeshSpinOverLife, has to wait for the mesh list and the
            // emit-once count.
            for (int i = 39; i < 42; ++i)
                keys(layer.keys[static_cast<size_t>(i)]);
            f32(layer.pivotX);
            f32(layer.pivotY);
        }

        // Serves top-level emitters and sub-emitters alike; both have the same layout.
        void emitter(const sEmberEmitterDesc& emitter)
        {
            for (int i = 0; i < 16; ++i)
            {
                // ShapeHeight is index 13; looking it up by name keeps the test right if the table
                // changes. It is the only list here that depends on the version.
                if (m_version < 0x25000 && i == indexOf(kEmitterNames, "ShapeHeight"))
                    continue;
                keys(emitter.keys[static_cast<size_t>(i)]);
            }
            f32(emitter.windX);
            f32(emitter.windY);
            // Index 16, which both loops leave out because it belongs between the wind and the
            // layers.
            keys(emitter.key("ReservedScale"));
            i32(static_cast<int32_t>(emitter.layers.size()));
            for (const sEmberLayerDesc& each : emitter.layers)
                layer(each);
            str(emitter.name);
            for (float value : emitter.color)
                f32(value);
            b32(emitter.uniform);
            u32(emitter.pointsAcross);
            // Older versions get only the pointsAcross count.
            if (m_version >= 0x25000)
                u32(emitter.pointsAlong);
            b32(emitter.inverted);
            b32(emitter.bothDirections);
            u32(emitter.shape);
            u32(emitter.flags);
            for (int i = 17; i < 20; ++i)
                keys(emitter.keys[static_cast<size_t>(i)]);
            u32(emitter.trigger);
            f32(emitter.duration);
        }

    private:
        CArchive& m_archive;
        int32_t m_version;
    };
}

// Copies the table into a std::array once, on the first call, so callers get its size with the
// type. The reference stays valid until the program ends.
const std::array<const char*, kEmberLayerKeyLists>& emberLayerKeyNames()
{
    static const std::array<const char*, kEmberLayerKeyLists> names = [] {
        std::array<const char*, kEmberLayerKeyLists> list{};
        std::copy(std::begin(kLayerNames), std::end(kLayerNames), list.begin());
        return list;
    }();
    return names;
}

const std::array<const char*, kEmberEmitterKeyLists>& emberEmitterKeyNames()
{
    static const std::array<const char*, kEmberEmitterKeyLists> names = [] {
        std::array<const char*, kEmberEmitterKeyLists> list{};
        std::copy(std::begin(kEmitterNames), std::end(kEmitterNames), list.begin());
        return list;
    }();
    return names;
}

// The working default: scales and zoom 1, a full circle of spread; over-life lists 1, the
// particles fading out over their life.
sEmberLayerDesc::sEmberLayerDesc()
{
    // Every list is set here first, and the lines below then replace single ones, so they must
    // stay after the loop.
    for (int i = 0; i < kEmberLayerKeyLists; ++i)
        keys[static_cast<size_t>(i)] = sEmberKeyList::constant(endsWith(kLayerNames[i], "OverLife") ? 1.0f : 0.0f);
    key("Life") = sEmberKeyList::constant(50);
    key("Number") = sEmberKeyList::constant(40);
    key("Size") = sEmberKeyList::constant(0.25f);
    key("Height") = sEmberKeyList::constant(0.25f);
    key("Velocity") = sEmberKeyList::constant(60);
    key("Visibility") = sEmberKeyList::constant(1);
    key("VisibilityOverLife") = sEmberKeyList{{sEmberKey{0, 1}, sEmberKey{1, 0}}, false};
}

// The reference points into this object's own array, so assigning to it replaces the whole list,
// as the constructor does.
sEmberKeyList& sEmberLayerDesc::key(const std::string& name) { return keys[static_cast<size_t>(indexOf(kLayerNames, name))]; }

const sEmberKeyList& sEmberLayerDesc::key(const std::string& name) const
{
    return keys[static_cast<size_t>(indexOf(kLayerNames, name))];
}

sEmberEmitterDesc::sEmberEmitterDesc()
{
    // The ending decides: "WindScale" starts at 1, "Direction" at 0. Zoom lacks the ending and
    // gets its 1 separately.
    for (int i = 0; i < kEmberEmitterKeyLists; ++i)
        keys[static_cast<size_t>(i)] = sEmberKeyList::constant(endsWith(kEmitterNames[i], "Scale") ? 1.0f : 0.0f);
    key("Zoom") = sEmberKeyList::constant(1);
    key("Spread") = sEmberKeyList::constant(6.283f);
}

sEmberKeyList& sEmberEmitterDesc::key(const std::string& name)
{
    return keys[static_cast<size_t>(indexOf(kEmitterNames, name))];
}

const sEmberKeyList& sEmberEmitterDesc::key(const std::string& name) const
{
    return keys[static_cast<size_t>(indexOf(kEmitterNames, name))];
}

// An exception from the writer leaves through here, so a caller never gets a partly written file.
std::vector<uint8_t> writeEmberFile(const sEmberFileDesc& file)
{
    EmberParticles::Engine::CMemoryFile memory;
    CArchive archive(&memory);
    cWriter out(archive, file.version);
    out.u32(0x52424D45);
    out.i32(file.version);
    // No size goes before these bytes, so meshScene must be a complete scene, or the shape count
    // after it would be read from the wrong place.
    out.bytes(file.meshScene);
    out.u32(static_cast<uint32_t>(file.shapes.size()));
    for (const sEmberShapeDesc& shape : file.shapes)
        out.shape(shape);
    out.u32(static_cast<uint32_t>(file.emitters.size()));
    for (const sEmberEmitterDesc& emitter : file.emitters)
        out.emitter(emitter);
    out.u32(file.trailer);
    for (float value : file.view)
        out.f32(value);
    // GetData points into the memory file, which ends with this function, so the bytes are copied
    // out.
    const uint8_t* data = memory.GetData();
    return std::vector<uint8_t>(data, data + memory.GetSize());
}
