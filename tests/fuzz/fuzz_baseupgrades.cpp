// Fuzzes the base upgrades' readers with one input read three ways: as
// game/base_upgrades_hierarchy.xml (every world element built, every node's queries and sums
// asked at every level, the timed items' queries), as the hero base-upgrade record's text form
// and as its length-prefixed saved record. Nothing may crash, hang or allocate beyond the
// record's limit.
#include "bytefile.h"

#include "common/baseupgradeshierarchy.h"
#include "common/herobaseupgradeproperties.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    // Walks the tree depth first: each node is queried at its levels, its ancestors are completed,
    // then its four child slots are visited the same way.
    void exercise(cBaseUpgradeNode* node, int depth)
    {
        // Child slots are visited without asking whether they are filled, so the null test ends
        // each branch; the depth limit bounds the recursion on deeply nested input.
        if (!node || depth > 64)
            return;
        // The range overshoots at both ends: a node whose highest sub level is 3 is asked about
        // levels -1 to 5.
        for (int level = -1; level <= node->getMaxSubLevel() + 2; ++level)
        {
            node->setLevel(level);
            (void)node->getTotalCoinPrice(true);
            (void)node->getTotalCoinPrice(false);
            (void)node->getTotalPrice(level);
            (void)node->getExperienceForLevel(level);
            float a = 0, b = 0, c = 0;
            // The two levels differ on purpose, 5 and 2 when level is 2, so the query spans
            // several levels instead of comparing one with itself.
            node->getSlow(level + 3, level, a, b, c);
            node->getDefense(level, a, b, c);
            cArray<float, 11> row;
            node->getExplosionCoefficients(level, row);
            (void)node->getHitCoefficient(level, level + 7);
        }
        node->completeAncestors(false);
        for (int child = 0; child < 4; ++child)
            exercise(node->getChild(child), depth + 1);
    }

    void exerciseItems(cBaseUpgradesHierarchy& hierarchy)
    {
        // Starting at -1 makes each query meet a negative slot as well as the ordinary ones.
        for (int slot = -1; slot <= 4; ++slot)
        {
            int64_t seconds = 0;
            (void)hierarchy.getReloadTimeLeftB(slot, &seconds);
            (void)hierarchy.getReloadTimeLeftD(slot, &seconds);
            (void)hierarchy.getReloadTimeoutB(slot);
            (void)hierarchy.getReloadTimeoutD(slot);
            (void)hierarchy.getAccelerationCostB(slot);
            (void)hierarchy.getAccelerationCostD(slot);
            // The reloads start after the timers have been read, so those reads see the slot
            // before this pass starts anything in it.
            hierarchy.startReloadB(slot);
            hierarchy.startReloadD(slot);
            (void)hierarchy.getHeroBaseUpgradePrice(slot);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML document(data, size);
    Engine::iXML* worlds = nullptr;
    if (document.getChild("worlds", worlds) && worlds)
    {
        Engine::iXML* world = nullptr;
        // At most four worlds are built, which bounds the work for one input; the loop ends
        // earlier at the first index that getChildAt refuses.
        for (unsigned i = 0; i < 4 && worlds->getChildAt(i, world, nullptr); ++i)
        {
            // Each world gets its own hierarchy, and its nodes are used only inside this pass,
            // while it is alive.
            cBaseUpgradesHierarchy hierarchy(world);
            for (int root = 0; root < hierarchy.getRootCount(); ++root)
                exercise(hierarchy.getRoot(root), 0);
            exerciseItems(hierarchy);
        }
    }

    // The input has no closing zero, and fromString takes a C string, so the bytes are copied into
    // a string that supplies one.
    const std::string text(reinterpret_cast<const char*>(data), size);
    cHeroBaseUpgradeProperties fromText;
    fromText.fromString(text.c_str());
    cHeroBaseUpgradeProperties again;
    again.fromString(fromText.toString().c_str());
    (void)again.getBranchAt(static_cast<int>(size % 8));
    // The indexes come from the input's length: 27 bytes ask for branch 3 above, then set branch
    // 11 to 3.
    again.setBranchAt(static_cast<int>(size % 16), static_cast<int>(size % 4));
    (void)again.getTotalLevel();

    fuzztest::cByteFile file(data, size);
    cHeroBaseUpgradeProperties fromRecord;
    // Only a refused record ends the loop, so each accepted one has to consume bytes of the file.
    while (fromRecord.readRecord(&file))
        (void)fromRecord.toString();
    return 0;
}
