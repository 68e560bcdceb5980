// Preloading the resources an XML list names: each ends loaded and cached with the use count it
// had before.
#include "resource/resourcemanager.h"

#include "boundedconvert.h"
#include "convert.h"
#include "resource/animation.h"
#include "resource/font.h"
#include "resource/mesh.h"
#include "resource/shader.h"
#include "resource/soundresource.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <climits>

namespace Engine
{
    void cResourceManager::loadResourceList(iXML* list, uint32_t first, uint32_t last)
    {
        if (!list)
            return;
        for (uint32_t i = first; i < last; ++i)
        {
            iXML* child = nullptr;
            if (!list->getChildAt(i, child, nullptr) || !child)
                continue;
            const std::string path = wideToUtf8(child->getAttribute("Path"));
            // A missing or unreadable type leaves this: the entry is of no kind. A kind, compared
            // only for equality.
            int type = kResourceNone;
            wstringToIntWithin(type, child->getAttribute("Type"), INT_MIN, INT_MAX);
            switch (type)
            {
            case kResourceTexture:
                getTexture(path)->release();
                break;
            case kResourceXML:
                getXML(path)->release();
                break;
            case kResourceFont:
                getFont(path)->release();
                break;
            case kResourceShader:
                getShader(path)->release();
                break;
            case kResourceSound:
                getSound(path)->release();
                break;
            case kResourceMesh:
                getMesh(path)->release();
                break;
            case kResourceAnimation:
                getAnimation(path)->release();
                break;
            default:
                break;
            }
        }
    }
}
