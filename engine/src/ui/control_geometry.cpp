// A control's sprite geometry: frames of the animation time, the rebuild of its quads (grid
// cells, atlas sub-textures, described frames, tiling, mirroring, rotation, colour) and the
// hit test of its rotated rectangle.
#include "ui/control.h"

#include "debug.h"
#include "mathutil.h"
#include "matrix3.h"
#include "resource/texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine
{
    namespace
    {
        constexpr float kDegreesToRadians = 0.017453292f;

        // A texture's surface size, 1 where there is none so that pixel rectangles stay finite.
        void surfaceSize(const cTexture* texture, float& width, float& height)
        {
            width = texture && texture->getTextureWidth() > 0 ? static_cast<float>(texture->getTextureWidth()) : 1.0f;
            height = texture && texture->getTextureHeight() > 0 ? static_cast<float>(texture->getTextureHeight()) : 1.0f;
        }
    }

    float cControl::animLength() const { return m_anim_length; }

    // At least 1, so it can be used as a divisor and count - 1 cannot wrap around in unsigned
    // arithmetic.
    unsigned cControl::frameCount() const { return m_anim_frames_count > 0 ? m_anim_frames_count : 1; }

    // --- frames and time ---

    int cControl::getFrame() const
    {
        const float length = animLength();
        const unsigned count = frameCount();
        // A missing length, or a time at or past the end, shows the last frame.
        if (!(length > 0.0f) || m_animTime >= length)
            return static_cast<int>(count - 1);
        // With a length of 2 and 4 frames, a time of 1.2 gives 2.4, which is frame 2.
        float position = m_animTime / length * static_cast<float>(count);
        if (std::isnan(position))
            return 0;
        // The range is limited before the conversion to int. A negative time that prepare has not
        // yet wrapped can still give a negative frame.
        position = std::clamp(position, -static_cast<float>(count), static_cast<float>(count));
        return truncateToInt(position);
    }

    void cControl::setFrame(int frame)
    {
        // Asking for the frame already shown keeps the time within it, so a running animation does
        // not jump back to the start of the frame.
        if (frame == getFrame())
            return;
        const float length = animLength();
        // With a length of 2 and 4 frames, frame 3 starts at 1.5. Frame 6 would give 3 and is cut
        // to 2, which getFrame reports as frame 3.
        float time = static_cast<float>(frame) * length / static_cast<float>(frameCount());
        if (time < 0.0f)
            time = 0.0f;
        if (time > length)
            time = length;
        m_animTime = time;
        m_dirty = true;
    }

    int cControl::clampFrame(int frame) const
    {
        const int count = static_cast<int>(frameCount());
        // Only the upper end is handled; negative frames pass through. Of 4 frames, frame 4
        // becomes 0 when looping and 3 otherwise.
        if (frame < count)
            return frame;
        return m_anim_loop ? frame % count : count - 1;
    }

    float cControl::wrapTime(float time) const
    {
        const float length = animLength();
        if (!(length > 0.0f))
            return 0.0f; // nothing to wrap into
        // Looping with a length of 2, a time of 5 becomes 5 - 2 * 2 = 1. A time equal to the
        // length is left alone and shows the last frame.
        if (time > length)
            return m_anim_loop ? time - std::trunc(time / length) * length : length;
        // The extra -1 lifts the result above zero: for -0.5 and a length of 2 the truncated
        // quotient is 0, giving -0.5 + 2 = 1.5.
        if (time < 0.0f)
            return m_anim_loop ? time - (std::trunc(time / length) - 1.0f) * length : 0.0f;
        return time;
    }

    // --- rebuilding ---

    void cControl::prepare()
    {
        if (!m_dirty)
            return;
        const float length = animLength();
        // This must come before wrapTime, which removes the overshoot it tests for. After that the
        // time equals the length, so a later rebuild at the same time does not report the end
        // again.
        if (m_animTime > length && !m_anim_loop)
            onAnimationEnd();
        m_animTime = wrapTime(m_animTime);

        if (m_mesh)
            fillMeshRecord();
        else
        {
            const int frame = getFrame();
            // Double rendering takes precedence over m_multiSprites when both are on.
            if (m_doubleAnimRender)
            {
                const float step = length / static_cast<float>(frameCount());
                // The share of the current frame already elapsed. With a length of 2 and 4 frames
                // a step is 0.5, so a time of 0.6 lies in frame 1 with progress 0.2.
                const float progress = step > 0.0f ? (m_animTime - static_cast<float>(frame) * step) / step : 0.0f;
                // The two factors overlap so that at least one quad is at full strength: progress
                // 0.2 gives 1 and 0.4, progress 0.5 gives 1 and 1, progress 0.8 gives 0.4 and 1.
                buildQuad(m_quad, frame, std::min(1.0f, 2.0f * (1.0f - progress)));
                buildQuad(m_quad2, clampFrame(frame + 1), std::min(1.0f, 2.0f * progress));
            }
            else if (m_multiSprites)
                buildMultiQuads(m_quads, frame, 1.0f);
            else
                buildQuad(m_quad, frame, 1.0f);
        }
        m_dirty = false;
    }

    void cControl::buildMultiQuads(std::vector<sControlQuad>& quads, int frame, float alphaFactor)
    {
        quads.resize(1);
        buildQuad(quads[0], frame, alphaFactor);
    }

    // Chooses a texture rectangle and four corners around the origin, then mirrors, rotates and
    // moves them. The corners run top left, top right, bottom left, bottom right.
    void cControl::buildQuad(sControlQuad& quad, int frame, float alphaFactor)
    {
        float surfaceWidth = 1.0f;
        float surfaceHeight = 1.0f;
        surfaceSize(m_texture, surfaceWidth, surfaceHeight);

        float uLeft = 0.0f, vTop = 0.0f, extentU = 1.0f, extentV = 1.0f;
        cVector2 corners[4];
        if (m_animframe_list.empty())
        {
            const int columns = static_cast<int>(m_anim_columns > 0 ? m_anim_columns : 1);
            const int rows = static_cast<int>(m_anim_rows > 0 ? m_anim_rows : 1);
            // Frames run along the rows: with 4 columns, frame 6 is column 2 of row 1.
            const int column = frame % columns;
            const int row = frame / columns;
            float originU = 0.0f, originV = 0.0f;
            if (m_sub_texture.atlasIndex >= 0)
            {
                originU = m_sub_texture.pos.x / surfaceWidth;
                originV = m_sub_texture.pos.y / surfaceHeight;
                extentU = m_sub_texture.size.x / surfaceWidth;
                extentV = m_sub_texture.size.y / surfaceHeight;
            }
            else if (m_tile.x > 0.0f && m_tile.y > 0.0f)
            {
                // A control 200 wide with a tile of 50 gets an extent of 4, so the texture repeats
                // four times across it. An atlas sub-texture takes precedence, and tiling is then
                // ignored.
                extentU = m_size.x / m_tile.x;
                extentV = m_size.y / m_tile.y;
            }
            // The grid divides the region chosen above, not the whole surface: a region 0.25 wide
            // with 4 columns has cells 0.0625 wide.
            extentU /= static_cast<float>(columns);
            extentV /= static_cast<float>(rows);
            uLeft = static_cast<float>(column) * extentU + originU;
            vTop = static_cast<float>(row) * extentV + originV;

            // Half sizes put the origin in the middle, so m_position is the centre of the control
            // and the pivot of its rotation.
            const float w = m_size.x * 0.5f;
            const float h = m_size.y * 0.5f;
            corners[0] = cVector2(-w, -h);
            corners[1] = cVector2(w, -h);
            corners[2] = cVector2(-w, h);
            corners[3] = cVector2(w, h);
        }
        else
        {
            const int last = static_cast<int>(m_animframe_list.size()) - 1;
            // The frame number comes from m_anim_frames_count, which may differ from the length of
            // this list, so it is checked before indexing.
            if (frame < 0 || frame > last)
            {
                debugLog("(WW) Control: frame %d outside the %d described frames", frame, last + 1);
                frame = std::clamp(frame, 0, last);
            }
            const sStateFrame& described = m_animframe_list[static_cast<size_t>(frame)];
            const float w = described.rect.getWidth();
            const float h = described.rect.getHeight();
            uLeft = described.rect.left / surfaceWidth;
            vTop = described.rect.top / surfaceHeight;
            extentU = w / surfaceWidth;
            extentV = h / surfaceHeight;

            const float ox = described.offset.x;
            const float oy = described.offset.y;
            // The offset moves the picture the opposite way, so the pivot lies that far from the
            // frame's middle: width 20 and offset 5 put the left edge at -15 and the right at 5.
            corners[0] = cVector2(-ox - w / 2.0f, -oy - h / 2.0f);
            corners[1] = cVector2(w / 2.0f - ox, -oy - h / 2.0f);
            corners[2] = cVector2(-ox - w / 2.0f, h / 2.0f - oy);
            corners[3] = cVector2(w / 2.0f - ox, h / 2.0f - oy);
            // Scaled from the description's frame size to the control's size (a frame size of
            // 0 keeps the pixels as they are).
            const float scaleX = m_frame_size.x != 0.0f ? m_size.x / m_frame_size.x : 1.0f;
            const float scaleY = m_frame_size.y != 0.0f ? m_size.y / m_frame_size.y : 1.0f;
            // Scaling after the offset is applied scales the offset too, so the pivot keeps its
            // place within the picture.
            for (cVector2& corner : corners)
                corner = cVector2(corner.x * scaleX, corner.y * scaleY);
        }

        quad.m_uLeft = uLeft;
        quad.m_vTop = vTop;
        quad.m_uRight = uLeft + extentU;
        quad.m_vBottom = vTop + extentV;
        // Mirroring swaps texture coordinates only; the corners, and so the outline on screen,
        // stay the same.
        if (m_inverseX)
            std::swap(quad.m_uLeft, quad.m_uRight);
        if (m_inverseY)
            std::swap(quad.m_vTop, quad.m_vBottom);

        const cMatrix3 rotation = cMatrix3::makeRotation(m_angle);
        // Fades multiply: 0.5 here under a root alpha of 0.5 gives 0.25. The result is fixed in
        // the vertices until the next rebuild.
        const float alpha = *m_alphaTarget * getRootAlpha() * alphaFactor;
        const uint32_t color = DXColor(m_color.r, m_color.g, m_color.b, alpha).toArgb();
        for (int i = 0; i < 4; ++i)
        {
            // Rotation comes before the move; the other way round the control would swing about
            // the screen's origin.
            const cVector2 point = corners[i].transformed(rotation) + m_position;
            quad.m_vertices[i].m_x = point.x;
            quad.m_vertices[i].m_y = point.y;
            quad.m_vertices[i].m_color = color;
        }
    }

    // --- hit test ---

    bool cControl::isInside(const cVector2& point) const
    {
        // The test uses the current position, angle and size rather than the built quads, so it
        // needs no prepare. Offsets of described frames play no part in it.
        float x = point.x - m_position.x;
        float y = point.y - m_position.y;
        if (m_angle != 0.0f)
        {
            // The inverse of the rotation the quads are drawn with.
            const float radians = m_angle * kDegreesToRadians;
            const float c = floatCos(radians);
            const float s = floatSin(radians);
            // At 90 degrees a point 8 below the centre turns to about (-8, 0), so it hits a
            // control 20 wide and 4 high that it would miss unrotated.
            const float rx = x * c - y * s;
            const float ry = x * s + y * c;
            x = rx;
            y = ry;
        }
        const float w = m_size.x * 0.5f;
        const float h = m_size.y * 0.5f;
        // The edges count as inside, and a NaN coordinate fails the comparisons and gives false.
        return -w <= x && x <= w && -h <= y && y <= h;
    }
}
