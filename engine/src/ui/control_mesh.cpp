// A control drawn as a mesh: its render record (world matrix, material, colour, animation
// time), and the blend that fades the outgoing skeletal pose out after a change of animation.
#include "ui/control.h"

#include "matrix4.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"
#include "ui/viewpasses.h"

namespace Engine
{
    namespace
    {
        ColorValue withAlpha(const DXColor& color, float alpha) { return ColorValue(color.r, color.g, color.b, color.a * alpha); }
    }

    void cControl::fillMeshRecord()
    {
        m_meshRecord.m_mesh = m_mesh;
        m_meshRecord.m_animation = m_animation;
        m_meshRecord.m_texture = m_texture;
        if (m_animation)
        {
            // The control's time range is mapped onto the whole animation.
            const float length = animLength();
            m_meshRecord.m_animTime = length > 0.0f ? m_animation->getLength() * m_animTime / length : 0.0f;
        }

        // Screen y grows downwards and the mesh's upwards; z is flipped with it. The scale
        // applies first, the translation (with the depth as z) last.
        cMatrix4 world = cMatrix4::makeFromRows(cVector3(1.0f, 0.0f, 0.0f), cVector3(0.0f, -1.0f, 0.0f), cVector3(0.0f, 0.0f, -1.0f),
                                                cVector3(0.0f, 0.0f, 0.0f));
        world *= cMatrix4::makeScaling(m_scale);
        world *= cMatrix4::makeRotation(cVector3(0.0f, 1.0f, 0.0f), -m_yaw);
        world *= cMatrix4::makeRotation(cVector3(1.0f, 0.0f, 0.0f), -m_pitch);
        world *= cMatrix4::makeTranslation(cVector3(m_position.x, m_position.y, m_deep));
        m_meshRecord.m_world = world;

        m_meshRecord.m_lighting = m_lightingEnable;
        m_meshRecord.m_lightTable = m_lightTable;

        const float alpha = getRootAlpha();
        m_meshRecord.m_material.diffuse = withAlpha(m_color, alpha);
        m_meshRecord.m_material.ambient = withAlpha(m_ambientColor, alpha);
        m_meshRecord.m_material.specular = withAlpha(m_specularColor, alpha);
        m_meshRecord.m_material.emissive = withAlpha(m_emissiveColor, alpha);
        m_meshRecord.m_material.power = m_power;
        m_meshRecord.m_color = DXColor(m_color.r, m_color.g, m_color.b, *m_alphaTarget * alpha).toArgb();
    }

    void cControl::render()
    {
        if (m_aniblend)
        {
            if (m_blendTimeLeft > 0.0f)
            {
                m_blendTimeLeft -= getViewFrameDelta();
                if (m_blendTimeLeft < 0.0f)
                    m_blendTimeLeft = 0.0f;
            }
            m_meshRecord.m_poseWeight = m_animBlendTime > 0.0f ? m_blendTimeLeft / m_animBlendTime : 0.0f;
        }
        cView::render();
    }

    void cControl::setAnimation(cAnimation* animation)
    {
        // The record's mesh is the state's as of the last rebuild; the state's own pointer is
        // the one that cannot have been let go of meanwhile.
        iMesh* mesh = m_meshRecord.m_mesh ? m_mesh : nullptr;
        if (m_aniblend && m_animation && mesh)
        {
            if (!isVisibleInTree())
            {
                m_blendTimeLeft = 0.0f;
                m_meshRecord.m_poseWeight = 0.0f;
            }
            else
            {
                // Blending needs an animation of the same skeleton; the pose is kept anyway.
                const std::vector<cMatrix4>* bones = mesh->getBones();
                const size_t boneCount = bones ? bones->size() : 0;
                const bool matches = boneCount == m_animation->getCurrentFrame().size();
                m_blendTimeLeft = matches ? m_animBlendTime : 0.0f;
                m_meshRecord.m_poseWeight = matches ? 1.0f : 0.0f;
                m_animation->update(m_animation->getTime() + 0.01f, bones);
                m_meshRecord.m_pose2 = m_animation->getCurrentFrame();
            }
        }
        else
            m_meshRecord.m_poseWeight = 0.0f;
        cState::setAnimation(animation);
    }

    void cControl::setMesh(iMesh* mesh)
    {
        if (mesh != m_mesh)
        {
            m_blendTimeLeft = 0.0f;
            m_meshRecord.m_poseWeight = 0.0f;
        }
        cState::setMesh(mesh);
    }
}
