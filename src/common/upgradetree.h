// What the towers hierarchy and the base-upgrades hierarchy share: cUpgradeTreeNode, a node with
// its parent, depth and a fixed number of owned children read from the node's element, and
// cUpgradeHierarchy, a world's first four roots read from one child of the world's element with
// the hero's price coefficient.
#pragma once

#include "common/upgradenodevalues.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

template <typename tNode, int kChildren>
class cUpgradeTreeNode : public cUpgradeNodeValues
{
public:
    ~cUpgradeTreeNode() override
    {
        for (tNode* child : m_children)
            delete child;
    }
    cUpgradeTreeNode(const cUpgradeTreeNode&) = delete;
    cUpgradeTreeNode& operator=(const cUpgradeTreeNode&) = delete;

    // Child 0 to kChildren - 1; null for any other index or an absent child.
    tNode* getChild(int index) const { return index >= 0 && index < kChildren ? m_children[index] : nullptr; }
    tNode* getParent() const { return m_parent; }
    int getDepth() const { return m_depth; }

protected:
    cUpgradeTreeNode(tNode* parent, int depth) : m_parent(parent), m_depth(depth) {}

    // A child made (makeChild(element)) for each of the first kChildren children of the element;
    // more are ignored with a warning that names the file.
    template <typename tMake>
    void readChildren(Engine::iXML* element, const char* fileName, tMake makeChild)
    {
        const int count = element->getChildCount();
        if (count > kChildren)
            Engine::debugLog("(WW) Too many nodes in %s", fileName);
        for (int i = 0; i < std::min(count, kChildren); ++i)
        {
            Engine::iXML* child = nullptr;
            if (element->getChildAt(static_cast<unsigned>(i), child, nullptr) && child)
                m_children[i] = makeChild(child);
        }
    }

    tNode* m_parent = nullptr;
    tNode* m_children[kChildren] = {};
    int m_depth = 0;
};

template <typename tNode>
class cUpgradeHierarchy
{
public:
    virtual ~cUpgradeHierarchy()
    {
        for (tNode* root : m_roots)
            delete root;
    }
    cUpgradeHierarchy(const cUpgradeHierarchy&) = delete;
    cUpgradeHierarchy& operator=(const cUpgradeHierarchy&) = delete;

    int getRootCount() const { return static_cast<int>(m_roots.size()); }

protected:
    cUpgradeHierarchy() = default;

    // From the world element's child of that name: the "sell_coefficient" and
    // "repair_coefficient" (1 when absent), the hero price coefficient of that attribute, and a
    // root made (makeRoot(element, index, sell, repair)) for each of its first four children.
    template <typename tMake>
    void readRoots(Engine::iXML* worldElement, const char* childName, const char* heroCoefficientName, tMake makeRoot)
    {
        Engine::iXML* roots = nullptr;
        if (!worldElement || !worldElement->getChild(childName, roots) || !roots)
            return;
        // Prices scaled by them are never below 0: a negative one would pay the player.
        float sellCoefficient = 1.0f;
        float repairCoefficient = 1.0f;
        constexpr float kMost = std::numeric_limits<float>::max();
        wstringToFloatWithin(sellCoefficient, roots->getAttribute("sell_coefficient"), 0.0f, kMost);
        wstringToFloatWithin(repairCoefficient, roots->getAttribute("repair_coefficient"), 0.0f, kMost);
        wstringToFloatWithin(m_heroPriceCoefficient, roots->getAttribute(heroCoefficientName), 0.0f, kMost);
        const int count = std::min(roots->getChildCount(), 4);
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* root = nullptr;
            if (roots->getChildAt(static_cast<unsigned>(i), root, nullptr) && root)
                m_roots.push_back(makeRoot(root, i, sellCoefficient, repairCoefficient));
        }
    }

    // visit(node, number) for every node under the root, in pre-order (children in index order),
    // numbered from 0 as the profile keys number them.
    template <typename tVisit>
    void visitPreorder(int rootIndex, tVisit visit) const
    {
        int number = 0;
        visitFrom(rootAt(rootIndex), number, visit);
    }

    // The root of that index; null out of range.
    tNode* rootAt(int index) const { return index >= 0 && index < getRootCount() ? m_roots[index] : nullptr; }

    // Ceiling of the root's first price × the hero price coefficient; 0 out of range. The
    // coefficient comes from the file: a price is held between 0 (a negative one would pay the
    // player for the tower) and the int range's end.
    int heroPrice(int index) const
    {
        const tNode* root = rootAt(index);
        if (!root)
            return 0;
        const double price = std::ceil(static_cast<double>(root->m_price[0]) * m_heroPriceCoefficient);
        if (price != price)
            return 0;
        return static_cast<int>(std::clamp(price, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    }

    std::vector<tNode*> m_roots;
    float m_heroPriceCoefficient = 1.0f;

private:
    template <typename tVisit>
    static void visitFrom(tNode* node, int& number, tVisit& visit)
    {
        if (!node)
            return;
        visit(node, number++);
        // An index past the node's children finds none.
        for (int child = 0; child < 4; ++child)
            visitFrom(node->getChild(child), number, visit);
    }
};
