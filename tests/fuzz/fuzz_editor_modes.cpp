// Fuzzes the world editor's object places, crossroads, bridges and tower cells modes on a level
// of a map file: the bytes are the level element. Reading the level, picks at a few points,
// saving and reading the saved level back may not crash or hang, and what was saved reads back
// as the same number of items.
#include "editor/bridgeseditormode.h"
#include "editor/crossroadseditormode.h"
#include "editor/objectseditormode.h"
#include "editor/towereditormode.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML level(data, size);
    Engine::iXML* node = &level;
    Engine::iXML* first = nullptr;
    if (level.getChildAt(0, first, nullptr) && first && first->getAttributeCount() == 0 && level.getChildCount() == 1)
        node = first;

    cObjectsEditorMode objects;
    objects.setNode(node);
    for (float at : {0.0f, 50.0f, 300.0f})
        objects.hitTest(at, at);
    objects.save();
    cObjectsEditorMode objectsAgain;
    objectsAgain.setNode(node);
    if (objectsAgain.getPlaces().size() != objects.getPlaces().size())
        std::abort();

    cCrossroadsEditorMode crossroads;
    crossroads.setNode(node);
    crossroads.addCrossroad({Engine::cVector2(10.0f, 20.0f), 30.0f});
    crossroads.save();
    cCrossroadsEditorMode crossroadsAgain;
    crossroadsAgain.setNode(node);
    // Without a "background" element nothing is written; otherwise every crossroad is.
    Engine::iXML* background = nullptr;
    if (node->getChild("background", background) && crossroadsAgain.getCrossroads().size() != crossroads.getCrossroads().size())
        std::abort();

    cBridgesEditorMode bridges;
    bridges.setNode(node);
    for (float at : {0.0f, 50.0f, 300.0f})
        bridges.hitTest(at, at);
    bridges.save();
    cBridgesEditorMode bridgesAgain;
    bridgesAgain.setNode(node);
    if (bridgesAgain.getBridges().size() != bridges.getBridges().size())
        std::abort();

    // Without the worlds' description there is no cell size: no grid, nothing written.
    cTowerEditorMode tower;
    tower.setNode(node);
    tower.save();
    if (!tower.getMask().empty())
        std::abort();
    return 0;
}
