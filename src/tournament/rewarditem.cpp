// A reward item: a union whose "count", "icon" and "title" children are reached by name.
#include "tournament/rewarditem.h"

#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"

cRewardItem::cRewardItem(int command, Engine::iXML* element) : guiUnion(command)
{
    guiUnion::load(element);
}

void cRewardItem::setCount(int count, bool isSigned)
{
    guiText* text = dynamic_cast<guiText*>(getChild("count"));
    if (!text)
        return;
    const std::wstring digits = intToWString(count);
    text->setText(isSigned && count > 0 ? L"+" + digits : digits);
}

void cRewardItem::setIcon(const std::string& textureName)
{
    guiImage* icon = dynamic_cast<guiImage*>(getChild("icon"));
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!icon || !icon->getSprite() || !resources || textureName.empty())
        return;
    if (Engine::cTexture* texture = resources->getTexture(textureName))
        icon->getSprite()->setTexture(texture);
}

void cRewardItem::resetTitle()
{
    if (guiText* title = dynamic_cast<guiText*>(getChild("title")))
        title->setText(L"title");
}
