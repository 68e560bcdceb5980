// The plain GL quad drawer the device benchmark compares against: the least GL can do for the
// same picture (one program, one buffer orphaned and refilled per frame, one indexed draw).
#include "glreferencequads.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace Engine
{
    namespace
    {
        // uScreen holds the scale in xy and the offset in zw that take pixel positions to clip
        // space. The z of a vertex is read but not used: all quads lie at depth 0.
        const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTex;
uniform vec4 uScreen;
out vec4 vColor;
out vec2 vTex;
void main()
{
    gl_Position = vec4(aPosition.xy * uScreen.xy + uScreen.zw, 0.0, 1.0);
    vColor = aColor;
    vTex = aTex;
}
)";
        // The vertex colour multiplies the texel, alpha included, and that alpha then drives the
        // blending set in create.
        const char* const kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vTex;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vTex) * vColor;
}
)";

        // Returns 0 when the source does not compile, which create takes as failure.
        GLuint compile(GLenum kind, const char* source)
        {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            return ok == GL_TRUE ? shader : 0;
        }
    }

    // The GL object names start at 0, which the glDelete calls ignore.
    struct cGLReferenceQuads::sData
    {
        GLuint program = 0;
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint texture = 0;
        uint32_t maxQuads = 0;
    };

    cGLReferenceQuads::cGLReferenceQuads(std::unique_ptr<sData> data) : m_data(std::move(data)) {}

    // The context the objects were made in has to be current here, or the names would be deleted
    // in the wrong one.
    cGLReferenceQuads::~cGLReferenceQuads()
    {
        glDeleteProgram(m_data->program);
        glDeleteVertexArrays(1, &m_data->vertexArray);
        glDeleteBuffers(1, &m_data->vertices);
        glDeleteBuffers(1, &m_data->indices);
        glDeleteTextures(1, &m_data->texture);
    }

    // Leaves the program, vertex array, texture, blending and viewport set in the context.
    // drawFrame relies on them and does not set them again, so other GL code in between has to
    // restore them.
    std::unique_ptr<cGLReferenceQuads> cGLReferenceQuads::create(const uint32_t* pixels, int textureWidth, int textureHeight, uint32_t maxQuads,
                                                                 int width, int height, std::string& error)
    {
        auto data = std::make_unique<sData>();
        data->maxQuads = maxQuads;
        const GLuint vertex = compile(GL_VERTEX_SHADER, kVertex);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragment);
        if (!vertex || !fragment)
        {
            error = "reference shaders do not compile";
            return nullptr;
        }
        data->program = glCreateProgram();
        glAttachShader(data->program, vertex);
        glAttachShader(data->program, fragment);
        glLinkProgram(data->program);
        // The shaders are still attached, so GL only marks them and frees them along with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        // glUniform writes to the program in use, so this comes first. A program that failed to
        // link raises a GL error here, which the check at the end picks up.
        glUseProgram(data->program);
        // The same half-pixel placement as the device, so both draw the same pixels.
        const float shift = 63.0f / 128.0f;
        // Pixels map to -1..1 with y turned to run downwards. The shift is 0.4921875 of a pixel: a
        // left edge at x = 10 lands at 10.492, just before the pixel centre at 10.5, so pixel 10
        // is covered without a tie on the centre.
        glUniform4f(glGetUniformLocation(data->program, "uScreen"), 2.0f / float(width), -2.0f / float(height), 2.0f * shift / float(width) - 1.0f,
                    1.0f - 2.0f * shift / float(height));
        glUniform1i(glGetUniformLocation(data->program, "uTexture"), 0);

        glGenVertexArrays(1, &data->vertexArray);
        glBindVertexArray(data->vertexArray);
        glGenBuffers(1, &data->vertices);
        glBindBuffer(GL_ARRAY_BUFFER, data->vertices);
        glEnableVertexAttribArray(0);
        // A vertex is 24 bytes: position at 0, colour at 12, texture coordinates at 16. Each
        // pointer call records the buffer now bound, so that buffer has to be bound first; its
        // storage can come later.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        // GL_BGRA in place of a size reads the bytes as blue, green, red, alpha, the little-endian
        // layout of 0xAARRGGBB. GL demands the normalised flag with it.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));

        std::vector<uint16_t> indices(static_cast<size_t>(maxQuads) * 6);
        for (uint32_t q = 0; q < maxQuads; ++q)
        {
            // Sixteen-bit indices reach vertex 65535, the last corner of quad 16383, so maxQuads
            // may be at most 16384.
            const auto v = static_cast<uint16_t>(q * 4);
            // Two triangles share the edge between corners 1 and 2; quad 1 gives 4, 5, 6 and 5, 6,
            // 7. With corners in Z order the two wind in opposite directions, so face culling has
            // to stay off.
            const uint16_t pattern[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3)};
            std::copy(pattern, pattern + 6, indices.begin() + q * 6);
        }
        glGenBuffers(1, &data->indices);
        // The bound vertex array remembers this index buffer, so drawFrame need not bind it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, data->indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);

        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &data->texture);
        glBindTexture(GL_TEXTURE_2D, data->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded, so the level range ends there and the filters use no mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, width, height);
        // GL keeps an error until it is read, so one check covers all the calls above. An error
        // left over from before create would also fail it.
        if (glGetError() != GL_NO_ERROR)
        {
            error = "reference set-up failed";
            return nullptr;
        }
        return std::unique_ptr<cGLReferenceQuads>(new cGLReferenceQuads(std::move(data)));
    }

    void cGLReferenceQuads::drawFrame(const void* vertices, uint32_t quadCount)
    {
        // The index buffer was filled for maxQuads only; quads beyond that are dropped.
        if (quadCount > m_data->maxQuads)
            quadCount = m_data->maxQuads;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, m_data->vertices);
        // New storage each frame lets the driver keep the old block for draws still under way
        // instead of waiting for them. 100 quads take 9600 bytes.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount) * 4 * 24, vertices, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}
