// Particle drawing: a layer's blend state, the order and choice of the particles it draws, and
// their quads written into the library's staging vertices, drawn whenever the texture changes
// or the batch is full.
#include "ember/emberemitter.h"

#include "ember/embergraphics.h"
#include "ember/emberlibrary.h"
#include "ember/emberprototype.h"
#include "ember/emberrandom.h"
#include "ember/embershape.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

namespace EmberParticles
{
    namespace
    {
        // The frame a particle shows: its texture rectangle after the flips, the half-size
        // factors and the layer's pivot; and what its layer and emitter give every quad of the
        // layer, which cannot change while a list is drawn.
        struct SDrawFrame
        {
            // Null and -1 match no particle's layer and frame, so the first particle drawn makes
            // RenderList call setFrame, which in turn calls setLayer.
            const CEmberParticleLayer* pLayer = nullptr;
            int32_t nFrame = -1;
            EmberGraphics::ITexture* pTexture = nullptr;
            float left = 0, top = 0, right = 1, bottom = 1;
            float widthFactor = 64, heightFactor = 64;
            float pivotX = 0, pivotY = 0;

            // The share of the way a particle is pulled to its place relative to the emitter: 0
            // leaves it alone and 1 puts it there outright.
            float follow = 0;
            bool is3D = false;
            // A quad turned by the layer's orientation in 3D (else flat, at the particle's z).
            bool quad3D = false;
            // Filled in by setLayer just for a 3D quad, and read by writeQuad under the same
            // condition.
            CVector3 axisX, axisY, axisZ;
            CVector4 tint;
            float scale = 1;
            CVector3 offset;
            // The root emitter's local matrix, applied to flat quads unless it is the identity.
            const CMatrix34* pLocal = nullptr;
        };

        // Gathers what stays the same for a whole layer, so that setFrame repeats it only when the
        // layer changes. The local matrix is kept as a pointer into the root emitter, which must
        // therefore stay in place while the frame is in use.
        void setLayer(SDrawFrame& s, const CEmberParticleLayer& layer)
        {
            const CEmberParticleLayerPrototype& L = *layer.GetPrototype();
            CEmberParticleEmitter& e = *layer.GetEmitter();
            CEmberParticleEmitter& root = *e.GetRoot();
            s.pLayer = &layer;
            s.follow = L.m_fFollow;
            s.is3D = e.Is3D();
            // In a 3D emitter a layer with local orientation type still draws flat quads unless it
            // has a local orientation of its own.
            s.quad3D = s.is3D && (L.m_OrientationType != EMBER_ORIENTATION_TYPE_LOCAL || layer.HasLocalOrientation());
            if (s.quad3D)
            {
                const CMatrix33& o = layer.GetFinalOrientation();
                s.axisX = o.GetRow(0);
                s.axisY = o.GetRow(1);
                s.axisZ = o.GetRow(2);
            }
            s.tint = e.GetTintVector();
            s.scale = e.GetScale();
            s.offset = root.GetOffset();
            // Null tells writeQuad to skip the matrix, both for 3D quads and when the matrix would
            // change nothing.
            s.pLocal = !s.quad3D && !root.IsLocalIdentity() ? &root.GetLocalMatrix() : nullptr;
        }

        void setFrame(SDrawFrame& s, const CEmberParticle& p)
        {
            // The layer part must be refreshed before the frame part, because the V flip below
            // reads is3D.
            if (p.pLayer != s.pLayer)
                setLayer(s, *p.pLayer);
            const CEmberParticleLayer& layer = *p.pLayer;
            const CEmberParticleLayerPrototype& L = *layer.GetPrototype();
            const CEmberParticleShapeFrame& frame =
                L.m_pShape ? L.m_pShape->GetFrame(p.nFrame) : CEmberParticleShape::GetDefaultFrame();
            s.nFrame = p.nFrame;
            s.pTexture = frame.m_pTexture;
            s.left = frame.m_fLeft;
            s.top = frame.m_fTop;
            s.right = frame.m_fRight;
            s.bottom = frame.m_fBottom;
            // A layer without a shape uses the default frame for its texture and rectangle, but
            // takes 64 for both factors here.
            s.widthFactor = L.m_pShape ? frame.m_fWidthFactor : 64.0f;
            s.heightFactor = L.m_pShape ? frame.m_fHeightFactor : 64.0f;
            if (L.m_bFlipU)
                std::swap(s.left, s.right);
            // The inequality works as an exclusive or: 3D drawing turns V over by itself, so the
            // layer's own flip cancels that in 3D and causes it in 2D.
            if (L.m_bFlipV != s.is3D)
                std::swap(s.top, s.bottom);
            s.pivotX = L.m_fPivotX;
            s.pivotY = L.m_fPivotY;
        }

