// Reading a control from an XML element: the view keys, the control's own keys, then the state
// keys of the same element.
#include "ui/control.h"

#include "convert.h"
#include "xml/xml.h"

#include <cmath>
#include <limits>

namespace Engine
{
    namespace
    {
        constexpr float kDegreesToRadians = 0.017453292f;

        void readVector(iXML& node, const char* name, cVector2& value)
        {
            float pair[2] = {value.x, value.y};
            wstringToFloat2(pair, node.getAttribute(name));
            value = cVector2(pair[0], pair[1]);
        }

        // An angle given in degrees, stored in radians; an absent one is left as it is (not
        // converted a second time on a later load).
        void readDegrees(iXML& node, const char* name, float& radians)
        {
            float degrees = std::numeric_limits<float>::quiet_NaN();
            wstringToFloat(degrees, node.getAttribute(name));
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
        wstringToFloat(deep, node->getAttribute("deep"));
        setDeep(deep);

        readVector(*node, "position", m_position);
        readVector(*node, "size", m_size);
        wstringToFloat(m_angle, node->getAttribute("angle"));
        readVector(*node, "tile", m_tile);
        wstringToColor(m_color, node->getAttribute("color"));
        wstringToFloat(*m_alphaTarget, node->getAttribute("alpha"));
        wstringToULong(m_renderType, node->getAttribute("RenderType"));
        if (m_tile.x > 0.0f && m_tile.y > 0.0f)
            m_renderType |= kRenderMirror; // the texture repeats over the control

        wstringToBool(m_inverseX, node->getAttribute("InverceX"));
        wstringToBool(m_inverseY, node->getAttribute("InverceY"));
        wstringToBool(m_doubleAnimRender, node->getAttribute("DoubleAnimRender"));
        wstringToBool(m_multiSprites, node->getAttribute("MultiSprites"));

        readDegrees(*node, "pitch", m_pitch);
        readDegrees(*node, "yaw", m_yaw);
        float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
        wstringToFloat3(scale, node->getAttribute("scale"));
        m_scale = cVector3(scale[0], scale[1], scale[2]);
        wstringToBool(m_lightingEnable, node->getAttribute("LightingEnable"));
        wstringToInt(m_lightTable, node->getAttribute("LightTable"));
        wstringToColor(m_ambientColor, node->getAttribute("AmbientColor"));
        wstringToColor(m_specularColor, node->getAttribute("SpecularColor"));
        wstringToColor(m_emissiveColor, node->getAttribute("EmissiveColor"));
        wstringToFloat(m_power, node->getAttribute("Power"));
        wstringToFloat(m_animBlendTime, node->getAttribute("AnimBlendTime"));
        wstringToBool(m_aniblend, node->getAttribute("IsAniblend"));

        cState::load(node);
        m_dirty = true;
    }
}
