// The batch queue: batches by state, an open-addressed table of each state's latest batch and,
// on the shared coarse cells, the latest batch over each cell.
#include "gfx/gfxbatchqueue.h"

#include "device/device.h"

#include <algorithm>

using gfxCells::kCells;

namespace
{
    // A batch is drawn with 16-bit indices: at most 16384 quads.
    constexpr size_t kBatchQuads = 16384;
    constexpr size_t kFirstSlots = 256;
}

bool sBatchState::isAdditive() const
{
    const auto one = static_cast<uint32_t>(Engine::eBlend::kOne);
    const auto srcAlpha = static_cast<uint32_t>(Engine::eBlend::kSrcAlpha);
    return m_alphaBlend && m_dstBlend == one && (m_srcBlend == one || m_srcBlend == srcAlpha);
}

gfxBatchQueue::gfxBatchQueue()
    : m_slots(kFirstSlots, sSlot{0u, 0u}),
      m_any(static_cast<size_t>(kCells) * kCells, 0u),
      m_opaque(static_cast<size_t>(kCells) * kCells, 0u)
{
}

size_t gfxBatchQueue::hashOf(const sBatchState& state)
{
    uint64_t h = reinterpret_cast<uintptr_t>(state.m_texture) ^ (uint64_t(reinterpret_cast<uintptr_t>(state.m_deviceTexture)) << 1);
    h ^= (uint64_t(state.m_srcBlend) << 40) ^ (uint64_t(state.m_dstBlend) << 48) ^ (uint64_t(state.m_alphaBlend) << 56) ^
         (uint64_t(state.m_useFilter) << 57);
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32);
}

int64_t gfxBatchQueue::findLatest(const sBatchState& state) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(state) & mask;; i = (i + 1) & mask)
    {
        const sSlot& slot = m_slots[i];
        if (slot.m_stamp != m_slotStamp)
            return -1;
        if (m_batches[slot.m_index].m_state == state)
            return slot.m_index;
    }
}

void gfxBatchQueue::setLatest(const sBatchState& state, uint32_t index)
{
    const auto put = [this](const sBatchState& key, uint32_t value) {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask)
        {
            sSlot& slot = m_slots[i];
            if (slot.m_stamp != m_slotStamp)
            {
                slot = sSlot{m_slotStamp, value};
                ++m_slotsUsed;
                return;
            }
            if (m_batches[slot.m_index].m_state == key)
            {
                slot.m_index = value;
                return;
            }
        }
    };
    if ((m_slotsUsed + 1) * 2 > m_slots.size())
    {
        // Twice the slots, filled again from the batches in order so that each state ends on
        // its latest.
        m_slots.assign(m_slots.size() * 2, sSlot{0u, 0u});
        m_slotStamp = 1;
        m_slotsUsed = 0;
        for (uint32_t b = 0; b < index; ++b)
            put(m_batches[b].m_state, b);
    }
    put(state, index);
}

uint32_t gfxBatchQueue::latestOver(const gfxCells::sSpan& cells, bool additive) const
{
    // Additive quads pass over additive batches: only the others hold them back.
    const uint32_t* cover = additive ? m_opaque.data() : m_any.data();
    uint32_t latest = m_base;
    for (int y = cells.top; y <= cells.bottom; ++y)
    {
        const uint32_t* row = cover + y * kCells;
        for (int x = cells.left; x <= cells.right; ++x)
            latest = std::max(latest, row[x]);
    }
    return latest;
}

void gfxBatchQueue::add(const sBatchState& state, const Engine::sSpriteVertex* vertices, const sBox& box, bool aroundCorners)
{
    const gfxCells::sSpan cells = gfxCells::spanOf(box.m_minX, box.m_minY, box.m_maxX, box.m_maxY);
    const bool same = m_count > 0 && state == m_lastState;
    const bool additive = same ? m_lastAdditive : state.isAdditive();
    // Runs of quads of one state look nothing up, and one that goes on in the last batch has no
    // later batch to check.
    size_t index = m_count;
    if (same && m_lastIndex + 1 == m_count && m_batches[m_lastIndex].m_vertices.size() < kBatchQuads * 4)
    {
        index = m_lastIndex;
    }
    else if (const int64_t latest = same ? static_cast<int64_t>(m_lastIndex) : findLatest(state);
             latest >= 0 && m_batches[static_cast<size_t>(latest)].m_vertices.size() < kBatchQuads * 4 &&
             int64_t(m_base) + 1 + latest >= int64_t(latestOver(cells, additive)))
    {
        index = static_cast<size_t>(latest);
    }
    else
    {
        if (m_count == m_batches.size())
            m_batches.emplace_back();
        m_batches[m_count].m_state = state;
        setLatest(state, static_cast<uint32_t>(m_count));
        ++m_count;
    }
    if (!same)
    {
        m_lastState = state;
        m_lastAdditive = additive;
    }
    m_lastIndex = index;

    std::vector<Engine::sSpriteVertex>& target = m_batches[index].m_vertices;
    target.insert(target.end(), vertices, vertices + 4);
    // Corners going round (top-left, top-right, bottom-right, bottom-left) take the sprite order
    // that splits the quad along the same diagonal: the first two change places.
    if (aroundCorners)
        std::swap(target[target.size() - 4], target[target.size() - 3]);
    ++m_quads;

    // The batch is now the latest over its cells. A quad that is not additive joined a batch no
    // earlier than any over its cells (the last batch is the latest of all), so its value is the
    // largest there.
    const uint32_t value = m_base + 1 + static_cast<uint32_t>(index);
    for (int y = cells.top; y <= cells.bottom; ++y)
    {
        uint32_t* any = m_any.data() + y * kCells;
        uint32_t* opaque = m_opaque.data() + y * kCells;
        for (int x = cells.left; x <= cells.right; ++x)
        {
            if (additive)
            {
                any[x] = std::max(any[x], value);
            }
            else
            {
                any[x] = value;
                opaque[x] = value;
            }
        }
    }
}

void gfxBatchQueue::clear()
{
    if (m_count == 0)
        return;
    for (size_t i = 0; i < m_count; ++i)
        m_batches[i].m_vertices.clear();
    // Every value marked so far falls to or below the new base.
    const uint64_t next = uint64_t(m_base) + m_count;
    if (next + kBatchQuads * 4 >= UINT32_MAX)
    {
        std::fill(m_any.begin(), m_any.end(), 0u);
        std::fill(m_opaque.begin(), m_opaque.end(), 0u);
        m_base = 0;
    }
    else
    {
        m_base = static_cast<uint32_t>(next);
    }
    m_count = 0;
    m_quads = 0;
    if (++m_slotStamp == 0)
    {
        std::fill(m_slots.begin(), m_slots.end(), sSlot{0u, 0u});
        m_slotStamp = 1;
    }
    m_slotsUsed = 0;
}
