// Writes the seed corpus of the particle-file fuzz target with the particle-file writer: a small
// effect in every version, with a mesh scene, an atlas shape, sub-emitters and animated frames.
// Run by hand: make_ember_file_seeds <source>/tests/fuzz/corpus/ember_file
#include "emberfixtures.h"
#include "emberwriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
    // Returns false when the folder can't be written: a failed open leaves the stream in a failed
    // state, and the flush brings out buffered write errors before the state is read. An existing
    // seed of the same name is replaced.
    bool save(const std::filesystem::path& folder, const std::string& name, const sEmberFileDesc& file)
    {
        const std::vector<uint8_t> bytes = writeEmberFile(file);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out.flush());
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_ember_file_seeds CORPUS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool ok = true;
    // The version goes into the name, so 0x24000 gives small_0x24000.ember and no seed overwrites
    // another.
    for (int32_t version : {0x24000, 0x25000, 0x26000, 0x27000, 0x28000})
    {
        sEmberFileDesc file = embertest::smallEffect();
        file.version = version;
        char name[32];
        std::snprintf(name, sizeof(name), "small_0x%X.ember", static_cast<unsigned>(version));
        // Unlike &&, &= still calls save after an earlier failure, so one bad file does not stop
        // the rest.
        ok &= save(folder, name, file);
    }

    sEmberFileDesc rich = embertest::smallEffect();
    rich.meshScene = embertest::sMeshScene().bytes();
    // Needs the fixture to have a shape with at least one frame; the second frame is a copy of the
    // first.
    rich.shapes[0].frames.push_back(rich.shapes[0].frames[0]);
    rich.shapes[0].frameRate = 10;
    rich.shapes[0].pingPong = true;
    sEmberShapeDesc atlas;
    atlas.id = 8;
    atlas.name = "ring";
    atlas.atlas = "atlas.bin";
    rich.shapes.push_back(atlas);
    // This reference stays valid only while nothing is added to rich.emitters or to this emitter's
    // layers.
    sEmberLayerDesc& layer = rich.emitters[0].layers[0];
    layer.meshes = {{4, 2, 1, true}, {4, 1, 0.5f, false}};
    layer.color.keys = {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}};
    layer.color.repeat = 2;
    sEmberEmitterDesc sub;
    sub.name = "trail";
    sub.trigger = 1;
    sub.layers.emplace_back();
    // Matches the id of the atlas shape added above; change both together.
    sub.layers[0].shapeId = 8;
    // Stores a copy, so sub must be complete by here.
    layer.subEmitters.push_back(sub);
    ok &= save(folder, "rich.ember", rich);

    sEmberFileDesc empty;
    ok &= save(folder, "empty.ember", empty);
    if (!ok)
    {
        std::cerr << "make_ember_file_seeds: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
