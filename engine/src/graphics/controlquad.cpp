// The control quad's hold on its shader resource: one use per quad, given back when it goes.
#include "graphics/controlquad.h"

#include "file/resource.h"

#include <utility>

namespace Engine
{
    // A quad owns one counted use of its shader resource, which may be null. Copying takes a
    // further use with addRef(), moving hands the pointer over without touching the count, and
    // setResource() takes over a use the caller already holds. Destruction and
    // releaseFrameResource() both end in releaseResource(), which clears the pointer, so a use is
    // not given back twice.
    sControlQuad::~sControlQuad()
    {
        releaseResource();
    }

    sControlQuad::sControlQuad(const sControlQuad& other)
        : m_subdivisions(other.m_subdivisions)
        , m_uLeft(other.m_uLeft)
        , m_vTop(other.m_vTop)
        , m_uRight(other.m_uRight)
        , m_vBottom(other.m_vBottom)
        , m_shaderConstants(other.m_shaderConstants)
    {
        for (int i = 0; i < 4; ++i)
            m_vertices[i] = other.m_vertices[i];
        // The copy needs a use of its own, since both destructors release. A null resource stays
        // null.
        m_resource = other.m_resource ? other.m_resource->addRef() : nullptr;
    }

    sControlQuad& sControlQuad::operator=(const sControlQuad& other)
    {
        if (this != &other)
        {
            for (int i = 0; i < 4; ++i)
                m_vertices[i] = other.m_vertices[i];
            m_subdivisions = other.m_subdivisions;
            // The use is taken before the old one is dropped. If both quads already share a
            // resource, the count goes from 2 to 3 here and setResource() brings it back to 2.
            setResource(other.m_resource ? other.m_resource->addRef() : nullptr);
            m_uLeft = other.m_uLeft;
            m_vTop = other.m_vTop;
            m_uRight = other.m_uRight;
            m_vBottom = other.m_vBottom;
            m_shaderConstants = other.m_shaderConstants;
        }
        return *this;
    }

    sControlQuad::sControlQuad(sControlQuad&& other) noexcept
        : m_subdivisions(other.m_subdivisions)
        , m_resource(std::exchange(other.m_resource, nullptr))
        , m_uLeft(other.m_uLeft)
        , m_vTop(other.m_vTop)
        , m_uRight(other.m_uRight)
        , m_vBottom(other.m_vBottom)
        , m_shaderConstants(other.m_shaderConstants)
    {
        for (int i = 0; i < 4; ++i)
            m_vertices[i] = other.m_vertices[i];
    }

    sControlQuad& sControlQuad::operator=(sControlQuad&& other) noexcept
    {
        // Without this test a self-move would release the resource and then keep null.
        if (this != &other)
        {
            releaseResource();
            for (int i = 0; i < 4; ++i)
                m_vertices[i] = other.m_vertices[i];
            m_subdivisions = other.m_subdivisions;
            m_resource = std::exchange(other.m_resource, nullptr);
            m_uLeft = other.m_uLeft;
            m_vTop = other.m_vTop;
            m_uRight = other.m_uRight;
            m_vBottom = other.m_vBottom;
            m_shaderConstants = other.m_shaderConstants;
        }
        return *this;
    }

    void sControlQuad::setResource(iResource* resource)
    {
        if (resource == m_resource)
        {
            // The caller's use of the same resource is one too many.
            if (resource)
                resource->release();
            return;
        }
        releaseResource();
        m_resource = resource;
    }

    void sControlQuad::releaseResource()
    {
        if (m_resource)
            m_resource->release();
        // Clearing the pointer lets the destructor run after an early release without releasing
        // again.
        m_resource = nullptr;
    }

    void releaseFrameResource(sControlQuad& quad)
    {
        quad.releaseResource();
    }
}
