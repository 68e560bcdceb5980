// The engine's drawable element: a view that is also a state. It shows a texture, a frame of a
// texture animation or a mesh at a position, size, angle, colour and transparency, is drawn in
// the order of its depth while attached, and rebuilds its geometry only after a change.
#pragma once

#include "dxcolor.h"
#include "graphics/controlquad.h"
#include "ui/controlmesh.h"
#include "ui/state.h"
#include "ui/view.h"
#include "vector2.h"
#include "vector3.h"

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace Engine
{
    class cControl : public cView, public cState
    {
    public:
        // A task run by runTasks; returning true removes it.
        using Task = std::function<bool(cControl*)>;

        // A hidden control under the parent, opaque, white, of size 1 x 1 at (0, 0).
        explicit cControl(cView* parent);
        // Copies the properties and the animation time; geometry, mesh record and tasks start
        // fresh and the blend countdown at 0.
        cControl(const cControl& other);
        cControl& operator=(const cControl&) = delete;
        // Leaves the controls set and detaches; deleted only through cScavenger like any view.
        ~cControl() override;

        // 1.
        int getKind() const override { return 1; }
        // Counts the animation blend down by the frame's time step, then the view's render.
        void render() override;
        // Reads the view keys, the control keys and the state keys of the element.
        void load(iXML* node) override;
        // Joins the controls set, then attaches as a view.
        void attach() override;
        // Leaves the controls set, then detaches as a view.
        void detach() override;
        // Marks the geometry for rebuilding, then refreshes the children.
        void refreshChildren() override;
        // Another mesh stops a running blend.
        void setMesh(iMesh* mesh) override;
        // Another animation; with blending on, a visible control keeps the outgoing pose and
        // fades it out over the blend time when the skeletons match.
        void setAnimation(cAnimation* animation) override;

        // Property accessors. A setter stores and marks the geometry for rebuilding only when
        // the value changes; the "plain" ones store without either.
        // The angle in degrees.
        virtual const float& getAngle() const { return m_angle; }
        virtual void setAngle(const float& angle);
        // The transparency target of the colour ("alpha").
        virtual float* getTargetAlpha() const { return m_alphaTarget; }
        virtual void setTargetAlpha(const float& alpha);
        // Full width and height.
        virtual const cVector2& getSize() const { return m_size; }
        virtual void setSize(const cVector2& size);
        // The time in the frame animation, seconds.
        virtual const float& getAnimTime() const { return m_animTime; }
        virtual void setAnimTime(const float& time);
        // The size of one repetition of the texture; (0, 0) stretches it.
        virtual const cVector2& getTile() const { return m_tile; }
        virtual void setTile(const cVector2& tile);
        // Mirrored horizontally.
        virtual const bool& getInverseX() const { return m_inverseX; }
        virtual void setInverseX(const bool& inverse);
        // Mirrored vertically.
        virtual const bool& getInverseY() const { return m_inverseY; }
        virtual void setInverseY(const bool& inverse);
        // Cross-fades two frames.
        virtual const bool& getDoubleAnimRender() const { return m_doubleAnimRender; }
        virtual void setDoubleAnimRender(const bool& on);
        // Draws its quads from the quad list.
        virtual const bool& getMultiSprites() const { return m_multiSprites; }
        virtual void setMultiSprites(const bool& on);
        // The colour; its alpha is the transparency target.
        virtual const DXColor& getColor() const { return m_color; }
        virtual void setColor(const DXColor& color);
        // The mesh's scale.
        virtual const cVector3& getScale() const { return m_scale; }
        virtual void setScale(const cVector3& scale);
        // The mesh's turn about the vertical axis, radians.
        virtual const float& getYaw() const { return m_yaw; }
        virtual void setYaw(const float& yaw);
        // The mesh's tilt about the horizontal axis, radians.
        virtual const float& getPitch() const { return m_pitch; }
        virtual void setPitch(const float& pitch);
        // Lighting for the mesh.
        virtual const bool& getLightingEnable() const { return m_lightingEnable; }
        virtual void setLightingEnable(const bool& on);
        // The graphics device's light set for the mesh.
        virtual const int32_t& getLightTable() const { return m_lightTable; }
        virtual void setLightTable(const int32_t& table);
        // The mesh material's colours and specular power.
        virtual const DXColor& getAmbientColor() const { return m_ambientColor; }
        virtual void setAmbientColor(const DXColor& color);
        virtual const DXColor& getSpecularColor() const { return m_specularColor; }
        virtual void setSpecularColor(const DXColor& color);
        virtual const DXColor& getEmissiveColor() const { return m_emissiveColor; }
        virtual void setEmissiveColor(const DXColor& color);
        virtual const float& getPower() const { return m_power; }
        virtual void setPower(const float& power);
        // Blending between skeletal animations (plain).
        virtual const bool& getAniblend() const { return m_aniblend; }
        virtual void setAniblend(const bool& on) { m_aniblend = on; }
        // Seconds left of the running blend (plain).
        virtual const float& getBlendTimeLeft() const { return m_blendTimeLeft; }
        virtual void setBlendTimeLeft(const float& seconds) { m_blendTimeLeft = seconds; }
        // Seconds a blend takes (plain).
        virtual const float& getAnimBlendTime() const { return m_animBlendTime; }
        virtual void setAnimBlendTime(const float& seconds) { m_animBlendTime = seconds; }

        // Moves the control's centre and every child control with it.
        virtual void setPosition(const cVector2& position);
        // The render flags handed to the graphics device (plain).
        virtual uint32_t getRenderType() const { return m_renderType; }
        virtual void setRenderType(uint32_t flags) { m_renderType = flags; }
        // The frame index of the animation time.
        virtual int getFrame() const;
        // The animation time of a frame index; nothing when it is the present frame.
        virtual void setFrame(int frame);
        // The depth (draw order, the mesh's z); children move by the same amount and an
        // attached control takes its new place in the drawing order at once.
        virtual void setDeep(float deep);
        // True when the point lies in the rotated rectangle, edges included.
        virtual bool isInside(const cVector2& point) const;
        // Called when a non-looping animation time runs past the end; nothing here.
        virtual void onAnimationEnd() {}
        // Fills the mesh record from the state and the properties.
        virtual void fillMeshRecord();
        // Rebuilds the quads or the mesh record when marked.
        virtual void prepare();
        // Builds one quad of a frame with the colour's alpha times the factor.
        virtual void buildQuad(sControlQuad& quad, int frame, float alphaFactor);
        // Makes the list exactly one quad and builds it.
        virtual void buildMultiQuads(std::vector<sControlQuad>& quads, int frame, float alphaFactor);

        // The centre.
        const cVector2& getPosition() const { return m_position; }
        // The depth.
        float getDeep() const { return m_deep; }
        // True while the geometry waits to be rebuilt.
        bool isDirty() const { return m_dirty; }
        // Marks the geometry for rebuilding; with now set, rebuilds at once.
        void markDirty(bool now);
        // The quad to draw (the first of the list with MultiSprites), rebuilt first.
        const sControlQuad& getQuad();
        // The second quad of DoubleAnimRender (the next frame), rebuilt first.
        const sControlQuad& getSecondQuad();
        // The quad list, rebuilt first.
        const std::vector<sControlQuad>& getQuads();
        // The mesh record, rebuilt first.
        const sControlMeshRecord& getMeshRecord();
        // A frame index past the frames wrapped (looping) or held on the last frame.
        int clampFrame(int frame) const;
        // An animation time outside 0..length wrapped (looping) or held at the nearer end.
        float wrapTime(float time) const;
        // Appends a task; an empty one is ignored.
        void addTask(const Task& task);
        // Runs the tasks in order and drops those that returned true.
        void runTasks();

    private:
        // Stores a changed value and marks the geometry.
        template <class T>
        void change(T& field, const T& value);
        // The animation length and frame count, safe to divide by.
        float animLength() const;
        unsigned frameCount() const;

        float m_angle = 0.0f;
        float* m_alphaTarget = nullptr;
        cVector2 m_position;
        cVector2 m_size = cVector2(1.0f, 1.0f);
        cVector2 m_tile;
        uint32_t m_renderType = 0;
        sControlQuad m_quad;
        std::vector<sControlQuad> m_quads;
        sControlQuad m_quad2;
        sControlMeshRecord m_meshRecord;
        float m_animTime = 0.0f;
        std::list<Task> m_tasks;
        bool m_inverseX = false;
        bool m_inverseY = false;
        bool m_doubleAnimRender = false;
        bool m_multiSprites = false;
        bool m_dirty = true;
        bool m_lightingEnable = false;
        cVector3 m_scale = cVector3(1.0f, 1.0f, 1.0f);
        float m_yaw = 0.0f;
        float m_pitch = 0.0f;
        int32_t m_lightTable = 0;
        DXColor m_ambientColor = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
        DXColor m_specularColor = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
        DXColor m_emissiveColor = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
        float m_power = 0.0f;
        DXColor m_color = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
        float m_blendTimeLeft = 0.0f;
        float m_animBlendTime = 0.15f;
        bool m_aniblend = false;
        float m_deep = 0.0f;
    };
}
