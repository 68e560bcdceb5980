// The visual description of an engine control: its texture (or atlas sub-texture), how the
// texture is cut into animation frames (a grid, or frames listed in an animation description
// file), and its mesh and skeletal animation. Each resource is held with one use.
#pragma once

#include "rect.h"
#include "resource/texturetable.h"
#include "vector2.h"

#include <string>
#include <vector>

namespace Engine
{
    class iXML;
    class cTexture;
    class iMesh;
    class cAnimation;

    // A frame of an animation description: where its picture lies and how it is offset.
    struct sStateFrame
    {
        cVector2 offset;
        cRect rect;
    };

    class cState
    {
    public:
        // No resources, one frame of a one-cell grid, one second long, looping, not playing.
        cState();
        // Shares the other's texture, mesh and animation, one more use each.
        cState(const cState& other);
        // Takes the other's resources (the mesh and animation through the virtual setters)
        // and its frame description.
        cState& operator=(const cState& other);
        // Gives back the texture, the mesh and the animation.
        virtual ~cState();

        // True when the resources, the grid, the length, the loop or play flag or the frame
        // size differ (the frame list and the sub-texture are not compared).
        bool operator!=(const cState& other) const;
        bool operator==(const cState& other) const { return !(*this != other); }

        // Reads the state keys of a control's element and replaces the three resources.
        virtual void load(iXML* node);
        // The texture, or null.
        virtual cTexture* getTexture() const { return m_texture; }
        // Holds another mesh (null: none), giving back the old one.
        virtual void setMesh(iMesh* mesh);
        // Holds another animation (null: none), giving back the old one.
        virtual void setAnimation(cAnimation* animation);

        // Holds another texture (null: none) and takes its sub-texture record. An atlas page is
        // a caller's mistake (assertion): pages are reached through sub-texture names.
        void setTexture(cTexture* texture);
        // Holds the texture of a name (empty: none) and its sub-texture record.
        void setTextureByName(const std::string& name);
        // The atlas record of the name when the held texture is an atlas page, else none.
        void applySubTexture(const std::string& name);
        // The registered name of the held texture; empty without one.
        std::string getTextureName() const;

        // The mesh, or null.
        iMesh* getMesh() const { return m_mesh; }
        // The skeletal animation, or null.
        cAnimation* getAnimation() const { return m_animation; }
        // Where the picture lies in its atlas page; atlasIndex -1 when not in an atlas.
        const sSubTextureInfo& getSubTexture() const { return m_sub_texture; }
        // The frames of an animation description (empty for a grid).
        const std::vector<sStateFrame>& getFrames() const { return m_animframe_list; }
        // The size of one described frame.
        const cVector2& getFrameSize() const { return m_frame_size; }
        // The frame animation's length in seconds.
        float getAnimLength() const { return m_anim_length; }
        // Number of frames (at least 1).
        unsigned getFrameCount() const { return m_anim_frames_count; }
        // Frames per row of the texture (at least 1).
        unsigned getColumns() const { return m_anim_columns; }
        // Rows of frames in the texture (at least 1).
        unsigned getRows() const { return m_anim_rows; }
        // The frame animation plays.
        bool isPlaying() const { return m_play_animation; }
        // The frame animation loops.
        bool isLooping() const { return m_anim_loop; }

    protected:
        sSubTextureInfo m_sub_texture;
        std::vector<sStateFrame> m_animframe_list;
        cVector2 m_frame_size;
        float m_anim_length = 1.0f;
        unsigned m_anim_frames_count = 1;
        unsigned m_anim_columns = 1;
        unsigned m_anim_rows = 1;
        bool m_play_animation = false;
        bool m_anim_loop = true;
        cAnimation* m_animation = nullptr;
        iMesh* m_mesh = nullptr;
        cTexture* m_texture = nullptr;

    private:
        // Gives back the held texture.
        void releaseTexture();
        // Reads the frames of an animation description file; returns its texture name.
        std::string loadDescription(const std::string& fileName);
    };
}
