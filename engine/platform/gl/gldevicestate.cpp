// The GL device's state changes: render and stage states mapped onto GL, reached only when a
// value really changed (the shared bookkeeping compares first).
#include "gldeviceimpl.h"

namespace Engine
{
    namespace
    {
        // Values outside the list fall through to the caller's fallback. applyBlend passes GL_ONE
        // for the source and GL_ZERO for the destination, so a pair of unlisted factors simply
        // overwrites the picture.
        GLenum blendFactor(uint32_t value, GLenum fallback)
        {
            switch (static_cast<eBlend>(value))
            {
            case eBlend::kZero: return GL_ZERO;
            case eBlend::kOne: return GL_ONE;
            case eBlend::kSrcColor: return GL_SRC_COLOR;
            case eBlend::kInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
            case eBlend::kSrcAlpha: return GL_SRC_ALPHA;
            case eBlend::kInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
            case eBlend::kDestAlpha: return GL_DST_ALPHA;
            case eBlend::kInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
            case eBlend::kDestColor: return GL_DST_COLOR;
            case eBlend::kInvDestColor: return GL_ONE_MINUS_DST_COLOR;
            case eBlend::kSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
            }
            return fallback;
        }

        // Unlisted operations become plain addition, which leaves the blend factors in charge of
        // the result.
        GLenum blendEquation(uint32_t value)
        {
            switch (static_cast<eBlendOp>(value))
            {
            case eBlendOp::kSubtract: return GL_FUNC_SUBTRACT;
            case eBlendOp::kRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
            case eBlendOp::kMin: return GL_MIN;
            case eBlendOp::kMax: return GL_MAX;
            default: return GL_FUNC_ADD;
            }
        }

        GLenum compareFunction(uint32_t value)
        {
            switch (static_cast<eCompare>(value))
            {
            case eCompare::kNever: return GL_NEVER;
            case eCompare::kLess: return GL_LESS;
            case eCompare::kEqual: return GL_EQUAL;
            case eCompare::kLessEqual: return GL_LEQUAL;
            case eCompare::kGreater: return GL_GREATER;
            case eCompare::kNotEqual: return GL_NOTEQUAL;
            case eCompare::kGreaterEqual: return GL_GEQUAL;
            default: return GL_ALWAYS;
            }
        }

        // The saturating steps map to GL_INCR and GL_DECR, which clamp, and the plain ones to the
        // WRAP forms: at 255 in an 8-bit stencil buffer, kIncrSat stays at 255 while kIncr goes to
        // 0.
        GLenum stencilOperation(uint32_t value)
        {
            switch (static_cast<eStencilOp>(value))
            {
            case eStencilOp::kZero: return GL_ZERO;
            case eStencilOp::kReplace: return GL_REPLACE;
            case eStencilOp::kIncrSat: return GL_INCR;
            case eStencilOp::kDecrSat: return GL_DECR;
            case eStencilOp::kInvert: return GL_INVERT;
            case eStencilOp::kIncr: return GL_INCR_WRAP;
            case eStencilOp::kDecr: return GL_DECR_WRAP;
            default: return GL_KEEP;
            }
        }

        GLint addressMode(uint32_t value)
        {
            switch (static_cast<eTextureAddress>(value))
            {
            case eTextureAddress::kMirror: return GL_MIRRORED_REPEAT;
            case eTextureAddress::kClamp: return GL_CLAMP_TO_EDGE;
            default: return GL_REPEAT;
            }
        }

        // Every value from kLinear upwards counts as linear. No mipmap filter is ever returned, so
        // minification samples the base level only, in keeping with onStageState passing over
        // kMipFilter.
        GLint filterMode(uint32_t value)
        {
            return value >= static_cast<uint32_t>(eTextureFilter::kLinear) ? GL_LINEAR : GL_NEAREST;
        }

        void enable(GLenum capability, bool on)
        {
            if (on)
                glEnable(capability);
            else
                glDisable(capability);
        }
    }

    // Pushes the stored states to GL without comparing them first, for when GL's own state can't
    // be assumed to match. The textures are the exception: bindStageTexture still skips names
    // found in boundTextures, so that cache must be right before this runs. States that live in
    // uniforms or in the program key are left to useProgram.
    void cGLDevice::applyAllStates()
    {
        enable(GL_BLEND, renderState(eRenderState::kAlphaBlendEnable) != 0);
        applyBlend();
        glBlendEquation(blendEquation(renderState(eRenderState::kBlendOp)));
        applyStencil();
        applyDepth();
        applyCull();
        applyColorMask();
        applyFillMode();
        for (uint32_t stage = 0; stage < kStageCount; ++stage)
        {
            applySampler(stage);
            bindStageTexture(stage);
        }
        applyViewport();
    }

