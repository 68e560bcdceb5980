// The batch queue: batches by state and, on the shared coarse cells, the latest batch over each.
#include "gfx/gfxbatchqueue.h"

#include "gfx/gfxcells.h"
#include "graphics/device.h"

#include <algorithm>
#include <functional>

using gfxCells::cellOf;
using gfxCells::kCells;

namespace
{
    // A batch is drawn with 16-bit indices: at most 16384 quads.
    constexpr size_t kBatchQuads = 16384;
}

bool sBatchState::isAdditive() const
{
    const auto one = static_cast<uint32_t>(Engine::eBlend::kOne);
    const auto srcAlpha = static_cast<uint32_t>(Engine::eBlend::kSrcAlpha);
    return m_alphaBlend && m_dstBlend == one && (m_srcBlend == one || m_srcBlend == srcAlpha);
}

size_t gfxBatchQueue::sStateHash::operator()(const sBatchState& state) const
{
    size_t h = std::hash<const void*>()(state.m_texture) ^ (std::hash<const void*>()(state.m_deviceTexture) << 1);
    h = h * 31 + state.m_srcBlend;
    h = h * 31 + state.m_dstBlend;
    return h * 4 + (state.m_alphaBlend ? 2u : 0u) + (state.m_useFilter ? 1u : 0u);
}

gfxBatchQueue::gfxBatchQueue()
    : m_anyCover(static_cast<size_t>(kCells) * kCells, 0u), m_opaqueCover(static_cast<size_t>(kCells) * kCells, 0u)
{
}

gfxBatchQueue::sSpan gfxBatchQueue::span(float minX, float minY, float maxX, float maxY)
{
    return {cellOf(minX), cellOf(minY), cellOf(maxX), cellOf(maxY)};
}

int64_t gfxBatchQueue::latestUnder(const std::vector<uint32_t>& grid, const sSpan& s) const
{
    uint32_t latest = m_base;
    for (int y = s.top; y <= s.bottom; ++y)
    {
        const uint32_t* row = grid.data() + y * kCells;
        for (int x = s.left; x <= s.right; ++x)
            latest = std::max(latest, row[x]);
    }
    return static_cast<int64_t>(latest) - static_cast<int64_t>(m_base) - 1;
}

void gfxBatchQueue::mark(std::vector<uint32_t>& grid, const sSpan& s, size_t index)
{
    const uint32_t value = m_base + 1 + static_cast<uint32_t>(index);
    for (int y = s.top; y <= s.bottom; ++y)
    {
        uint32_t* row = grid.data() + y * kCells;
        for (int x = s.left; x <= s.right; ++x)
            row[x] = std::max(row[x], value);
    }
}

void gfxBatchQueue::add(const sBatchState& state, const Engine::sSpriteVertex* vertices, float minX, float minY, float maxX,
                        float maxY)
{
    const sSpan cells = span(minX, minY, maxX, maxY);
    const bool additive = state.isAdditive();
    // Additive quads pass over additive batches: only the others hold them back.
    const int64_t blocker = latestUnder(additive ? m_opaqueCover : m_anyCover, cells);
    size_t index = m_count;
    const auto found = m_latest.find(state);
    if (found != m_latest.end() && static_cast<int64_t>(found->second) >= blocker &&
        m_batches[found->second].m_vertices.size() / 4 < kBatchQuads)
    {
        index = found->second;
    }
    else
    {
        if (m_count == m_batches.size())
            m_batches.emplace_back();
        m_batches[m_count].m_state = state;
        m_latest[state] = m_count;
        ++m_count;
    }
    std::vector<Engine::sSpriteVertex>& target = m_batches[index].m_vertices;
    target.insert(target.end(), vertices, vertices + 4);
    ++m_quads;
    mark(m_anyCover, cells, index);
    if (!additive)
        mark(m_opaqueCover, cells, index);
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
        std::fill(m_anyCover.begin(), m_anyCover.end(), 0u);
        std::fill(m_opaqueCover.begin(), m_opaqueCover.end(), 0u);
        m_base = 0;
    }
    else
    {
        m_base = static_cast<uint32_t>(next);
    }
    m_count = 0;
    m_quads = 0;
    m_latest.clear();
}