        // A colour component as a byte; out-of-range components (tints and gradients above 1)
        // are clamped so they cannot wrap into the neighbouring byte, and a component that is
        // not a number (from a damaged file) counts as 0.
        uint32_t colorByte(float c)
        {
            // Written as a negated test because comparisons with a NaN are false; c <= 0 would let
            // it through to the integer conversion below.
            if (!(c > 0))
                return 0;
            if (c >= 1)
                return 255;
            // Adding 0.5 rounds to the nearest value: 0.5 gives 127.5 + 0.5, which is 128.
            return static_cast<uint32_t>(c * 255 + 0.5f);
        }

        // Mixes the gradient and emitter colours by colorBlend, then applies the tint. Clamping
        // happens once per component, after the tint, so a colour above 1 can still be brought
        // back into range by a dark tint.
        uint32_t particleColor(const CEmberParticle& p, const CVector4& tint, bool bgr)
        {
            const float b = p.colorBlend;
            CVector4 c;
            // The two ends of the blend copy one colour as it is and skip the arithmetic.
            if (b == 0)
                c = p.gradientColor;
            else if (b == 1)
                c = p.emitterColor;
            else
                c = CVector4(p.gradientColor.x * (1 - b) + p.emitterColor.x * b,
                             p.gradientColor.y * (1 - b) + p.emitterColor.y * b,
                             p.gradientColor.z * (1 - b) + p.emitterColor.z * b,
                             p.gradientColor.w * (1 - b) + p.emitterColor.w * b);
            const uint32_t red = colorByte(c.x * tint.x);
            const uint32_t green = colorByte(c.y * tint.y);
            const uint32_t blue = colorByte(c.z * tint.z);
            // Visibility affects the alpha alone, so under a blend that ignores alpha a fading
            // particle keeps its colour.
            const uint32_t alpha = colorByte(p.visibility * tint.w * c.w);
            // The bgr order has red in the lowest byte and the other has blue there; alpha is on
            // top in both.
            return bgr ? (alpha << 24) | (blue << 16) | (green << 8) | red
                       : (alpha << 24) | (red << 16) | (green << 8) | blue;
        }

        // v rotated by a about the unit axis k.
        CVector3 rotateAbout(const CVector3& v, const CVector3& k, float a)
        {
            // Keeps the part of v along k and turns the rest, which holds only if k has length 1.
            // A quarter turn about z has c = 0 and s = 1, so the x axis becomes the y axis.
            const float c = std::cos(a), s = std::sin(a);
            const float dot = k.x * v.x + k.y * v.y + k.z * v.z;
            return v * c + k.Cross(v) * s + k * (dot * (1 - c));
        }

        // Advances out past the vertex, so consecutive calls fill a quad. A short vertex takes 12
        // + 4 + 8 = 24 bytes and a long one 28, with w = 1 after the position. This has to agree
        // with the library's vertex size, which RenderList uses to place the quads.
        void putVertex(uint8_t*& out, const CVector3& v, uint32_t color, float u, float tv, bool shortVertices)
        {
            const float xyz[3] = {v.x, v.y, v.z};
            std::memcpy(out, xyz, 12);
            out += 12;
            if (!shortVertices)
            {
                const float w = 1;
                std::memcpy(out, &w, 4);
                out += 4;
            }
            std::memcpy(out, &color, 4);
            const float uv[2] = {u, tv};
            std::memcpy(out + 4, uv, 8);
            out += 12;
        }