    // A change takes one of three routes: straight to GL, a raised group version that makes
    // useProgram upload a uniform at the next draw, or a dirty program key. The apply functions
    // read renderState() rather than the value given here, so the new value must already be stored
    // when this is called.
    void cGLDevice::onRenderState(eRenderState state, uint32_t value)
    {
        switch (state)
        {
        case eRenderState::kAlphaBlendEnable: enable(GL_BLEND, value != 0); break;
        case eRenderState::kSrcBlend:
        case eRenderState::kDestBlend: applyBlend(); break;
        case eRenderState::kBlendOp: glBlendEquation(blendEquation(value)); break;
        // The alpha test's switch and comparison may select another program, so the key has to be
        // worked out again. The reference value below is only a uniform and keeps the program.
        case eRenderState::kAlphaTestEnable:
        case eRenderState::kAlphaFunc: m_gl.programKeyDirty = true; break;
        case eRenderState::kAlphaRef: ++m_gl.versions[kGroupAlphaRef]; break;
        case eRenderState::kStencilEnable:
        case eRenderState::kStencilFail:
        case eRenderState::kStencilZFail:
        case eRenderState::kStencilPass:
        case eRenderState::kStencilFunc:
        case eRenderState::kStencilRef:
        case eRenderState::kStencilMask:
        case eRenderState::kStencilWriteMask: applyStencil(); break;
        case eRenderState::kZEnable:
        case eRenderState::kZWriteEnable:
        case eRenderState::kZFunc: applyDepth(); break;
        case eRenderState::kCullMode: applyCull(); break;
        case eRenderState::kColorWriteEnable: applyColorMask(); break;
        case eRenderState::kFillMode: applyFillMode(); break;
        case eRenderState::kTextureFactor: ++m_gl.versions[kGroupTextureFactor]; break;
        case eRenderState::kLighting:
        case eRenderState::kAmbient: ++m_gl.versions[kGroupLighting]; break;
        default: break; // dithering and vertex blending are read when drawing
        }
    }

    void cGLDevice::applyFillMode()
    {
        const uint32_t mode = renderState(eRenderState::kFillMode);
        glPolygonMode(GL_FRONT_AND_BACK, mode == static_cast<uint32_t>(eFillMode::kWireframe) ? GL_LINE
                                         : mode == static_cast<uint32_t>(eFillMode::kPoint)   ? GL_POINT
                                                                                              : GL_FILL);
    }

    // GL takes both factors in one call, so a change of either one sends the pair again from the
    // stored state.
    void cGLDevice::applyBlend()
    {
        glBlendFunc(blendFactor(renderState(eRenderState::kSrcBlend), GL_ONE), blendFactor(renderState(eRenderState::kDestBlend), GL_ZERO));
    }

    void cGLDevice::applyStencil()
    {
        enable(GL_STENCIL_TEST, renderState(eRenderState::kStencilEnable) != 0);
        // GL wants reference and read mask together with the function, hence one method for all
        // the stencil states. The reference is cut to its low 8 bits: 0x1FF is passed as 255.
        glStencilFunc(compareFunction(renderState(eRenderState::kStencilFunc)), static_cast<GLint>(renderState(eRenderState::kStencilRef) & 0xFF), renderState(eRenderState::kStencilMask));
        glStencilOp(stencilOperation(renderState(eRenderState::kStencilFail)), stencilOperation(renderState(eRenderState::kStencilZFail)), stencilOperation(renderState(eRenderState::kStencilPass)));
        // The write mask also limits what glClear can change in the stencil buffer, not just
        // draws.
        glStencilMask(renderState(eRenderState::kStencilWriteMask));
    }

