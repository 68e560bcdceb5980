// Controls: construction and deletion, membership in the depth-ordered controls set, the
// property setters that mark the geometry, moving and re-depthing with the children, tasks.
#include "ui/control.h"

#include "displaytree.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"

#include <iterator>

namespace Engine
{
    namespace
    {
        // These overloads let change compare each property type by the same name. The comparison
        // is exact, and NaN never equals itself, so setting NaN counts as a change every time.
        bool same(float a, float b) { return a == b; }
        bool same(bool a, bool b) { return a == b; }
        bool same(int32_t a, int32_t b) { return a == b; }
        bool same(const cVector2& a, const cVector2& b) { return a.x == b.x && a.y == b.y; }
        bool same(const cVector3& a, const cVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
        bool same(const DXColor& a, const DXColor& b) { return a == b; }
    }

    cControl::cControl(cView* parent) : cView(parent)
    {
        // The fade target is this control's own colour alpha; set in the body, after m_color is made.
        m_alphaTarget = &m_color.a;
        m_alpha = 1.0f;
    }

    // Only the settings are listed. Built quads, the mesh record, the tasks and the remaining
    // blend time are not taken from the other control.
    cControl::cControl(const cControl& other)
        : cView(other)
        , cState(other)
        , m_angle(other.m_angle)
        , m_position(other.m_position)
        , m_size(other.m_size)
        , m_tile(other.m_tile)
        , m_renderType(other.m_renderType)
        , m_animTime(other.m_animTime)
        , m_inverseX(other.m_inverseX)
        , m_inverseY(other.m_inverseY)
        , m_doubleAnimRender(other.m_doubleAnimRender)
        , m_multiSprites(other.m_multiSprites)
        , m_lightingEnable(other.m_lightingEnable)
        , m_scale(other.m_scale)
        , m_yaw(other.m_yaw)
        , m_pitch(other.m_pitch)
        , m_lightTable(other.m_lightTable)
        , m_ambientColor(other.m_ambientColor)
        , m_specularColor(other.m_specularColor)
        , m_emissiveColor(other.m_emissiveColor)
        , m_power(other.m_power)
        , m_color(other.m_color)
        , m_animBlendTime(other.m_animBlendTime)
        , m_aniblend(other.m_aniblend)
        , m_deep(other.m_deep)
    {
        // Taken over from the other control, this pointer would make fades here change the other's
        // colour, and would dangle once that control is deleted.
        m_alphaTarget = &m_color.a;
    }

    cControl::~cControl()
    {
        sDisplayTree& tree = displayTree();
        // The set holds plain pointers ordered by depth, so the control must leave it while m_deep
        // still exists. The second erase covers anything cView::detach may have put back; erasing
        // an absent control does nothing.
        tree.controls.erase(this);
        cView::detach();
        tree.controls.erase(this);
    }

    void cControl::attach()
    {
        displayTree().controls.insert(this);
        cView::attach();
    }

    void cControl::detach()
    {
        displayTree().controls.erase(this);
        cView::detach();
    }

    // The vertex colours have getRootAlpha multiplied in, so quads built earlier can be out of
    // date even when no property of this control changed.
    void cControl::refreshChildren()
    {
        m_dirty = true;
        cView::refreshChildren();
    }

    // --- properties ---

    template <class T>
    void cControl::change(T& field, const T& value)
    {
        // Setting an equal value again costs no rebuild. A real change only raises the flag; the
        // work waits for the next prepare, so several setters in a row share one rebuild.
        if (same(field, value))
            return;
        field = value;
        m_dirty = true;
    }

