// The renderer's quads waiting to be drawn, in batches of one state each: a quad joins the
// latest batch of its state unless a batch queued after that one overlaps it (then the quad opens
// a batch of its own at the end), so what overlaps keeps its order and the rest is drawn with as
// few calls as the states allow.
#pragma once

#include "gfx/gfxcells.h"
#include "graphics/spritevertex.h"

#include <cstdint>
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
    // A quad's box in game units.
    struct sBox
    {
        float m_minX, m_minY, m_maxX, m_maxY;
    };

    gfxBatchQueue();

    // Adds one quad lying in the box: four vertices in the sprite corner order (top-left,
    // top-right, bottom-left, bottom-right), or, with aroundCorners, going round it (top-left,
    // top-right, bottom-right, bottom-left).
    void add(const sBatchState& state, const Engine::sSpriteVertex* vertices, const sBox& box, bool aroundCorners = false);
    // The quads queued in every batch.
    uint32_t getQuads() const { return m_quads; }
    // The batches in their drawing order.
    size_t getCount() const { return m_count; }
    const sBatch& getBatch(size_t index) const { return m_batches[index]; }
    // Empties every batch (their storage is kept for the next ones).
    void clear();

private:
    // The latest batch (stored value) over the cells that holds back a quad, additive or not.
    uint32_t latestOver(const gfxCells::sSpan& cells, bool additive) const;
    // The latest batch of the state, or -1; the table keeps the latest batch of each state.
    int64_t findLatest(const sBatchState& state) const;
    void setLatest(const sBatchState& state, uint32_t index);
    static size_t hashOf(const sBatchState& state);

    std::vector<sBatch> m_batches; // the first m_count are in use
    size_t m_count = 0;
    uint32_t m_quads = 0;
    // Open addressing over the batches: a slot whose stamp is not m_slotStamp is free.
    struct sSlot
    {
        uint32_t m_stamp;
        uint32_t m_index;
    };
    std::vector<sSlot> m_slots;
    uint32_t m_slotStamp = 1;
    size_t m_slotsUsed = 0;
    // The state of the quad added last, whether it adds, and its batch: runs of one state look
    // nothing up.
    sBatchState m_lastState;
    bool m_lastAdditive = false;
    size_t m_lastIndex = 0;
    // Per cell, the latest batch with a quad over it (of any kind; not additive), stored as
    // m_base + 1 + index so that a value up to m_base is an empty cell.
    std::vector<uint32_t> m_any;
    std::vector<uint32_t> m_opaque;
    uint32_t m_base = 0;
};