        // Writes the four vertices of p and, for a mesh particle of a 3D quad, hands its world
        // matrix to the device.
        void writeQuad(const CEmberParticle& p, const SDrawFrame& s, uint8_t* out, bool shortVertices, bool bgr,
                       EmberGraphics::IDevice& device)
        {
            const uint32_t color = particleColor(p, s.tint, bgr);

            CVector3 centre = p.position;
            if (s.follow != 0)
            {
                const CVector3 target = p.pLayer->GetEmitter()->GetPosition() + p.offset;
                // With the particle at x = 10, the target at 30 and a follow of 0.5, the centre is
                // at 20. A follow of exactly 1 takes the target directly and avoids rounding.
                centre = s.follow == 1 ? target : p.position + (target - p.position) * s.follow;
            }
            // Half the width and height, since the corners lie one ex and one ey to either side of
            // the centre.
            const float hw = s.widthFactor * p.size;
            const float hh = s.heightFactor * p.height;

            CVector3 ex, ey;
            if (s.quad3D)
            {
                // The layer's axes are turned within their own plane, about its Z axis, so the
                // particle's angle spins the quad without tilting it.
                ex = rotateAbout(s.axisX, s.axisZ, p.angle) * hw;
                ey = rotateAbout(s.axisY, s.axisZ, p.angle) * hh;
            }
            else if (p.angle == 0)
            {
                ex = CVector3(hw, 0, 0);
                ey = CVector3(0, hh, 0);
            }
            else
            {
                const float c = std::cos(p.angle), sn = std::sin(p.angle);
                ex = CVector3(c * hw, sn * hw, 0);
                ey = CVector3(-sn * hh, c * hh, 0);
            }
            // The pivot counts in half-sizes. With a pivot X of 1 the quad moves back by one ex,
            // so its right edge passes through the particle's position.
            const CVector3 c = centre - ex * s.pivotX - ey * s.pivotY;
            CVector3 corners[4] = {c - ex - ey, c + ex - ey, c + ex + ey, c - ex + ey};
            for (CVector3& v : corners)
            {
                if (!s.quad3D)
                    v.z = centre.z;
                // Scale and offset are applied before the local matrix. Swapping them would make
                // the matrix turn and move the unscaled quad, and the offset would no longer be
                // turned with it.
                v = v * s.scale + s.offset;
                if (s.pLocal)
                {
                    // The matrix multiplies a column vector, with the translation in its fourth
                    // column.
                    const CMatrix34& m = *s.pLocal;
                    v = CVector3(m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z + m.m[0][3],
                                 m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z + m.m[1][3],
                                 m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z + m.m[2][3]);
                }
            }
            // The corners run around the quad, and U follows ex while V follows ey. A flip
            // therefore shows up as exchanged texture edges, not as another corner order.
            putVertex(out, corners[0], color, s.left, s.top, shortVertices);
            putVertex(out, corners[1], color, s.right, s.top, shortVertices);
            putVertex(out, corners[2], color, s.right, s.bottom, shortVertices);
            putVertex(out, corners[3], color, s.left, s.bottom, shortVertices);
            // Gives the device the quad's bounds in x and y, taken from the finished corners so
            // that rotation, scale and the local matrix are included.
            device.quadQueued(std::min(std::min(corners[0].x, corners[1].x), std::min(corners[2].x, corners[3].x)),
                              std::min(std::min(corners[0].y, corners[1].y), std::min(corners[2].y, corners[3].y)),
                              std::max(std::max(corners[0].x, corners[1].x), std::max(corners[2].x, corners[3].x)),
                              std::max(std::max(corners[0].y, corners[1].y), std::max(corners[2].y, corners[3].y)));

            if (s.quad3D && p.pMesh)
            {
                // Rotation about the mesh axis, the instance's scale times the particle's, then the
                // move to the centre; row vectors, translation in the last row.
                const CVector3 k = p.meshAxis;
                const CVector3 rows[3] = {rotateAbout(CVector3(1, 0, 0), k, p.meshAngle),
                                          rotateAbout(CVector3(0, 1, 0), k, p.meshAngle),
                                          rotateAbout(CVector3(0, 0, 1), k, p.meshAngle)};
                float world[16] = {};
                for (int i = 0; i < 3; ++i)
                {
                    const float sc = p.pMesh->m_Scale[i] * p.meshScale;
                    world[i * 4 + 0] = rows[i].x * sc;
                    world[i * 4 + 1] = rows[i].y * sc;
                    world[i * 4 + 2] = rows[i].z * sc;
                }
                world[12] = centre.x;
                world[13] = centre.y;
                world[14] = centre.z;
                world[15] = 1;
                device.setWorldMatrix(world);
                static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                device.setWorldMatrix(kIdentity);
            }
        }
    }

