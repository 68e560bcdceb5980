// The pixel-mask overlap test of two controls: their boxes first, then every integer point of
// the shared region looked up in both masks (spread evenly over a region too large to walk).
#include "ui/controlmesh.h"

#include "ui/control.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        struct sBox
        {
            float left, top, width, height;
        };

        sBox boxOf(const cControl& control)
        {
            const cVector2& centre = control.getPosition();
            const cVector2& size = control.getSize();
            return {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y};
        }

        // Scales an offset inside a box of that extent onto count cells, kept inside them.
        int cellOf(float offset, float extent, int count)
        {
            if (count <= 1 || !(extent > 0.0f))
                return 0;
            const float cell = std::trunc(static_cast<float>(count - 1) * offset / extent);
            if (!(cell > 0.0f))
                return 0;
            return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(cell);
        }

        // The most points tried along either side of the shared region: more than any mask has
        // cells, so a region up to this many pixels a side is walked point by point.
        constexpr int kMaxSteps = 4096;

        // The integer points from start on, one unit apart, that lie before end, and their
        // spacing; past kMaxSteps points, kMaxSteps spread evenly from start over the span. No
        // points where the span is empty or not finite.
        void stepsOver(double start, double end, int& count, double& step)
        {
            const double span = end - start;
            count = 0;
            step = 1.0;
            if (!(span > 0.0) || !std::isfinite(span))
                return;
            const double points = std::ceil(span);
            if (points <= kMaxSteps)
            {
                count = static_cast<int>(points);
                return;
            }
            count = kMaxSteps;
            step = span / kMaxSteps;
        }

        // Missing data (no mask, no rows, no word for the column) counts as set.
        bool maskSet(const std::vector<sMaskRow>* masks, const sBox& box, float x, float y)
        {
            if (!masks || masks->empty())
                return true;
            const int rowCount = static_cast<int>(std::min<size_t>(masks->size(), 0x7FFFFFFF));
            const sMaskRow& row = (*masks)[static_cast<size_t>(cellOf(y - box.top, box.height, rowCount))];
            const int column = cellOf(x - box.left, box.width, std::max(1, masks->front().m_width));
            const size_t word = static_cast<size_t>(column) / 32;
            if (word >= row.m_bits.size())
                return true;
            return (row.m_bits[word] >> (column % 32)) & 1u;
        }
    }

    bool controlsOverlap(const cControl& a, const cControl& b, const std::vector<sMaskRow>* masksA, const std::vector<sMaskRow>* masksB)
    {
        if (!masksA && !masksB)
            return true;
        const sBox boxA = boxOf(a);
        const sBox boxB = boxOf(b);
        const cVector2& centreA = a.getPosition();
        const cVector2& centreB = b.getPosition();
        const float overlapX = (boxA.width + boxB.width) / 2.0f - std::fabs(centreA.x - centreB.x);
        const float overlapY = (boxA.height + boxB.height) / 2.0f - std::fabs(centreA.y - centreB.y);
        if (overlapX < 0.0f || overlapY < 0.0f)
            return false;

        const float left = std::max(boxA.left, boxB.left);
        const float top = std::max(boxA.top, boxB.top);
        const float right = std::min(boxA.left + boxA.width, boxB.left + boxB.width);
        const float bottom = std::min(boxA.top + boxA.height, boxB.top + boxB.height);
        // Counted in whole steps: a float stepped by 1 stops moving past 2^24.
        const double startX = std::trunc(left);
        const double startY = std::trunc(top);
        int columns = 0, rows = 0;
        double stepX = 1.0, stepY = 1.0;
        stepsOver(startX, right, columns, stepX);
        stepsOver(startY, bottom, rows, stepY);
        for (int j = 0; j < rows; ++j)
        {
            const float y = static_cast<float>(startY + j * stepY);
            for (int i = 0; i < columns; ++i)
            {
                const float x = static_cast<float>(startX + i * stepX);
                if (maskSet(masksA, boxA, x, y) && maskSet(masksB, boxB, x, y))
                    return true;
            }
        }
        return false;
    }
}
