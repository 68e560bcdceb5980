// The editor modes' shared helpers.
#include "editor/editormode.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "common/xmldocuments.h"
#include "config/constants.h"
#include "game/panzoom.h"
#include "game/world.h"
#include "gfx/gfxsprite.h"
#include "graphics/graphics.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"

#include <sstream>

// Helpers that carry the editing modes between the screen, the battlefield and the map file, and
// that build, place and hit-test the editor's buttons. Points of a mode are battlefield
// coordinates minus an origin. Going in, editorToLocal undoes the camera and then subtracts that
// origin; going out, the caller adds the origin before editorToScreen applies the camera. Without
// a camera the points pass through unscaled and the zoom counts as 1.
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
    // The size difference is cut to a whole number before halving: a picture 1101 wide over a
    // world 960 wide gives 70.5. A picture smaller than the world gives a negative offset.
    return Engine::cVector2(static_cast<float>(static_cast<int>(background.getDrawnWidth() - getWorldWidth())) * 0.5f,
                            static_cast<float>(static_cast<int>(background.getDrawnHeight() - getWorldHeight())) * 0.5f);
}

float getEditorZoom()
{
    cPanZoom* camera = getPanZoom();
    return camera ? camera->getZoom() : 1.0f;
}

Engine::cVector2 editorToScreen(Engine::cVector2 point)
{
    if (cPanZoom* camera = getPanZoom())
        camera->worldToScreen(point);
    return point;
}

Engine::cVector2 editorToLocal(Engine::cVector2 screen, const Engine::cVector2& origin)
{
    // The camera comes first because origin is in battlefield units; subtracting it from a screen
    // point would be wrong at any zoom other than 1.
    if (cPanZoom* camera = getPanZoom())
        camera->screenToWorld(screen);
    return screen - origin;
}

bool readEditorPointer(const Engine::cVector2& origin, Engine::cVector2& local, bool& changed)
{
    Engine::cVector2 pointer;
    const bool down = isPointerDownUnblocked(0, &pointer);
    // Set even when the pointer is up, so a caller can see the release; local is left untouched in
    // that case.
    changed = isPointerChanged(0);
    if (!down)
        return false;
    local = editorToLocal(pointer, origin);
    return true;
}

std::wstring formatEditorPoint(const Engine::cVector2& point)
{
    std::wostringstream text;
    // Six significant digits by default, so 1234.567 is written as 1234.57.
    text << point.x << L' ' << point.y;
    return text.str();
}

void getLogicalScreen(float& width, float& height)
{
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    if (graphics && graphics->getWidth() > 0 && graphics->getHeight() > 0)
    {
        width = static_cast<float>(graphics->getWidth());
        height = static_cast<float>(graphics->getHeight());
        return;
    }
    // These values stand when there are no constants either, so both outputs are set on every
    // path.
    width = 960.0f;
    height = 640.0f;
    if (Engine::iConstants* constants = Engine::iConstants::getInstance())
    {
        constants->getFloat("graphics", "width", width, 960.0f, 1.0f, 16384.0f);
        constants->getFloat("graphics", "height", height, 640.0f, 1.0f, 16384.0f);
    }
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
        gui.add(button);
    }
    // Placing comes after all the buttons are added, because it finds each one in the manager by
    // its command.
    placeEditorButtons(gui, buttons);
}

void placeEditorButtons(guiManager& gui, const std::vector<sEditorButton>& buttons)
{
    float width = 0.0f;
    float height = 0.0f;
    getLogicalScreen(width, height);
    for (const sEditorButton& entry : buttons)
    {
        // The command doubles as the widget's id. An entry without such a button is passed over,
        // so a gui that was never filled does no harm.
        auto* button = dynamic_cast<guiButton*>(gui.getObject(entry.command));
        if (!button)
            continue;
        Engine::cVector2 at(entry.x, entry.y);
        if (entry.fromBottomRight)
        {
            const gfxSprite* face = button->getNormalLayer();
            // On a 960 x 640 screen an entry at (-100, 0) with a face 40 high lands at (860, 600).
            // Without a face there is no lift.
            at += Engine::cVector2(width, height - (face ? static_cast<float>(face->getDrawnHeight()) : 0.0f));
        }
        if (at.x != button->getPosition().x || at.y != button->getPosition().y)
            button->setPosition(at);
    }
}

bool isOverEditorButton(guiManager* gui, const Engine::cVector2& point)
{
    if (!gui)
        return false;
    // Whatever the manager holds counts, not just buttons; hidden widgets are passed over.
    for (guiObject* widget : gui->getObjects())
        if (widget->isVisible() && widget->isInside(point))
            return true;
    return false;
}

std::wstring cEditorMode::getInfo() const
{
    return L"Editor mode.";
}
