// Fuzzes the world editor's path mode on a level of a map file: the bytes are the level element.
// Reading its paths and satellites, picking, deleting a path, saving and reading the saved level
// back may not crash or hang, and a second save of what was read back writes the same paths.
#include "editor/patheditormode.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    std::vector<int> ids(const cPathEditorMode& mode)
    {
        std::vector<int> out;
        for (const auto& path : mode.getPaths())
            out.push_back(path->getId());
        return out;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML level(data, size);
    Engine::iXML* node = &level;
    Engine::iXML* first = nullptr;
    if (level.getChildAt(0, first, nullptr) && first && first->getAttributeCount() == 0 && level.getChildCount() == 1)
        node = first;

    cPathEditorMode mode;
    mode.setNode(node);
    (void)mode.nextFreeId();
    mode.pickPoint(100.0f, 100.0f);
    if (mode.getPaths().size() > 1)
        mode.deletePath(mode.getPaths()[1].get());
    mode.save();

    cPathEditorMode reread;
    reread.setNode(node);
    reread.save();
    cPathEditorMode again;
    again.setNode(node);
    if (ids(reread) != ids(again))
        std::abort();
    return 0;
}
