// Source and build of the device's programs. Matrices arrive as the engine stores them (row
// vectors); GLSL reads them transposed, so "matrix * vector" gives "vector x matrix".
#include "glprogram.h"

namespace Engine
{
    namespace
    {
        // Attribute locations must match eGLAttribute, and uniform names the strings in
        // findUniforms(); the light arrays limit uLightCount to 8. For pre-transformed vertices
        // aPosition.w holds 1/w, so the position is multiplied by w to cancel GL's later divide
        // while texture coordinates still interpolate in perspective: with aPosition.w 0.5, w is
        // 2, and an x of 0.25 goes out as 0.5 and divides back to 0.25. The light kind is a float,
        // hence the comparisons with 2.5 and 1.5. A light whose falloff sum is not positive shines
        // at full strength.
        const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec2 aTex0;
layout(location = 4) in vec2 aTex1;

uniform int uPreTransformed;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform vec4 uScreenToClip;
uniform vec2 uPixelShift;
uniform int uLighting;
uniform int uHasDiffuse;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform vec4 uAmbient;
uniform int uLightCount;
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightPosition[8];    // w: kind (1 point, 2 spot, 3 directional)
uniform vec4 uLightDirection[8];
uniform vec4 uLightAttenuation[8]; // constant, linear, quadratic, range
uniform vec4 uLightSpot[8];        // cos(theta / 2), cos(phi / 2), falloff
uniform ivec2 uTexCoordIndex;

out vec4 vDiffuse;
out vec2 vTex0;
out vec2 vTex1;

vec4 lit(vec3 position, vec3 normal)
{
    vec4 source = uHasDiffuse != 0 ? aDiffuse : uMaterialDiffuse;
    vec3 ambient = uAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i)
    {
        vec3 toLight;
        float attenuation = 1.0;
        if (uLightPosition[i].w > 2.5)
        {
            toLight = -normalize(uLightDirection[i].xyz);
        }
        else
        {
            vec3 d = uLightPosition[i].xyz - position;
            float distance = length(d);
            if (distance > uLightAttenuation[i].w)
                continue;
            toLight = d / max(distance, 1e-6);
            float falloff = dot(uLightAttenuation[i].xyz, vec3(1.0, distance, distance * distance));
            attenuation = falloff > 0.0 ? 1.0 / falloff : 1.0;
            if (uLightPosition[i].w > 1.5)
            {
                float rho = dot(-toLight, normalize(uLightDirection[i].xyz));
                if (rho <= uLightSpot[i].y)
                    attenuation = 0.0;
                else if (rho < uLightSpot[i].x)
                    attenuation *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
            }
        }
        ambient += uLightAmbient[i].rgb * attenuation;
        diffuse += uLightDiffuse[i].rgb * max(dot(normal, toLight), 0.0) * attenuation;
    }
    vec3 color = uMaterialEmissive.rgb + ambient * uMaterialAmbient.rgb + diffuse * source.rgb;
    return vec4(clamp(color, 0.0, 1.0), source.a);
}

void main()
{
    if (uPreTransformed != 0)
    {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = aPosition.xy * uScreenToClip.xy + uScreenToClip.zw;
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vDiffuse = aDiffuse;
    }
    else
    {
        vec4 world = uWorld * vec4(aPosition.xyz, 1.0);
        vec4 clip = uViewProjection * world;
        clip.z = clip.z * 2.0 - clip.w;     // depth 0..1 onto -1..1
        clip.xy += uPixelShift * clip.w;    // pixel centres sit on whole coordinates
        gl_Position = clip;
        vDiffuse = uLighting != 0 ? lit(world.xyz, normalize(mat3(uWorld) * aNormal)) : aDiffuse;
    }
    vTex0 = uTexCoordIndex.x == 0 ? aTex0 : aTex1;
    vTex1 = uTexCoordIndex.y == 0 ? aTex0 : aTex1;
}
)";

        // ---- Fragment shaders written from the key ----

        // One stage's six states, made safe to write as code: unknown operations select
        // argument 1, unknown arguments read the diffuse colour.
        struct sStageKey
        {
            uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        };

        // The limits also keep each value inside its field of the key, 4 bits for an operation and
        // 2 for an argument; a larger one would spill into its neighbours.
        uint32_t safeOp(uint32_t op) { return op >= 1 && op <= 7 ? op : static_cast<uint32_t>(eTextureOp::kSelectArg1); }
        uint32_t safeArg(uint32_t arg) { return arg <= 3 ? arg : static_cast<uint32_t>(eTextureArg::kDiffuse); }

        // One stage fills 16 bits: colour operation in 0 to 3, its arguments in 4 to 7, alpha
        // operation in 8 to 11, its arguments in 12 to 15. Colour 4, 2, 0 with alpha 2, 0, 1 packs
        // to 0x4224. unpackStage() must mirror every shift.
        uint64_t packStage(const sStageKey& s)
        {
            return uint64_t(s.colorOp) | uint64_t(s.colorArg1) << 4 | uint64_t(s.colorArg2) << 6 | uint64_t(s.alphaOp) << 8 |
                   uint64_t(s.alphaArg1) << 12 | uint64_t(s.alphaArg2) << 14;
        }

        // The masks drop all bits above the stage's 16, so the caller can pass the whole key,
        // shifted down by 16 for stage 1.
        sStageKey unpackStage(uint64_t bits)
        {
            return {uint32_t(bits & 15), uint32_t(bits >> 4 & 3), uint32_t(bits >> 6 & 3), uint32_t(bits >> 8 & 15), uint32_t(bits >> 12 & 3),
                    uint32_t(bits >> 14 & 3)};
        }

        constexpr uint32_t kDisable = static_cast<uint32_t>(eTextureOp::kDisable);

        std::string argument(uint32_t arg, const char* texel, const char* part)
        {
            std::string name;
            switch (static_cast<eTextureArg>(arg))
            {
            case eTextureArg::kCurrent: name = "current"; break;
            case eTextureArg::kTexture: name = texel; break;
            case eTextureArg::kTextureFactor: name = "uTextureFactor"; break;
            default: name = "vDiffuse"; break;
            }
            return name + part;
        }

        // Doubled, quadrupled and added results can pass 1.0, so they are capped: 0.8 * 0.5 * 4.0
        // is 1.6 and becomes 1.0. GLSL's min() takes a vector with a scalar, so the same text
        // serves colour and alpha.
        std::string operation(uint32_t op, const std::string& a, const std::string& b)
        {
            switch (static_cast<eTextureOp>(op))
            {
            case eTextureOp::kModulate: return a + " * " + b;
            case eTextureOp::kModulate2x: return "min(" + a + " * " + b + " * 2.0, 1.0)";
            case eTextureOp::kModulate4x: return "min(" + a + " * " + b + " * 4.0, 1.0)";
            case eTextureOp::kSelectArg2: return b;
            case eTextureOp::kAdd: return "min(" + a + " + " + b + ", 1.0)";
            default: return a;
            }
        }

        // Must be true whenever stageCode() will name the texel, or the shader would use an
        // undeclared variable. It also counts arguments that the operation ignores, which costs at
        // most a spare fetch.
        bool readsTexture(const sStageKey& s)
        {
            const auto texture = static_cast<uint32_t>(eTextureArg::kTexture);
            const bool alphaUsed = s.alphaOp != kDisable;
            return s.colorArg1 == texture || s.colorArg2 == texture || (alphaUsed && (s.alphaArg1 == texture || s.alphaArg2 == texture));
        }

        // The code of one stage: current becomes its result.
        std::string stageCode(const sStageKey& s, int index)
        {
            const std::string texel = "texel" + std::to_string(index);
            std::string code;
            if (readsTexture(s))
                code += "    vec4 " + texel + " = texture(uTexture" + std::to_string(index) + ", vTex" + std::to_string(index) + ");\n";
            // Texture times diffuse in stage 0, with alpha selecting the texture, yields "current
            // = vec4(texel0.rgb * vDiffuse.rgb, texel0.a);". The right side is evaluated in full
            // first, so both parts see the previous stage's result.
            const std::string rgb = operation(s.colorOp, argument(s.colorArg1, texel.c_str(), ".rgb"), argument(s.colorArg2, texel.c_str(), ".rgb"));
            const std::string a = s.alphaOp == kDisable
                                      ? std::string("current.a")
                                      : operation(s.alphaOp, argument(s.alphaArg1, texel.c_str(), ".a"), argument(s.alphaArg2, texel.c_str(), ".a"));
            code += "    current = vec4(" + rgb + ", " + a + ");\n";
            return code;
        }

        std::string fragmentSource(uint64_t key)
        {
            std::string code = "#version 330 core\n"
                               "in vec4 vDiffuse;\nin vec2 vTex0;\nin vec2 vTex1;\n"
                               "uniform sampler2D uTexture0;\nuniform sampler2D uTexture1;\n"
                               "uniform vec4 uTextureFactor;\nuniform int uAlphaRef;\n"
                               "out vec4 fragColor;\n"
                               "void main()\n{\n    vec4 current = vDiffuse;\n";
            const sStageKey stage0 = unpackStage(key);
            const sStageKey stage1 = unpackStage(key >> 16);
            // With stage 0 disabled no stage is written, and the fragment keeps the interpolated
            // diffuse colour.
            if (stage0.colorOp != kDisable)
            {
                code += stageCode(stage0, 0);
                if (stage1.colorOp != kDisable)
                    code += stageCode(stage1, 1);
            }
            // Indexed by the comparison number in the key. Entry 1 never passes, so every fragment
            // is discarded; 0 and 8 write no test at all.
            static const char* const kTests[9] = {"", "false", "a < uAlphaRef", "a == uAlphaRef", "a <= uAlphaRef",
                                                  "a > uAlphaRef", "a != uAlphaRef", "a >= uAlphaRef", ""};
            const uint32_t func = uint32_t(key >> 32 & 15);
            // Alpha is rounded to a whole number from 0 to 255 before it meets uAlphaRef, which
            // makes the equality tests exact: 0.5 becomes 127.5 + 0.5 = 128.
            if (func >= 1 && func <= 7)
                code += std::string("    int a = int(current.a * 255.0 + 0.5);\n    if (!(") + kTests[func] + "))\n        discard;\n";
            code += "    fragColor = current;\n}\n";
            return code;
        }

        // Returns a shader the caller must delete, or 0 with the log in error; error is left alone
        // on success.
        GLuint compile(GLenum kind, const char* source, std::string& error)
        {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (ok != GL_TRUE)
            {
                char log[2048] = {};
                glGetShaderInfoLog(shader, sizeof log, nullptr, log);
                error = std::string("shader compile failed: ") + log;
                glDeleteShader(shader);
                return 0;
            }
            return shader;
        }

        // Names the linker dropped as unused give -1, which glUniform calls silently ignore, so
        // callers need not know what a given fragment shader reads. An array's name gives the
        // location of its first element.
        void findUniforms(GLuint program, sGLUniforms& u)
        {
            const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
            u.preTransformed = at("uPreTransformed");
            u.world = at("uWorld");
            u.viewProjection = at("uViewProjection");
            u.screenToClip = at("uScreenToClip");
            u.pixelShift = at("uPixelShift");
            u.lighting = at("uLighting");
            u.hasDiffuse = at("uHasDiffuse");
            u.materialDiffuse = at("uMaterialDiffuse");
            u.materialAmbient = at("uMaterialAmbient");
            u.materialEmissive = at("uMaterialEmissive");
            u.ambient = at("uAmbient");
            u.lightCount = at("uLightCount");
            u.lightDiffuse = at("uLightDiffuse");
            u.lightAmbient = at("uLightAmbient");
            u.lightPosition = at("uLightPosition");
            u.lightDirection = at("uLightDirection");
            u.lightAttenuation = at("uLightAttenuation");
            u.lightSpot = at("uLightSpot");
            u.texCoordIndex = at("uTexCoordIndex");
            u.textureFactor = at("uTextureFactor");
            u.alphaRef = at("uAlphaRef");
        }
    }

    uint64_t fragmentKey(const sDeviceState& state)
    {
        using S = eTextureStageState;
        const auto stage = [&state](uint32_t index) {
            const auto& s = state.stageStates[index];
            return sStageKey{safeOp(s[uint32_t(S::kColorOp)]),  safeArg(s[uint32_t(S::kColorArg1)]), safeArg(s[uint32_t(S::kColorArg2)]),
                             safeOp(s[uint32_t(S::kAlphaOp)]),  safeArg(s[uint32_t(S::kAlphaArg1)]), safeArg(s[uint32_t(S::kAlphaArg2)])};
        };
        // Stages after a disabled one are off, whatever they hold.
        const sStageKey stage0 = stage(0);
        sStageKey stage1 = stage(1);
        // Cleared to one fixed value, so leftover states in an unused stage do not lead to a
        // second copy of the same program.
        if (stage0.colorOp == kDisable || stage1.colorOp == kDisable)
            stage1 = {kDisable, 0, 0, kDisable, 0, 0};
        // A disabled test and an out-of-range comparison share the key of "always". The reference
        // value stays out of the key because it is a uniform, so changing it needs no new program.
        uint32_t func = state.renderStates[uint32_t(eRenderState::kAlphaFunc)];
        if (state.renderStates[uint32_t(eRenderState::kAlphaTestEnable)] == 0 || func < 1 || func > 8)
            func = static_cast<uint32_t>(eCompare::kAlways);
        return packStage(stage0) | packStage(stage1) << 16 | uint64_t(func) << 32;
    }

    cGLProgramCache::~cGLProgramCache() { release(); }

    void cGLProgramCache::release()
    {
        for (auto& entry : m_programs)
            glDeleteProgram(entry.second->name);
        // Pointers handed out by get() end here. With the map empty and the shader name zeroed
        // below, a second call, such as the destructor's, does nothing.
        m_programs.clear();
        if (m_vertexShader)
            glDeleteShader(m_vertexShader);
        m_vertexShader = 0;
    }

    bool cGLProgramCache::initialise(uint64_t firstKey, std::string& error)
    {
        // The vertex shader comes first because get() links it into each program. If the first
        // program then fails, the shader is kept until release().
        m_vertexShader = compile(GL_VERTEX_SHADER, kVertexSource, error);
        return m_vertexShader != 0 && get(firstKey, error) != nullptr;
    }

    sGLProgram* cGLProgramCache::get(uint64_t key, std::string& error)
    {
        // Each program is held by its own pointer, so the address returned stays valid while the
        // map grows. A failed build is not stored, so the next call with that key tries again.
        const auto found = m_programs.find(key);
        if (found != m_programs.end())
            return found->second.get();

        const std::string source = fragmentSource(key);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, source.c_str(), error);
        if (!fragment)
            return nullptr;
        const GLuint name = glCreateProgram();
        glAttachShader(name, m_vertexShader);
        glAttachShader(name, fragment);
        glLinkProgram(name);
        // The vertex shader is only detached, since later programs link it too. The fragment
        // shader belongs to this program alone; deleting it while attached just marks it, and GL
        // frees it with the program.
        glDetachShader(name, m_vertexShader);
        glDeleteShader(fragment);
        GLint ok = GL_FALSE;
        glGetProgramiv(name, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
        {
            char log[2048] = {};
            glGetProgramInfoLog(name, sizeof log, nullptr, log);
            error = std::string("shader link failed: ") + log;
            glDeleteProgram(name);
            return nullptr;
        }
        auto program = std::make_unique<sGLProgram>();
        program->name = name;
        findUniforms(name, program->uniforms);
        // glUniform1i acts on the program in use, so the new one is made current to set its
        // texture units, once, and the previous one is put back for the caller.
        GLint previous = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        glUseProgram(name);
        glUniform1i(glGetUniformLocation(name, "uTexture0"), 0);
        glUniform1i(glGetUniformLocation(name, "uTexture1"), 1);
        glUseProgram(static_cast<GLuint>(previous));
        // Taken before the move below, which leaves program null.
        sGLProgram* result = program.get();
        m_programs.emplace(key, std::move(program));
        return result;
    }
}
