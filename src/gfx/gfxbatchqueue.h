// The renderer's quads waiting to be drawn, in batches of one state each: a quad joins the
// latest batch of its state unless a batch queued after that one overlaps it (then the quad opens
// a batch of its own at the end), so what overlaps keeps its order and the rest is drawn with as
// few calls as the states allow.
#pragma once

#include "graphics/spritevertex.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class cTexture;
    class iTexture;
}

// What a batch is drawn with: a sprite's texture (its device texture is taken when drawn) or a
// device texture, alpha blending, the blend pair and the filter flag.
struct sBatchState
{
    Engine::cTexture* m_texture = nullptr;
    Engine::iTexture* m_deviceTexture = nullptr;
    uint32_t m_srcBlend = 0;
    uint32_t m_dstBlend = 0;
    bool m_alphaBlend = true;
    bool m_useFilter = false;

    bool operator==(const sBatchState& other) const = default;
    // Blending that adds to the picture: such quads may be drawn in any order among themselves.
    bool isAdditive() const;
};

class gfxBatchQueue
{
public:
    struct sBatch
    {
        sBatchState m_state;
        std::vector<Engine::sSpriteVertex> m_vertices; // four a quad, in the sprite corner order
    };

    gfxBatchQueue();

    // Adds one quad (four vertices) lying in the box (game units).
    void add(const sBatchState& state, const Engine::sSpriteVertex* vertices, float minX, float minY, float maxX, float maxY);
    // The quads queued in every batch.
    uint32_t getQuads() const { return m_quads; }
    // The batches in their drawing order.
    size_t getCount() const { return m_count; }
    const sBatch& getBatch(size_t index) const { return m_batches[index]; }
    // Empties every batch (their storage is kept for the next ones).
    void clear();

private:
    struct sStateHash
    {
        size_t operator()(const sBatchState& state) const;
    };
    struct sSpan
    {
        int left, top, right, bottom;
    };
    static sSpan span(float minX, float minY, float maxX, float maxY);
    // Per cell, the latest batch with a quad over it (of any kind, and not additive), stored as
    // m_base + 1 + index so that a value up to m_base is an empty cell.
    struct sCell
    {
        uint32_t m_any;
        uint32_t m_opaque;
    };
    // The latest batch over a cell under the span (of any kind, or not additive), or -1.
    int64_t latestUnder(const sSpan& s, bool opaqueOnly) const;
    // Marks the batch over the cells under the span.
    void mark(const sSpan& s, size_t index, bool additive);

    std::vector<sBatch> m_batches; // the first m_count are in use
    size_t m_count = 0;
    uint32_t m_quads = 0;
    std::unordered_map<sBatchState, size_t, sStateHash> m_latest; // the latest batch of each state
    sBatchState m_lastState; // the state of the quad added last and its batch
    size_t m_lastIndex = 0;
    std::vector<sCell> m_cover;
    uint32_t m_base = 0;
};
