// The particle-file writer: an editable description of effects (shapes with their frame images,
// emitters with their layers) and its serialisation into particle files the library reads.
// Shared by the make_particles tool and the tests, which write the files they read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sEmberKey
{
    float time = 0;
    float value = 0;
};

struct sEmberKeyList
{
    std::vector<sEmberKey> keys{sEmberKey{}};
    bool smooth = false;

    static sEmberKeyList constant(float value) { return sEmberKeyList{{sEmberKey{0, value}}, false}; }
};

struct sEmberColorKey
{
    float time = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

struct sEmberGradient
{
    std::vector<sEmberColorKey> keys{sEmberColorKey{}};
    int32_t repeat = 1;
    bool random = false;
};

struct sEmberFrameDesc
{
    // A whole image file (the tool draws 32-bit TGA images).
    std::vector<uint8_t> image;
    float widthFactor = 64;
    float heightFactor = 64;
};

struct sEmberShapeDesc
{
    uint32_t id = 0;
    std::string name;
    // Frames from a bitmap atlas of that name instead of embedded images (newest version only).
    std::string atlas;
    std::vector<sEmberFrameDesc> frames;
    uint32_t loopCount = 0;
    float frameRate = 0;
    bool reverse = false;
    bool pingPong = false;
    bool randomStart = false;
};

struct sEmberMeshEntryDesc
{
    uint32_t instanceId = 0;
    int32_t weight = 1;
    float scale = 1;
    bool randomAxis = false;
};

// Layer flags.
enum : uint32_t
{
    kEmberLayerEmitOnce = 1u << 0,
    kEmberLayerImmortal = 1u << 1,
    kEmberLayerRandomSpinSign = 1u << 2,
    kEmberLayerRandomOrbitSign = 1u << 4,
    kEmberLayerSeparateHeight = 1u << 5,
};

constexpr int kEmberLayerKeyLists = 42;
constexpr int kEmberEmitterKeyLists = 20;

// Parameter names in file order.
const std::array<const char*, kEmberLayerKeyLists>& emberLayerKeyNames();
const std::array<const char*, kEmberEmitterKeyLists>& emberEmitterKeyNames();

struct sEmberEmitterDesc;

struct sEmberLayerDesc
{
    sEmberLayerDesc();

    // The key list of that name; std::invalid_argument for a name that is none.
    sEmberKeyList& key(const std::string& name);
    const sEmberKeyList& key(const std::string& name) const;

    bool hasShape = true;
    uint32_t shapeId = 0;
    std::string name;
    bool additive = true;
    int32_t rotationMode = 1;
    int32_t rotationAngle = 0;
    bool flipU = false;
    bool flipV = false;
    uint32_t flags = 0;
    sEmberGradient color;
    std::array<sEmberKeyList, kEmberLayerKeyLists> keys;
    float follow = 0;
    bool reverseDrawOrder = false;
    std::vector<sEmberEmitterDesc> subEmitters;
    int32_t orientationType = 1;
    float orientation[3] = {0, 0, 0};
    std::vector<sEmberMeshEntryDesc> meshes;
    bool alphaBlend = true;
    uint32_t emitOnceCount = 1;
    float pivotX = 0;
    float pivotY = 0;
};

struct sEmberEmitterDesc
{
    sEmberEmitterDesc();

    sEmberKeyList& key(const std::string& name);
    const sEmberKeyList& key(const std::string& name) const;

    std::array<sEmberKeyList, kEmberEmitterKeyLists> keys;
    float windX = 0;
    float windY = 0;
    std::vector<sEmberLayerDesc> layers;
    std::string name;
    float color[4] = {1, 1, 1, 1};
    bool uniform = false;
    uint32_t pointsAcross = 1;
    uint32_t pointsAlong = 1;
    bool inverted = false;
    bool bothDirections = true;
    uint32_t shape = 0;
    uint32_t flags = 0;
    uint32_t trigger = 0;
    float duration = 100;
};

struct sEmberFileDesc
{
    int32_t version = 0x28000;
    // The mesh scene's bytes as stored; the default is the empty scene (four zero counts).
    std::vector<uint8_t> meshScene = std::vector<uint8_t>(16, 0);
    std::vector<sEmberShapeDesc> shapes;
    std::vector<sEmberEmitterDesc> emitters;
    uint32_t trailer = 0;
    float view[12] = {};
};

// The file's bytes. Throws std::invalid_argument for what the version cannot hold (an atlas
// shape below the newest version).
std::vector<uint8_t> writeEmberFile(const sEmberFileDesc& file);

// A 32-bit top-down TGA image of size × size white pixels whose alpha draws the kind: "dot" a
// soft round dot, "spark" a thin bright streak, "puff" a ragged cloud. Empty for another kind.
std::vector<uint8_t> drawEmberFrame(const std::string& kind, int size);

// Effects of a description text (see tools/make_particles.txt), each with the file name it is
// written to. Throws std::runtime_error naming the line of the first mistake.
struct sEmberEffect
{
    std::string fileName;
    sEmberFileDesc file;
};
std::vector<sEmberEffect> parseEmberDescription(const std::string& text);
