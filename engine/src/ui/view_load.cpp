// Reading a view's flags and fade speed from the attributes of an XML element.
#include "ui/view.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

namespace Engine
{
    void cView::load(iXML* node)
    {
        if (!node)
            return;
        // Missing flags count as false; the reader understands numbers only.
        bool visible = false;
        bool enabled = false;
        bool updateEnabled = false;
        wstringToBool(visible, node->getAttribute("Visible"));
        wstringToBool(enabled, node->getAttribute("Enable"));
        wstringToBool(updateEnabled, node->getAttribute("AbsoluteEnable"));
        // Alpha per second: 0 never fades; a million fades within any frame.
        wstringToFloatWithin(m_fadeSpeed, node->getAttribute("TranparencySpeed"), 0.0f, 1.0e6f);

        if (visible)
            showNow();
        else
            hideNow();
        if (enabled)
            enable();
        else
            disable();
        if (updateEnabled)
            enableUpdate();
    }
}
