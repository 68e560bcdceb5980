// The editor modes' shared helpers.
#include "editor/editormode.h"

#include "common/backrequest.h"
#include "common/xmldocuments.h"
#include "game/world.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"

bool isKeyTyped(uint16_t key)
{
    return wasCharTyped(key);
}

int getWorldWidth()
{
    int width = 0;
    int height = 0;
    getWorldSize(width, height);
    return width;
}

int getWorldHeight()
{
    int width = 0;
    int height = 0;
    getWorldSize(width, height);
    return height;
}

Engine::cVector2 getBackgroundOffset(const gfxSprite& background)
{
    return Engine::cVector2(static_cast<float>(static_cast<int>(background.getDrawnWidth() - getWorldWidth())) * 0.5f,
                            static_cast<float>(static_cast<int>(background.getDrawnHeight() - getWorldHeight())) * 0.5f);
}

void addEditorButtons(guiManager& gui, const std::vector<sEditorButton>& buttons)
{
    Engine::iXML* menu = openDataXml("game/in_game_menu.xml");
    if (!findXmlChild(menu, "btninternalleditor"))
        return;
    for (const sEditorButton& entry : buttons)
    {
        auto* button = new guiButton(entry.command, menu, "btninternalleditor");
        button->setText(entry.label, 0);
        button->setPosition(Engine::cVector2(entry.x, entry.y));
        gui.add(button);
    }
}

std::wstring cEditorMode::getInfo() const
{
    return L"Editor mode.";
}
