// Loading a state from a control's element: the frame grid or an animation description file,
// and the texture, mesh and animation got by name from the resource manager.
#include "ui/state.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <exception>

namespace Engine
{
    namespace
    {
        // The most frames an animation may count, and columns or rows its picture may hold (their
        // product stays far inside the unsigned range).
        constexpr unsigned kMaxFrames = 1u << 16;
        constexpr unsigned kMaxGridSide = 4096;
        // The farthest a frame's size, offset or rectangle may reach, in pixels; the longest
        // animation, in seconds.
        constexpr float kMaxCoordinate = 1.0e6f;
        constexpr float kMaxAnimSeconds = 3600.0f;

        // A resource got by name; null with a trace line when the manager is missing or the
        // resource's reader throws (a damaged or missing mesh or animation file).
        template <class T, class Get>
        T* fetch(const char* kind, const std::string& name, Get get)
        {
            cResourceManager* resources = cResourceManager::getInstance();
            if (name.empty())
                return nullptr;
            if (!resources)
            {
                debugLog("(EE) State: no resource manager for %s '%s'", kind, name.c_str());
                return nullptr;
            }
            try
            {
                return get(*resources);
            }
            catch (const cString<char>& error)
            {
                debugLog("(EE) State: %s '%s' not loaded: %s", kind, name.c_str(), error.c_str());
            }
            catch (const char* error)
            {
                debugLog("(EE) State: %s '%s' not loaded: %s", kind, name.c_str(), error);
            }
            catch (const std::exception& error)
            {
                debugLog("(EE) State: %s '%s' not loaded: %s", kind, name.c_str(), error.what());
            }
            return nullptr;
        }

        std::string attributeText(iXML& node, const char* name) { return wideToUtf8(node.getAttribute(name)); }

        // Grid sizes divide and take remainders: 0 would be a crash, so it counts as 1.
        void atLeastOne(unsigned& value, const char* what)
        {
            if (value > 0)
                return;
            debugLog("(WW) State: %s 0 taken as 1", what);
            value = 1;
        }
    }

    void cState::setTextureByName(const std::string& name)
    {
        releaseTexture();
        m_texture = fetch<cTexture>("texture", name, [&](cResourceManager& r) { return r.getTexture(name); });
        applySubTexture(name);
    }

    std::string cState::loadDescription(const std::string& fileName)
    {
        iXML* document = fetch<iXML>("animation description", fileName, [&](cResourceManager& r) { return r.getXML(fileName); });
        if (!document)
            return std::string();

        float frameSize[2] = {m_frame_size.x, m_frame_size.y};
        wstringToFloat2Within(frameSize, document->getAttribute("frame_size"), 0.0f, kMaxCoordinate);
        m_frame_size = cVector2(frameSize[0], frameSize[1]);
        const std::string texture = attributeText(*document, "texture");
        wstringToUIntWithin(m_anim_frames_count, document->getAttribute("count"), 0u, kMaxFrames);
        m_anim_columns = 1;
        m_anim_rows = 1;

        const int children = std::max(0, document->getChildCount());
        m_animframe_list.assign(static_cast<size_t>(children), sStateFrame());
        for (int i = 0; i < children; ++i)
        {
            iXML* child = nullptr;
            if (!document->getChildAt(static_cast<unsigned>(i), child, nullptr) || !child)
                continue;
            sStateFrame& frame = m_animframe_list[static_cast<size_t>(i)];
            float offset[2] = {0.0f, 0.0f};
            wstringToFloat2Within(offset, child->getAttribute("frame_offset"), -kMaxCoordinate, kMaxCoordinate);
            frame.offset = cVector2(offset[0], offset[1]);
            float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (!child->getAttribute("rect").empty())
            {
                wstringToFloat4Within(rect, child->getAttribute("rect"), -kMaxCoordinate, kMaxCoordinate);
                frame.rect = cRect(rect[0], rect[1], rect[2], rect[3]);
            }
        }
        // The frames are indexed by the count: it may never pass the frames there are.
        if (m_anim_frames_count != static_cast<unsigned>(children) || children == 0)
        {
            debugLog("(WW) State: '%s' counts %u frames but has %d; using %d", fileName.c_str(), m_anim_frames_count, children,
                     std::max(1, children));
            m_anim_frames_count = static_cast<unsigned>(std::max(1, children));
        }
        return texture;
    }

    void cState::load(iXML* node)
    {
        if (!node)
            return;
        const std::string animXml = attributeText(*node, "AnimXML");
        const std::string meshName = attributeText(*node, "Mesh");
        const std::string animationName = attributeText(*node, "Animation");

        std::string textureName;
        if (!animXml.empty())
            textureName = loadDescription(animXml);
        else
        {
            textureName = attributeText(*node, "Picture");
            wstringToUIntWithin(m_anim_frames_count, node->getAttribute("frames_count"), 0u, kMaxFrames);
            wstringToUIntWithin(m_anim_columns, node->getAttribute("anim_columns"), 0u, kMaxGridSide);
            wstringToUIntWithin(m_anim_rows, node->getAttribute("anim_rows"), 0u, kMaxGridSide);
            atLeastOne(m_anim_columns, "anim_columns");
            atLeastOne(m_anim_rows, "anim_rows");
            atLeastOne(m_anim_frames_count, "frames_count");
            const unsigned cells = m_anim_columns * m_anim_rows;
            if (cells < m_anim_frames_count)
                m_anim_frames_count = cells;
        }

        setTextureByName(textureName);

        if (m_mesh)
            m_mesh->release();
        m_mesh = fetch<iMesh>("mesh", meshName, [&](cResourceManager& r) { return r.getMesh(meshName); });
        if (m_animation)
            m_animation->release();
        m_animation = fetch<cAnimation>("animation", animationName, [&](cResourceManager& r) { return r.getAnimation(animationName); });

        wstringToFloatWithin(m_anim_length, node->getAttribute("anim_length"), 0.0f, kMaxAnimSeconds);
        wstringToBool(m_play_animation, node->getAttribute("PlayAnimation"));
        wstringToBool(m_anim_loop, node->getAttribute("anim_loop"));
    }
}