    // This angle is in degrees, while yaw and pitch are kept in radians, as load stores them.
    void cControl::setAngle(const float& angle) { change(m_angle, angle); }
    // This writes through m_alphaTarget, which the constructors point at m_color.a, so while it
    // points there a later setColor replaces the value.
    void cControl::setTargetAlpha(const float& alpha) { change(*m_alphaTarget, alpha); }
    void cControl::setSize(const cVector2& size) { change(m_size, size); }
    void cControl::setAnimTime(const float& time) { change(m_animTime, time); }
    void cControl::setTile(const cVector2& tile) { change(m_tile, tile); }
    void cControl::setInverseX(const bool& inverse) { change(m_inverseX, inverse); }
    void cControl::setInverseY(const bool& inverse) { change(m_inverseY, inverse); }
    void cControl::setDoubleAnimRender(const bool& on) { change(m_doubleAnimRender, on); }
    void cControl::setMultiSprites(const bool& on) { change(m_multiSprites, on); }
    void cControl::setColor(const DXColor& color) { change(m_color, color); }
    void cControl::setScale(const cVector3& scale) { change(m_scale, scale); }
    void cControl::setYaw(const float& yaw) { change(m_yaw, yaw); }
    void cControl::setPitch(const float& pitch) { change(m_pitch, pitch); }
    void cControl::setLightingEnable(const bool& on) { change(m_lightingEnable, on); }
    void cControl::setLightTable(const int32_t& table) { change(m_lightTable, table); }
    void cControl::setAmbientColor(const DXColor& color) { change(m_ambientColor, color); }
    void cControl::setSpecularColor(const DXColor& color) { change(m_specularColor, color); }
    void cControl::setEmissiveColor(const DXColor& color) { change(m_emissiveColor, color); }
    void cControl::setPower(const float& power) { change(m_power, power); }

    // --- place in the tree ---

    void cControl::setPosition(const cVector2& position)
    {
        // Children hold positions in the same space as the parent, so they are shifted by the
        // difference: a move from (10, 20) to (15, 20) adds (5, 0) to each child control, and the
        // recursion carries it further down. It must be computed before m_position is overwritten.
        const cVector2 offset = position - m_position;
        // Walking a copy keeps the loop valid if m_children changes during the calls.
        const std::vector<cView*> children(m_children.begin(), m_children.end());
        for (cView* view : children)
        {
            if (auto* child = dynamic_cast<cControl*>(view))
            {
                child->setPosition(child->m_position + offset);
                child->m_dirty = true;
            }
        }
        m_position = position;
        m_dirty = true;
    }

    void cControl::setDeep(float deep)
    {
        // Children keep their depth relative to the parent: going from 10 to 12 takes a child at
        // 11 to 13.
        const float offset = deep - m_deep;
        const std::vector<cView*> children(m_children.begin(), m_children.end());
        for (cView* view : children)
        {
            if (auto* child = dynamic_cast<cControl*>(view))
            {
                child->setDeep(child->m_deep + offset);
                child->m_dirty = true;
            }
        }
        // The set is ordered by depth: an attached control is taken out before its depth
        // changes and put back after (looked up whatever its flags say, so the order can never
        // go stale).
        auto& controls = displayTree().controls;
        // The lookup compares depths, so it works only while m_deep still has the value the
        // control was inserted with.
        auto found = controls.find(this);
        if (found != controls.end())
        {
            controls.erase(found);
            m_deep = deep;
            controls.insert(this);
        }
        // A control outside the set gets its depth here and stays outside; attach will later
        // insert it at this depth.
        m_deep = deep;
        m_dirty = true;
    }

    // --- geometry access ---

    void cControl::markDirty(bool now)
    {
        m_dirty = true;
        if (now)
            prepare();
    }

    // The reference points into this control, and the next rebuild overwrites what it shows.
    const sControlQuad& cControl::getQuad()
    {
        prepare();
        if (m_multiSprites && !m_quads.empty())
            return m_quads.front();
        return m_quad;
    }

    // The second quad is built only with m_doubleAnimRender on; otherwise this returns whatever
    // the last such build left.
    const sControlQuad& cControl::getSecondQuad()
    {
        prepare();
        return m_quad2;
    }

    const std::vector<sControlQuad>& cControl::getQuads()
    {
        prepare();
        return m_quads;
    }

    // The pointers are compared with the state's because m_dirty alone may not tell of a changed
    // resource. Without a mesh, prepare builds quads and leaves the record untouched.
    const sControlMeshRecord& cControl::getMeshRecord()
    {
        // The record must never point at resources the state let go of.
        if (m_mesh && (m_meshRecord.m_mesh != m_mesh || m_meshRecord.m_animation != m_animation || m_meshRecord.m_texture != m_texture))
            m_dirty = true;
        prepare();
        return m_meshRecord;
    }

    // --- tasks ---

    void cControl::addTask(const Task& task)
    {
        // runTasks calls each entry without checking it, so empty tasks are kept out here.
        if (task)
            m_tasks.push_back(task);
    }

    void cControl::runTasks()
    {
        // A task that returns true is finished and removed; the others run again on the next call.
        // erase returns the following entry, so none is skipped.
        for (auto it = m_tasks.begin(); it != m_tasks.end();)
            it = (*it)(this) ? m_tasks.erase(it) : std::next(it);
    }
}
