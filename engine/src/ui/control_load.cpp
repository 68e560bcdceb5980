// Reading a control from an XML element: the view keys, the control's own keys, then the state
// keys of the same element.
#include "ui/control.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine
{
    namespace
    {
        constexpr float kDegreesToRadians = 0.017453292f;

        // The farthest a control's place, size or depth may reach, in pixels.
        constexpr float kMaxCoordinate = 1.0e6f;
        // The largest angle, in degrees or radians; the largest scale and tiling.
        constexpr float kMaxAngle = 1.0e5f;
        constexpr float kMaxScale = 1.0e4f;
        // The render flags all lie in the low ten bits.
        constexpr uint32_t kRenderFlags = 0x3FF;
        // The light tables a control may name (-1 for none), the longest blend, in seconds.
        constexpr int kMaxLightTable = 255;
        constexpr float kMaxBlendSeconds = 3600.0f;

        void readVector(iXML& node, const char* name, cVector2& value, float min, float max)
        {
            float pair[2] = {value.x, value.y};
            wstringToFloat2Within(pair, node.getAttribute(name), min, max);
            value = cVector2(pair[0], pair[1]);
        }

        // An angle given in degrees, stored in radians; an absent one is left as it is (not
        // converted a second time on a later load).
        void readDegrees(iXML& node, const char* name, float& radians)
        {
            float degrees = std::numeric_limits<float>::quiet_NaN();
            wstringToFloatWithin(degrees, node.getAttribute(name), -kMaxAngle, kMaxAngle);
            if (!std::isnan(degrees))
                radians = degrees * kDegreesToRadians;
        }
    }

    void cControl::load(iXML* node)
    {
        if (!node)
            return;
        cView::load(node);

        float deep = 0.0f;
        wstringToFloatWithin(deep, node->getAttribute("deep"), -kMaxCoordinate, kMaxCoordinate);
        setDeep(deep);

        readVector(*node, "position", m_position, -kMaxCoordinate, kMaxCoordinate);
        readVector(*node, "size", m_size, 0.0f, kMaxCoordinate);
        wstringToFloatWithin(m_angle, node->getAttribute("angle"), -kMaxAngle, kMaxAngle);
        readVector(*node, "tile", m_tile, 0.0f, kMaxScale);
        wstringToColor(m_color, node->getAttribute("color"));
        wstringToFloatWithin(*m_alphaTarget, node->getAttribute("alpha"), 0.0f, 1.0f);
        wstringToULongWithin(m_renderType, node->getAttribute("RenderType"), 0u, kRenderFlags);
        if (m_tile.x > 0.0f && m_tile.y > 0.0f)
            m_renderType |= kRenderMirror; // the texture repeats over the control

        wstringToBool(m_inverseX, node->getAttribute("InverceX"));
        wstringToBool(m_inverseY, node->getAttribute("InverceY"));
        wstringToBool(m_doubleAnimRender, node->getAttribute("DoubleAnimRender"));
        wstringToBool(m_multiSprites, node->getAttribute("MultiSprites"));

        readDegrees(*node, "pitch", m_pitch);
        readDegrees(*node, "yaw", m_yaw);
        float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
        wstringToFloat3Within(scale, node->getAttribute("scale"), -kMaxScale, kMaxScale);
        m_scale = cVector3(scale[0], scale[1], scale[2]);
        wstringToBool(m_lightingEnable, node->getAttribute("LightingEnable"));
        wstringToIntWithin(m_lightTable, node->getAttribute("LightTable"), -1, kMaxLightTable);
        wstringToColor(m_ambientColor, node->getAttribute("AmbientColor"));
        wstringToColor(m_specularColor, node->getAttribute("SpecularColor"));
        wstringToColor(m_emissiveColor, node->getAttribute("EmissiveColor"));
        wstringToFloatWithin(m_power, node->getAttribute("Power"), 0.0f, kMaxScale);
        wstringToFloatWithin(m_animBlendTime, node->getAttribute("AnimBlendTime"), 0.0f, kMaxBlendSeconds);
        wstringToBool(m_aniblend, node->getAttribute("IsAniblend"));

        cState::load(node);
        m_dirty = true;
    }
}