    void cGLDevice::applyDepth()
    {
        // With GL_DEPTH_TEST off GL writes no depth either, whatever the mask on the next line
        // says.
        enable(GL_DEPTH_TEST, renderState(eRenderState::kZEnable) != 0);
        glDepthMask(renderState(eRenderState::kZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
        glDepthFunc(compareFunction(renderState(eRenderState::kZFunc)));
    }

    void cGLDevice::applyCull()
    {
        // Windings are judged as they appear on screen, which this device does not mirror.
        const uint32_t mode = renderState(eRenderState::kCullMode);
        enable(GL_CULL_FACE, mode == static_cast<uint32_t>(eCull::kClockwise) || mode == static_cast<uint32_t>(eCull::kCounterClockwise));
        glCullFace(GL_BACK);
        // GL always culls the back face here, so the choice is made by naming the front: to cull
        // clockwise triangles, counter-clockwise ones are declared front. For the other modes
        // clockwise is front, which matters for culling only when the test above enabled it.
        glFrontFace(mode == static_cast<uint32_t>(eCull::kClockwise) ? GL_CCW : GL_CW);
    }

    void cGLDevice::applyColorMask()
    {
        // The picture has no alpha to show (as a back buffer without alpha): its alpha stays 1.
        const uint32_t mask = renderState(eRenderState::kColorWriteEnable);
        glColorMask((mask & kColorWriteRed) != 0, (mask & kColorWriteGreen) != 0, (mask & kColorWriteBlue) != 0,
                    !m_gl.framebufferHasAlpha && (mask & kColorWriteAlpha) != 0);
    }

    // The value itself isn't needed: each route reads the stored state later, or at once in
    // applySampler. The default branch may mark the key dirty for a state that doesn't alter it;
    // that costs a recomputation, as useProgram keeps the program when the key comes out equal.
    void cGLDevice::onStageState(uint32_t stage, eTextureStageState state, uint32_t)
    {
        switch (state)
        {
        case eTextureStageState::kAddressU:
        case eTextureStageState::kAddressV:
        case eTextureStageState::kMagFilter:
        case eTextureStageState::kMinFilter: applySampler(stage); break;
        case eTextureStageState::kMipFilter: break;
        case eTextureStageState::kTexCoordIndex: ++m_gl.versions[kGroupTexCoords]; break;
        default: m_gl.programKeyDirty = true; break;
        }
    }

    // The settings go to the stage's sampler object, which overrides the texture's own parameters.
    // They therefore belong to the stage and needn't be sent again when another texture is bound
    // there.
    void cGLDevice::applySampler(uint32_t stage)
    {
        const auto& s = m_state.stageStates[stage];
        const GLuint sampler = m_gl.samplers[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, addressMode(s[static_cast<uint32_t>(eTextureStageState::kAddressU)]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, addressMode(s[static_cast<uint32_t>(eTextureStageState::kAddressV)]));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filterMode(s[static_cast<uint32_t>(eTextureStageState::kMagFilter)]));
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filterMode(s[static_cast<uint32_t>(eTextureStageState::kMinFilter)]));
    }

    void cGLDevice::onTexture(uint32_t stage) { bindStageTexture(stage); }

    void cGLDevice::bindStageTexture(uint32_t stage)
    {
        const cStoredTexture* texture = m_state.textures[stage];
        // A stage with no texture gets the white one, so its unit always has a texture bound to
        // sample.
        const GLuint name = texture ? static_cast<const cGLTexture*>(texture)->name() : m_gl.whiteTexture;
        if (m_gl.boundTextures[stage] == name)
            return;
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, name);
        // Parks the active unit just past the stages' units, 0 to kStageCount - 1. A later
        // glBindTexture that selects no unit then can't replace a stage's texture without
        // boundTextures knowing.
        glActiveTexture(GL_TEXTURE0 + kStageCount);
        m_gl.boundTextures[stage] = name;
    }

    void cGLDevice::onShaderConstants()
    {
        // The constants feed the transform only while a vertex shader is set; otherwise useProgram
        // builds it from the world, view and projection matrices and an upload would be wasted.
        if (m_state.vertexShader)
            ++m_gl.versions[kGroupTransform];
    }

    void cGLDevice::onViewport() { applyViewport(); }

    void cGLDevice::applyViewport()
    {
        const sViewport& vp = m_state.viewport;
        // Viewports here count y from the top, GL from the bottom. With a back buffer 600 high, y
        // = 100 and height = 200 give 600 - 100 - 200 = 300 as GL's lower edge.
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(m_state.backBufferHeight - vp.y - vp.height), static_cast<GLsizei>(vp.width),
                   static_cast<GLsizei>(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
        // useProgram derives screenToClip and pixelShift from the viewport, so each program has to
        // refresh them before its next draw.
        ++m_gl.versions[kGroupScreen];
    }
}
