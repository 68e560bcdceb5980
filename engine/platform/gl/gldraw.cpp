// The GL device's draws: uniforms brought up to date, vertex attributes pointed at the
// source, draws from memory streamed through one ring buffer, skinning done on the CPU.
#include "gldeviceimpl.h"

#include "debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{
    namespace
    {
        GLenum primitiveMode(ePrimitiveType type)
        {
            switch (type)
            {
            case ePrimitiveType::kPointList: return GL_POINTS;
            case ePrimitiveType::kLineList: return GL_LINES;
            case ePrimitiveType::kLineStrip: return GL_LINE_STRIP;
            case ePrimitiveType::kTriangleStrip: return GL_TRIANGLE_STRIP;
            case ePrimitiveType::kTriangleFan: return GL_TRIANGLE_FAN;
            default: return GL_TRIANGLES;
            }
        }

        void colorUniform(GLint location, const ColorValue& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

        // Unpacks 0xAARRGGBB into the r, g, b, a order of the uniform, scaled to 0 to 1. For
        // 0x80FF4000 that is 1.0, 0.251, 0.0 and an alpha of 0.502.
        void argbUniform(GLint location, uint32_t argb)
        {
            glUniform4f(location, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                        float(argb >> 24) / 255.0f);
        }

        // Byte offset of the first field after position and blend data.
        uint32_t positionBlockSize(uint32_t format)
        {
            // XYZ takes 12 bytes and XYZRHW 16; each blend value adds another 4. A packed set of
            // matrix indices counts as one of these values, which skinVertices takes into account.
            switch (format & kVertexPositionMask)
            {
            case kVertexXYZRHW: return 16;
            case kVertexXYZB1: return 16;
            case kVertexXYZB2: return 20;
            case kVertexXYZB3: return 24;
            case kVertexXYZB4: return 28;
            default: return 12;
            }
        }

        // Uses division rather than bit masks because alignment is often a vertex stride and no
        // power of two: alignUp(100, 36) is 135 / 36 * 36 = 108. The alignment must not be 0.
        uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }
    }

    // ---- Programs and uniforms ----

    bool cGLDevice::useProgram(uint32_t format, bool skinned)
    {
        if (m_gl.programKeyDirty || !m_gl.program)
        {
            m_gl.programKeyDirty = false;
            const uint64_t key = fragmentKey(m_state);
            // A state that was changed and set back gives the same key, and the program in use is
            // kept without a GL call.
            if (!m_gl.program || key != m_gl.programKey)
            {
                std::string error;
                sGLProgram* program = m_gl.programs.get(key, error);
                if (!program)
                {
                    debugLog("(EE) GL device: no program for the texture stages: %s", error.c_str());
                    // The previous program stays in m_gl.program, so the key must remain dirty.
                    // Otherwise the next draw would skip this block and use a program made for
                    // other stage states.
                    m_gl.programKeyDirty = true;
                    return false;
                }
                glUseProgram(program->name);
                m_gl.program = program;
                m_gl.programKey = key;
            }
        }
        sGLProgram& p = *m_gl.program;
        const sGLUniforms& u = p.uniforms;
        // Uniform values belong to a GL program, so each program records the group versions it
        // last received. If a group has gone from version 5 to 8 while another program was in use,
        // one upload catches up. Asking also marks the group as current, so a true answer must be
        // followed by the upload.
        const auto stale = [&](eGLUniformGroup group) {
            if (p.versions[group] == m_gl.versions[group])
                return false;
            p.versions[group] = m_gl.versions[group];
            return true;
        };

        const int preTransformed = (format & kVertexPositionMask) == kVertexXYZRHW ? 1 : 0;
        if (preTransformed != p.preTransformed)
        {
            glUniform1i(u.preTransformed, preTransformed);
            p.preTransformed = preTransformed;
        }

        // Skinned vertices arrive already in world space, so the world matrix must not be applied
        // to them again. Switching between skinned and plain draws therefore forces an upload even
        // when no matrix changed. The version is checked first so that it is recorded in either
        // case.
        if (stale(kGroupTransform) || p.worldIsIdentity != int(skinned))
        {
            cMatrix4 world;
            cMatrix4 viewProjection;
            if (m_state.vertexShader)
            {
                // Such shaders put the transposed matrix in registers 0 to 3.
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column)
                        viewProjection.m[row][column] = m_state.constants[column][row];
            }
            else
            {
                // When skinning, world keeps its default-constructed value, as it does with a
                // vertex shader, whose registers hold the whole transform.
                if (!skinned)
                    world = m_state.world[0];
                m_state.view.multiply(viewProjection, m_state.projection);
            }
            // No transposition is asked for: a row-major matrix meant for row vectors has the same
            // memory layout as GL's column-major matrix for column vectors.
            glUniformMatrix4fv(u.world, 1, GL_FALSE, &world.m[0][0]);
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
            p.worldIsIdentity = int(skinned);
        }

        if (stale(kGroupScreen))
        {
            // Pixel centres sit on whole coordinates in the game's drawing code and half-way in
            // GL: everything moves right and down by a shade under half a pixel, so that edges
            // on whole coordinates never meet a centre exactly and GL's tie rule (which sees
            // the picture upside down) never decides.
            constexpr float kShift = 63.0f / 128.0f;
            const sViewport& vp = m_state.viewport;
            const float w = static_cast<float>(vp.width);
            const float h = static_cast<float>(vp.height);
            // Scale in x and y, then offset in z and w, from pixels to clip space, with y turned
            // over. For a viewport at x = 0 and 640 wide, x = 0 becomes 0.4921875 * 2 / 640 - 1,
            // about -0.9985.
            glUniform4f(u.screenToClip, 2.0f / w, -2.0f / h, (kShift - static_cast<float>(vp.x)) * 2.0f / w - 1.0f,
                        1.0f - (kShift - static_cast<float>(vp.y)) * 2.0f / h);
            // The same shift on its own, in units where the viewport is 2 wide and 2 high. An edge
            // at pixel 10 lands at 10.492, just short of the centre at 10.5.
            glUniform2f(u.pixelShift, 2.0f * kShift / w, -2.0f * kShift / h);
        }

        // Vertices already on screen and those for a vertex shader are never lit here, whatever
        // the lighting state says.
        const int lighting = renderState(eRenderState::kLighting) != 0 && !preTransformed && !m_state.vertexShader ? 1 : 0;
        if (lighting != p.lighting)
        {
            glUniform1i(u.lighting, lighting);
            p.lighting = lighting;
        }
        if (lighting)
        {
            const int hasDiffuse = (format & kVertexDiffuse) ? 1 : 0;
            if (hasDiffuse != p.hasDiffuse)
            {
                glUniform1i(u.hasDiffuse, hasDiffuse);
                p.hasDiffuse = hasDiffuse;
            }
            // Checked only while lighting is on. Changes made in the meantime leave the version
            // behind, and the next lit draw picks them all up at once.
            if (stale(kGroupLighting))
                uploadLighting(u);
        }

        if (stale(kGroupTexCoords))
        {
            using S = eTextureStageState;
            // Only index 1 selects the second coordinate set; every other value falls back to the
            // first.
            glUniform2i(u.texCoordIndex, m_state.stageStates[0][uint32_t(S::kTexCoordIndex)] == 1 ? 1 : 0,
                        m_state.stageStates[1][uint32_t(S::kTexCoordIndex)] == 1 ? 1 : 0);
        }
        if (stale(kGroupTextureFactor))
            argbUniform(u.textureFactor, renderState(eRenderState::kTextureFactor));
        if (stale(kGroupAlphaRef))
            glUniform1i(u.alphaRef, static_cast<GLint>(renderState(eRenderState::kAlphaRef) & 0xFF));
        return true;
    }

    void cGLDevice::uploadLighting(const sGLUniforms& u)
    {
        colorUniform(u.materialDiffuse, m_state.material.diffuse);
        colorUniform(u.materialAmbient, m_state.material.ambient);
        colorUniform(u.materialEmissive, m_state.material.emissive);
        argbUniform(u.ambient, renderState(eRenderState::kAmbient));
        GLfloat diffuse[kLightCount][4];
        GLfloat ambient[kLightCount][4];
        GLfloat position[kLightCount][4];
        GLfloat direction[kLightCount][4];
        GLfloat attenuation[kLightCount][4];
        GLfloat spot[kLightCount][4];
        int count = 0;
        const auto put = [](GLfloat* out, float a, float b, float c, float d) {
            out[0] = a;
            out[1] = b;
            out[2] = c;
            out[3] = d;
        };
        // Enabled lights are packed to the front of the arrays: with lights 0 and 3 on, they fill
        // slots 0 and 1 and count is 2. Slots from count onwards stay unwritten, which is why the
        // uploads below pass count and not kLightCount.
        for (uint32_t i = 0; i < kLightCount; ++i)
        {
            if (!m_state.lightEnabled[i])
                continue;
            const sLight& l = m_state.lights[i];
            put(diffuse[count], l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a);
            put(ambient[count], l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a);
            // The light's type travels in the fourth component of its position.
            put(position[count], l.position.x, l.position.y, l.position.z, static_cast<float>(l.type));
            put(direction[count], l.direction.x, l.direction.y, l.direction.z, 0.0f);
            // A range of zero or less is replaced by a distance near the largest float, so it sets
            // no practical limit.
            put(attenuation[count], l.attenuation0, l.attenuation1, l.attenuation2, l.range > 0.0f ? l.range : 3.0e38f);
            // Theta and phi are full cone angles; halving them and taking cosines allows
            // comparison with a dot product. A theta of 90 degrees gives cos 45, about 0.707.
            put(spot[count], std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f), l.falloff, 0.0f);
            ++count;
        }
        glUniform1i(u.lightCount, count);
        if (count == 0)
            return;
        glUniform4fv(u.lightDiffuse, count, &diffuse[0][0]);
        glUniform4fv(u.lightAmbient, count, &ambient[0][0]);
        glUniform4fv(u.lightPosition, count, &position[0][0]);
        glUniform4fv(u.lightDirection, count, &direction[0][0]);
        glUniform4fv(u.lightAttenuation, count, &attenuation[0][0]);
        glUniform4fv(u.lightSpot, count, &spot[0][0]);
    }

    // ---- Vertex attributes ----

    void cGLDevice::pointAttributes(GLuint buffer, uint32_t format, uint32_t stride)
    {
        sGLLayout& layout = m_gl.layout;
        if (layout.valid && layout.buffer == buffer && layout.format == format && layout.stride == stride)
            return;
        layout = {buffer, format, stride, true};
        // glVertexAttribPointer records the buffer bound at the time of the call, so the bind has
        // to come first.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);

        const auto at = [](uint32_t offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); };
        const GLsizei s = static_cast<GLsizei>(stride);
        const bool rhw = (format & kVertexPositionMask) == kVertexXYZRHW;
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, s, at(0));
        // From here offset walks through the fields in their fixed order, and a field that is
        // present must advance it even if nothing reads it. With XYZ, normal, diffuse and one
        // 2-float set the offsets are 0, 12, 24 and 28.
        uint32_t offset = positionBlockSize(format);

        if (format & kVertexNormal)
        {
            glEnableVertexAttribArray(kAttribNormal);
            glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, s, at(offset));
            offset += 12;
        }
        else
        {
            glDisableVertexAttribArray(kAttribNormal);
            glVertexAttrib3f(kAttribNormal, 0.0f, 0.0f, 0.0f);
        }
        if (format & 0x020) // point size
            offset += 4;
        if (format & kVertexDiffuse)
        {
            // The bytes of 0xAARRGGBB in memory are B, G, R, A.
            glEnableVertexAttribArray(kAttribDiffuse);
            glVertexAttribPointer(kAttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, at(offset));
            offset += 4;
        }
        else
        {
            // With the array off, the attribute takes this constant for every vertex: opaque
            // white, so a missing colour doesn't darken the result.
            glDisableVertexAttribArray(kAttribDiffuse);
            glVertexAttrib4f(kAttribDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        if (format & 0x080) // specular colour
            offset += 4;
        const uint32_t sets = (format & kVertexTexCountMask) >> kVertexTexCountShift;
        for (uint32_t set = 0; set < 2; ++set)
        {
            const GLuint attribute = set == 0 ? kAttribTex0 : kAttribTex1;
            if (set < sets)
            {
                // Each set has a 2-bit size code from bit 16 up, and 0, 1, 2, 3 stand for 2, 3, 4
                // and 1 floats. At most two floats are read, but offset moves by the full size:
                // code 1 reads 8 bytes and skips 12.
                static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
                const uint32_t floats = kFloats[(format >> (16 + 2 * set)) & 3];
                glEnableVertexAttribArray(attribute);
                glVertexAttribPointer(attribute, static_cast<GLint>(std::min<uint32_t>(floats, 2)), GL_FLOAT, GL_FALSE, s, at(offset));
                offset += 4 * floats;
            }
            else
            {
                glDisableVertexAttribArray(attribute);
                glVertexAttrib2f(attribute, 0.0f, 0.0f);
            }
        }
    }

    // Anything else that binds or deletes an element buffer must keep m_gl.elementBuffer in step,
    // or the bind skipped here would leave the wrong indices in place.
    void cGLDevice::bindElementBuffer(GLuint name)
    {
        if (m_gl.elementBuffer != name)
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
            m_gl.elementBuffer = name;
        }
    }

    // Appends the data at the next multiple of alignment and returns its byte offset. It works
    // through GL_COPY_WRITE_BUFFER so that the array and element buffer bindings stay as they are.
    uint32_t cGLDevice::copyToRing(sGLStreamRing& ring, const void* data, uint32_t bytes, uint32_t alignment)
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, ring.name);
        uint32_t offset = alignUp(ring.head, alignment);
        // The sum is made in 64 bits so that it can't wrap and look as if it fitted.
        if (static_cast<uint64_t>(offset) + bytes > ring.size)
        {
            // Start again on fresh storage; draws still queued keep the old one. The ring keeps
            // its size unless this draw alone is larger.
            ring.size = std::max(ring.size, alignUp(bytes, 64u << 10));
            glBufferData(GL_COPY_WRITE_BUFFER, ring.size, nullptr, GL_STREAM_DRAW);
            offset = 0;
        }
        // Unsynchronized mapping spares the wait for the GPU. It depends on head only moving
        // forward within one storage, so that no queued draw reads the range being written.
        void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, bytes, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (target)
        {
            std::memcpy(target, data, bytes);
            glUnmapBuffer(GL_COPY_WRITE_BUFFER);
        }
        else
        {
            glBufferSubData(GL_COPY_WRITE_BUFFER, offset, bytes, data);
        }
        ring.head = offset + bytes;
        return offset;
    }

    // ---- Skinning ----

    bool cGLDevice::skinningWanted(uint32_t format) const
    {
        const uint32_t position = format & kVertexPositionMask;
        return !m_state.vertexShader && renderState(eRenderState::kVertexBlend) != 0 && position >= kVertexXYZB1 && position <= kVertexXYZB4;
    }

    // The source must point at vertex 0, since firstVertex is added here, and lastVertex must not
    // be below firstVertex. Output is numbered from 0 and replaces what scratch held, so it has to
    // reach the ring before the next call.
    uint32_t cGLDevice::skinVertices(const sDrawPlan& plan, const uint8_t* source)
    {
        // Blends positions and normals by the world matrices into plain XYZ vertices in scratch;
        // returns their format.
        const uint32_t format = plan.format;
        const uint32_t blendFloats = (positionBlockSize(format) - 12) / 4;
        const bool packedIndices = (format & kVertexLastBetaUByte4) != 0;
        // Packed indices occupy the last blend value, leaving one weight fewer. XYZB2 with indices
        // has 2 values, of which 1 is a weight, and so blends two matrices.
        const uint32_t weightFloats = packedIndices ? blendFloats - 1 : blendFloats;
        const uint32_t weights = std::min<uint32_t>(renderState(eRenderState::kVertexBlend), weightFloats);
        // Index bytes in the format are used only if the state asks for them; otherwise matrices
        // are taken in order from world[0].
        const bool indexed = packedIndices && renderState(eRenderState::kIndexedVertexBlendEnable) != 0;
        const uint32_t outFormat = (format & ~(kVertexPositionMask | kVertexLastBetaUByte4)) | kVertexXYZ;
        const uint32_t outSize = vertexFormatSize(outFormat);
        const uint32_t restSize = outSize - 12;
        const uint32_t count = plan.lastVertex - plan.firstVertex + 1;
        m_gl.scratch.resize(static_cast<size_t>(count) * outSize);

        for (uint32_t v = 0; v < count; ++v)
        {
            const uint8_t* in = source + static_cast<size_t>(plan.firstVertex + v) * plan.stride;
            uint8_t* out = m_gl.scratch.data() + static_cast<size_t>(v) * outSize;
            float position[3];
            float blend[4] = {};
            std::memcpy(position, in, 12);
            std::memcpy(blend, in + 12, 4 * weightFloats);
            uint8_t matrixIndex[4] = {0, 1, 2, 3};
            if (indexed)
                std::memcpy(matrixIndex, in + 12 + 4 * weightFloats, 4);

            float normal[3] = {};
            const bool hasNormal = (format & kVertexNormal) != 0;
            if (hasNormal)
                std::memcpy(normal, in + 12 + 4 * blendFloats, 12);

            cVector3 p;
            cVector3 n;
            float last = 1.0f;
            for (uint32_t k = 0; k <= weights; ++k)
            {
                // The last matrix has no stored weight and takes what the others leave of 1.
                // Weights 0.5 and 0.3 give the third matrix 0.2; with no weights at all, one
                // matrix counts in full.
                const float w = k < weights ? blend[k] : last;
                last -= k < weights ? blend[k] : 0.0f;
                // An index from the vertex data beyond the last world matrix is held to that last
                // one, which keeps the read inside the array.
                const cMatrix4& m = m_state.world[std::min<uint32_t>(matrixIndex[k], kMaxWorldMatrices - 1)];
                cVector3 tp;
                m.transformPoint(tp, cVector3(position[0], position[1], position[2]));
                p.x += tp.x * w;
                p.y += tp.y * w;
                p.z += tp.z * w;
                // Only the upper 3x3 part applies to a normal; the translation in row 3 is left
                // out because a direction has no place.
                n.x += (normal[0] * m.m[0][0] + normal[1] * m.m[1][0] + normal[2] * m.m[2][0]) * w;
                n.y += (normal[0] * m.m[0][1] + normal[1] * m.m[1][1] + normal[2] * m.m[2][1]) * w;
                n.z += (normal[0] * m.m[0][2] + normal[1] * m.m[1][2] + normal[2] * m.m[2][2]) * w;
            }
            const float outPosition[3] = {p.x, p.y, p.z};
            std::memcpy(out, outPosition, 12);
            // Copies everything behind the blend data unchanged. The normal comes first in it, so
            // the blended one must be written afterwards over the copy.
            std::memcpy(out + 12, in + 12 + 4 * blendFloats, restSize);
            if (hasNormal)
            {
                const float outNormal[3] = {n.x, n.y, n.z};
                std::memcpy(out + 12, outNormal, 12);
            }
        }
        return outFormat;
    }

    // ---- Draws ----

    void cGLDevice::issueDraw(const sDrawPlan& plan, GLint first, const void* indexOffset, GLint baseVertex)
    {
        const GLenum mode = primitiveMode(plan.type);
        const GLsizei count = static_cast<GLsizei>(plan.elementCount);
        if (plan.indexed)
            glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, const_cast<void*>(indexOffset), baseVertex);
        else
            glDrawArrays(mode, first, count);
    }

    void cGLDevice::drawFromBuffers(const sDrawPlan& plan)
    {
        auto* vertices = static_cast<cGLVertexBuffer*>(m_state.stream);
        auto* indices = static_cast<cGLIndexBuffer*>(m_state.indices);
        const auto indexOffset = reinterpret_cast<const void*>(static_cast<uintptr_t>(plan.startIndex) * 2);
        if (plan.indexed)
        {
            // The range is in bytes, with 2 per index: startIndex 6 and 36 elements give 12 to 84.
            // The index buffer is touched only for indexed draws, so it may be unset for the
            // others.
            indices->mirror().prepare({plan.startIndex * 2, (plan.startIndex + plan.elementCount) * 2}, indices->store().bytes());
            bindElementBuffer(indices->mirror().name());
        }

        if (skinningWanted(plan.format))
        {
            const uint32_t format = skinVertices(plan, vertices->store().bytes());
            const uint32_t stride = vertexFormatSize(format);
            const uint32_t offset = copyToRing(m_gl.vertexRing, m_gl.scratch.data(), static_cast<uint32_t>(m_gl.scratch.size()), stride);
            // The ring offset is a multiple of stride, so the division is exact: 3600 / 36 = 100.
            // With firstVertex 40 and baseVertex 30 the base passed on is 100 + 30 - 40 = 90, and
            // index 15, which means vertex 45, reads ring vertex 105.
            const GLint ringFirst = static_cast<GLint>(offset / stride);
            if (!useProgram(format, true))
                return;
            pointAttributes(m_gl.vertexRing.name, format, stride);
            // Vertex firstVertex now sits at ringFirst.
            issueDraw(plan, ringFirst, indexOffset, ringFirst + plan.baseVertex - static_cast<GLint>(plan.firstVertex));
            return;
        }

        const uint32_t vertexSize = vertexFormatSize(plan.format);
        // The end counts only the last vertex's own bytes, as its padding up to the stride may not
        // exist. Vertices 2 to 5 with stride 40 and size 36 cover bytes 80 to 236.
        vertices->mirror().prepare({plan.firstVertex * plan.stride, plan.lastVertex * plan.stride + vertexSize}, vertices->store().bytes());
        if (!useProgram(plan.format, false))
            return;
        pointAttributes(vertices->mirror().name(), plan.format, plan.stride);
        issueDraw(plan, static_cast<GLint>(plan.firstVertex), indexOffset, plan.baseVertex);
    }

    void cGLDevice::drawFromMemory(const sDrawPlan& plan)
    {
        uint32_t format = plan.format;
        uint32_t stride = plan.stride;
        const uint8_t* first = plan.vertices + static_cast<size_t>(plan.firstVertex) * plan.stride;
        uint32_t bytes = (plan.lastVertex - plan.firstVertex) * plan.stride + vertexFormatSize(plan.format);
        const bool skinned = skinningWanted(format);
        if (skinned)
        {
            // Passes plan.vertices and not first, because skinVertices skips to firstVertex
            // itself. Format, stride, start and size must then all switch to the scratch copy
            // together.
            format = skinVertices(plan, plan.vertices);
            stride = vertexFormatSize(format);
            first = m_gl.scratch.data();
            bytes = static_cast<uint32_t>(m_gl.scratch.size());
        }
        // Whole vertices from the ring's start, so a vertex number addresses them.
        const uint32_t offset = copyToRing(m_gl.vertexRing, first, bytes, stride);
        const GLint ringFirst = static_cast<GLint>(offset / stride);
        const void* indexOffset = nullptr;
        if (plan.indexed)
        {
            const uint32_t indexBytes = plan.elementCount * 2;
            // Aligning to 4 keeps offsets even, as 16-bit indices need: after 3 indices, 6 bytes,
            // the next draw's begin at byte 8.
            indexOffset = reinterpret_cast<const void*>(static_cast<uintptr_t>(copyToRing(m_gl.indexRing, plan.indices, indexBytes, 4)));
            bindElementBuffer(m_gl.indexRing.name);
        }
        if (!useProgram(format, skinned))
            return;
        pointAttributes(m_gl.vertexRing.name, format, stride);
        // Indices still count from the caller's vertex 0, while only the part from firstVertex on
        // was copied. With firstVertex 4 and ringFirst 0 the base is -4, and index 4 reads ring
        // vertex 0.
        issueDraw(plan, ringFirst, indexOffset, ringFirst - static_cast<GLint>(plan.firstVertex));
    }
}
