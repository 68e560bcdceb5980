// One reward of a tournament place as a small container: its count text "count", its picture
// "icon" and an optional "title", all children of the reward's element addressed by name.
#pragma once

#include "ui/guiunion.h"

#include <string>

namespace Engine
{
    class iXML;
}

class cRewardItem : public guiUnion
{
public:
    // A union of that command, loaded from the element.
    cRewardItem(int command, Engine::iXML* element);

    // The count in decimal, with "+" before a positive count when signed; nothing without a
    // "count" child.
    void setCount(int count, bool isSigned);
    // The icon takes the texture when there is an "icon" child and the resource manager knows
    // the texture.
    void setIcon(const std::string& textureName);
    // The "title" child, when there is one, shows "title".
    void resetTitle();
};
