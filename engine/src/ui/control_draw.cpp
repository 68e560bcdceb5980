// The controls' draw pass over the depth-ordered controls set, and the routine that hands one
// control's quads or mesh record to the graphics device.
#include "ui/controldraw.h"

#include "displaytree.h"
#include "graphics/graphics.h"
#include "resource/texture.h"
#include "ui/control.h"

#include <vector>

namespace Engine
{
    void drawControls(const std::function<void(cControl&)>& routine)
    {
        auto& controls = displayTree().controls;
        // Drawing may rebuild a control, and its hooks may hide or move controls: walk a
        // snapshot and skip those that left the set meanwhile.
        const std::vector<cControl*> order(controls.begin(), controls.end());
        std::vector<cControl*> hidden;
        for (cControl* control : order)
        {
            if (!controls.count(control))
                continue;
            if (!control->isVisibleInTree())
                hidden.push_back(control);
            else if (routine)
                routine(*control);
        }
        for (cControl* control : hidden)
            controls.erase(control);
    }

    void drawControl(cControl& control)
    {
        iGraphics* graphics = iGraphics::getInstance();
        if (!graphics)
            return;
        if (control.getMesh())
        {
            graphics->queueMesh(control.getMeshRecord(), control.getRenderType());
            return;
        }
        const cTexture* texture = control.getTexture();
        if (control.getMultiSprites())
        {
            for (const sControlQuad& quad : control.getQuads())
                graphics->drawSprite(quad, texture, control.getRenderType());
            return;
        }
        graphics->drawSprite(control.getQuad(), texture, control.getRenderType());
        if (control.getDoubleAnimRender())
            graphics->drawSprite(control.getSecondQuad(), texture, control.getRenderType());
    }
}
