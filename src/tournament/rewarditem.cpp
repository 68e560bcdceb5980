// A reward item: a union whose "count", "icon" and "title" children are reached by name.
#include "tournament/rewarditem.h"

#include "convert.h"
#include "gfx/gfxlayouttexture.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"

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
    Engine::cTexture* texture = gfxGetLayoutTexture(textureName, "Reward icon");
    // A name the resources cannot load leaves the icon as it is.
    if (!texture || texture->isEmpty())
        return;
    // A texture-table name brings its place on its page; a file is drawn whole.
    gfxSprite* sprite = icon->getSprite();
    Engine::cRect rect;
    sprite->getRect(rect);
    if (resources->hasTextureEntry(textureName))
        resources->getTextureRect(textureName, rect);
    else
        rect = Engine::cRect(0.0f, 0.0f, static_cast<float>(texture->getImageWidth()), static_cast<float>(texture->getImageHeight()));
    sprite->setTexture(texture);
    sprite->setRect(rect);
}

void cRewardItem::resetTitle()
{
    if (guiText* title = dynamic_cast<guiText*>(getChild("title")))
        title->setText(L"title");
}