    // Draws the layer's whole list, from m_pFirst as the newest particle to m_pLast as the oldest.
    // A negative nMax means no limit.
    int CEmberParticleLayer::Render(int nMax, bool bRandomSubset)
    {
        return RenderList(m_pFirst, m_pLast, m_nParticles, nMax, bRandomSubset);
    }

    // Takes a stretch of the particle list in which pNext leads to older particles and pPrev to
    // newer ones. nCount should be the number of particles in that stretch, since the random
    // choice and the sharing among attached emitters are worked out from it. The result counts
    // quads, those of attached emitters included.
    int CEmberParticleLayer::RenderList(CEmberParticle* pNewest, CEmberParticle* pOldest, int nCount, int nMax,
                                        bool bRandomSubset)
    {
        // Refusing a count of zero or less also protects the remainder by nCount in the loop
        // below.
        if (!pNewest || nCount <= 0 || nMax == 0)
            return 0;
        CEmberParticleLibrary& library = *m_pLibrary;
        EmberGraphics::IDevice* device = library.GetDevice();
        if (!device || !library.GetStagingVertices())
            return 0;
        const CEmberParticleLayerPrototype& L = *m_pPrototype;
        int drawn = 0;

        // Emitters carried by particles go below them.
        if (L.m_SubEmitters.GetNumObjects() > 0)
        {
            // The total of own and attached particles is needed just for sharing out a limit, so
            // the attached ones are not counted without one.
            int total = nCount;
            if (nMax >= 0)
                for (CEmberParticle* p = pNewest; p; p = p->pNext)
                    for (SEmberAttachedEmitter& attached : p->attached)
                        total += attached.pEmitter->GetNumParticles();
            for (CEmberParticle* p = pNewest; p; p = p->pNext)
                for (SEmberAttachedEmitter& attached : p->attached)
                {
                    if (nMax < 0)
                    {
                        drawn += attached.pEmitter->Render(-1, bRandomSubset);
                        continue;
                    }
                    // The limit is shared in proportion to particle numbers: with nMax 100 and 400
                    // particles in total, an emitter holding 100 gets 25. The product is formed in
                    // 64 bits so that it cannot overflow.
                    const int share =
                        int(int64_t(nMax) * attached.pEmitter->GetNumParticles() / std::max(total, 1));
                    // Shares are rounded down, so a small emitter may get 0 and is then skipped.
                    if (share > 0)
                        drawn += attached.pEmitter->Render(share, bRandomSubset);
                }
        }

        // Compared after the attached emitters have drawn, because their layers may have changed
        // the state. Quads already queued belong to the old state and have to be flushed before it
        // is replaced.
        if (library.IsAdditive() != L.m_bAdditive || library.IsAlphaBlend() != L.m_bAlphaBlend)
        {
            library.Flush();
            library.SetBlendState(L.m_bAdditive, L.m_bAlphaBlend);
        }
        device->setRenderState(0, 1);
        device->setBlendFunc(L.m_bAlphaBlend ? 4 : 1, L.m_bAdditive ? 1 : 5);

        const bool shortVertices = (library.GetFlags() & EMBER_FLAG_SHORT_VERTICES) != 0;
        const int32_t vertexSize = library.GetVertexSize();
        // A quad takes four vertices, so a batch size of 100 means 400 vertices.
        const int32_t batchVertices = library.GetBatchSize() * 4;
        const bool bgr = device->isBGRColorOrder() != 0;
        uint8_t* staging = library.GetStagingVertices();
        // False at first if quads from an earlier layer are still queued; those go out together
        // with the first ones added here. After any call of drawQueue it is true.
        bool discard = library.GetQueuedVertices() == 0;
        auto drawQueue = [&]() {
            if (library.GetQueuedVertices() > 0)
                library.DrawQueue(discard);
            discard = true;
        };

        // Order: older to newer, or newest first for a blended layer drawn in reverse.
        const bool forward = L.m_bAdditive || !L.m_bReverseDrawOrder;
        // The walk starts at the oldest particle unless one of the branches below moves it.
        CEmberParticle* p = pOldest;
        if (!forward)
        {
            p = pNewest;
        }
        else if (nMax >= 0 && !bRandomSubset)
        {
            p = pNewest;
            for (int i = 0; i < nMax && p != pOldest; ++i)
                p = p->pNext;
        }
        // A limit that covers the whole count turns the random choice off, so nothing is left out
        // by chance.
        const bool all = nMax < 0 || (bRandomSubset && nMax >= nCount);
        const bool random = !all && bRandomSubset;
        CRandom& generator = GetRandom();
        // Counts the particles considered, not those drawn: faint or dead ones skipped further
        // down use up the limit too.
        int candidates = 0;
        SDrawFrame frame;
        for (CEmberParticle* next = nullptr; p; p = next)
        {
            // Found before any of the skips below, so that each continue still moves on. The walk
            // ends at the last particle of the stretch and not at the end of the list, because
            // RenderList can be given part of a longer one.
            next = forward ? (p == pNewest ? nullptr : p->pPrev) : (p == pOldest ? nullptr : p->pNext);
            // The draw reads the leading fields of a record, up to the offset.
            if (next)
                PrefetchParticle(next, offsetof(CEmberParticle, birthCentre));
            if (random)
            {
                // Keeps a particle with a chance of nMax in nCount. With 25 and 100, remainders 0
                // to 24 pass, so about a quarter is drawn and the exact number varies from call to
                // call.
                if (generator.Rand() % uint32_t(nCount) >= uint32_t(nMax))
                    continue;
            }
            else if (!all && candidates++ >= nMax)
            {
                break;
            }
            // Anything at or below 0.01 is skipped, and the negated test also drops a visibility
            // that is not a number.
            if (!(p->visibility > 0.01f) || !p->bAlive)
                continue;
            // Neighbouring particles often share layer and frame, so the frame data is reused
            // until one of the two changes. The layer has to be compared as well, since equal
            // frame numbers in two layers may mean different shapes.
            if (p->pLayer != frame.pLayer || p->nFrame != frame.nFrame)
                setFrame(frame, *p);
            // The current texture is kept in the library, so consecutive layers with the same
            // texture and blend state can share a batch. On a change the queue is drawn first, or
            // the waiting quads would appear with the new texture.
            if (frame.pTexture != library.GetCurrentTexture())
            {
                drawQueue();
                device->setTexture(0, frame.pTexture);
                library.SetCurrentTexture(frame.pTexture);
            }
            // Read after the possible draw above, which can change the count. It gives the place
            // of the new quad in the staging memory.
            const int32_t queued = library.GetQueuedVertices();
            writeQuad(*p, frame, staging + size_t(queued) * size_t(vertexSize), shortVertices, bgr, *device);
            library.SetQueuedVertices(queued + 4);
            ++drawn;
            // Drawing as soon as the batch is full leaves room for the next quad, which is written
            // without a check. A partly filled batch stays queued at the end for a later layer or
            // flush.
            if (queued + 4 >= batchVertices)
                drawQueue();
        }
        return drawn;
    }
}
