// States: construction, copying, comparison and the setters of the held texture, mesh and
// animation with their use counts.
#include "ui/state.h"

#include "debug.h"
#include "enginestring.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"

namespace Engine
{
    namespace
    {
        // Null is accepted here and in giveBack, so an empty slot needs no check at the call.
        void hold(iResource* resource)
        {
            if (resource)
                resource->addRef();
        }

        void giveBack(iResource* resource)
        {
            if (resource)
                resource->release();
        }
    }

    cState::cState()
    {
        // An atlasIndex of -1 marks a state without a sub-texture record, the same value
        // applySubTexture falls back to.
        m_sub_texture.atlasIndex = -1;
    }

    cState::cState(const cState& other)
        : m_sub_texture(other.m_sub_texture)
        , m_animframe_list(other.m_animframe_list)
        , m_frame_size(other.m_frame_size)
        , m_anim_length(other.m_anim_length)
        , m_anim_frames_count(other.m_anim_frames_count)
        , m_anim_columns(other.m_anim_columns)
        , m_anim_rows(other.m_anim_rows)
        , m_play_animation(other.m_play_animation)
        , m_anim_loop(other.m_anim_loop)
        , m_animation(other.m_animation)
        , m_mesh(other.m_mesh)
        , m_texture(other.m_texture)
    {
        // The initialisers copied bare pointers. Each state gives back one use of its own in the
        // destructor, so the copy must add one use for each resource it now shares.
        hold(m_animation);
        hold(m_mesh);
        hold(m_texture);
    }

    cState& cState::operator=(const cState& other)
    {
        if (this == &other)
            return *this;
        // The pointer is replaced here rather than through setTexture, which would look up the
        // sub-texture again by the texture's name. The source's record is copied further down
        // instead.
        if (m_texture != other.m_texture)
        {
            hold(other.m_texture);
            releaseTexture();
            m_texture = other.m_texture;
        }
        // Needs no comparison first: setMesh with the mesh already held adds one use and gives one
        // back.
        setMesh(other.m_mesh);
        if (m_animation != other.m_animation)
            setAnimation(other.m_animation);
        m_anim_length = other.m_anim_length;
        m_anim_frames_count = other.m_anim_frames_count;
        m_anim_columns = other.m_anim_columns;
        m_anim_rows = other.m_anim_rows;
        m_play_animation = other.m_play_animation;
        m_anim_loop = other.m_anim_loop;
        m_sub_texture = other.m_sub_texture;
        m_animframe_list = other.m_animframe_list;
        m_frame_size = other.m_frame_size;
        return *this;
    }

    cState::~cState()
    {
        releaseTexture();
        giveBack(m_mesh);
        giveBack(m_animation);
    }

    bool cState::operator!=(const cState& other) const
    {
        return m_texture != other.m_texture || m_animation != other.m_animation || m_mesh != other.m_mesh
               || m_anim_columns != other.m_anim_columns || m_anim_rows != other.m_anim_rows
               || m_anim_frames_count != other.m_anim_frames_count || m_anim_length != other.m_anim_length
               || m_anim_loop != other.m_anim_loop || m_play_animation != other.m_play_animation
               || m_frame_size.x != other.m_frame_size.x || m_frame_size.y != other.m_frame_size.y;
    }

    // Clearing the pointer makes a second call harmless, so the use is given back once. The
    // sub-texture record is left for the caller to replace.
    void cState::releaseTexture()
    {
        giveBack(m_texture);
        m_texture = nullptr;
    }

    void cState::setMesh(iMesh* mesh)
    {
        // The new mesh is held before the old one is given back. If both are the same and this
        // state has the only use, the count goes 1, 2, 1 and never touches 0.
        hold(mesh);
        giveBack(m_mesh);
        m_mesh = mesh;
    }

    void cState::setAnimation(cAnimation* animation)
    {
        hold(animation);
        giveBack(m_animation);
        m_animation = animation;
    }

    void cState::setTexture(cTexture* texture)
    {
        // An atlas page is reported but still taken.
        if (texture && texture->isAtlas())
            reportAssertion("false", __FILE__, __LINE__);
        hold(texture);
        releaseTexture();
        m_texture = texture;
        if (texture)
            applySubTexture(texture->getName());
    }

    // Reads the held texture, so m_texture must be set before the call. The name is looked up only
    // when that texture is an atlas.
    void cState::applySubTexture(const std::string& name)
    {
        iResourceManager* resources = iResourceManager::getInstance();
        // A page named by its own file has no record: it shows whole.
        if (m_texture && m_texture->isAtlas() && resources && resources->isSubTexture(name))
        {
            m_sub_texture = resources->getSubTexture(name);
            return;
        }
        // Replaces whatever record an earlier texture left, so its atlas part is not applied to
        // the new one.
        m_sub_texture = sSubTextureInfo();
        m_sub_texture.atlasIndex = -1;
    }

    std::string cState::getTextureName() const
    {
        iResourceManager* resources = iResourceManager::getInstance();
        if (!m_texture || !resources)
            return std::string();
        // Only a thrown cString<char> is turned into an empty name; an exception of another type
        // reaches the caller.
        try
        {
            return resources->getResourceName(m_texture);
        }
        catch (const cString<char>&)
        {
            return std::string(); // not registered
        }
    }
}
