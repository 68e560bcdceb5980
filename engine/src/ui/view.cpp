// Views: construction and deletion, the visible / enabled / update flags with the messages
// that carry them down the tree, re-parenting and the list memberships.
#include "ui/view.h"

#include "debug.h"
#include "displaytree.h"
#include "scavenger.h"

namespace Engine
{
    // Joins the parent and takes over its flags, but enters neither the render nor the update
    // list; that waits for a later show, enable or message from the parent.
    cView::cView(cView* parent) : m_parent(parent)
    {
        joinParent();
    }

    // The copy becomes a sibling of its source under the same parent. Children, alpha and a fade
    // under way are not taken over.
    cView::cView(const cView& other)
        : m_fadeSpeed(other.m_fadeSpeed) // a copy fades like its source
        , m_parent(other.m_parent)
        , m_visible(other.m_visible)
        , m_enabled(other.m_enabled)
        , m_updateEnabled(other.m_updateEnabled)
        , m_shown(other.m_shown)
    {
        // Comes before the list checks, so that the inherited flags already reflect the parent
        // when membership is decided.
        joinParent();
        if (isRenderEnabled())
            addToRenderList();
        if (isUpdateEnabled())
            addToUpdateList();
    }

    cView::~cView()
    {
        // The fading set holds bare pointers, so the view must leave it before its memory goes.
        displayTree().fading.erase(this);
        destroyChildren();
        removeFromRenderList();
        removeFromUpdateList();
        // Views are meant to be deleted only inside freeDiscarded. Children deleted along with
        // their parent pass this check too, as the freeing mark stays set for the whole pass.
        ENGINE_ASSERT(cScavenger::isNowFreeing());
        // Otherwise a later pass would delete the view again. The running pass walks its own copy
        // of the set, so erasing here does not disturb it.
        cScavenger::cancel(this);
    }

    void cView::joinParent()
    {
        if (!m_parent)
            return;
        m_parent->addChild(this);
        // The parent's own flag combined with what it inherited covers the whole chain. With a
        // hidden grandparent and a visible parent, the parent's m_parentVisible is false, so this
        // view gets false as well.
        m_parentVisible = m_parent->m_visible && m_parent->m_parentVisible;
        m_parentEnabled = m_parent->m_enabled && m_parent->m_parentEnabled;
        m_parentUpdateEnabled = m_parent->m_updateEnabled && m_parent->m_parentUpdateEnabled;
    }

    void cView::destroyChildren()
    {
        // Each child's destructor takes it out of m_children through removeChild.
        while (!m_children.empty())
        {
            // The first child is fetched anew each round because deleting it changes the set,
            // which would invalidate a kept iterator.
            cView* child = *m_children.begin();
            delete child;
            m_children.erase(child); // in case an override of removeChild kept it
        }
        if (m_parent)
            m_parent->removeChild(this);
    }

    // --- shown mark and children ---

    void cView::show()
    {
        // Sets only the shown mark, here and in the whole subtree; m_visible, alpha and the lists
        // are untouched.
        m_shown = true;
        forEachChild(&cView::show);
    }

    void cView::hide()
    {
        m_shown = false;
        forEachChild(&cView::hide);
    }

    // Changes the set only. The child's m_parent is the caller's job, as in joinParent and
    // setParent.
    void cView::addChild(cView* child) { m_children.insert(child); }

    void cView::removeChild(cView* child) { m_children.erase(child); }

    void cView::forEachInTree(void (*function)(cView*))
    {
        if (!function)
            return;
        function(this);
        // Walks a copy, so the function may add or remove children. It must not delete a sibling
        // still to be visited, since the copy would keep its pointer.
        const std::vector<cView*> children(m_children.begin(), m_children.end());
        for (cView* child : children)
            child->forEachInTree(function);
    }

    float cView::getRootAlpha() const
    {
        const cView* root = this;
        while (root->m_parent)
            root = root->m_parent;
        return root->m_alpha;
    }

    // --- attaching ---

    void cView::attach()
    {
        // The enabled message goes down only when this view is itself fit for rendering, while the
        // visible message below goes to the children in either case.
        if (isRenderEnabled())
        {
            addToRenderList();
            forEachChild(&cView::onParentEnabled);
        }
        forEachChild(&cView::onParentVisible);
        // Ends any fade under way, which is why fadeIn sets its state only after attaching.
        m_fadeState = kFadeNone;
    }

    void cView::detach()
    {
        if (isRenderEnabled())
        {
            removeFromRenderList();
            forEachChild(&cView::onParentDisabled);
        }
        forEachChild(&cView::onParentHidden);
        m_fadeState = kFadeNone;
    }

    // Has no work of its own at this level; it carries the news of a changed alpha down the tree.
    void cView::refreshChildren() { forEachChild(&cView::refreshChildren); }

    // While the list's pass runs, the change waits in a pending set, so the set being walked is
    // not altered. The same holds for the three methods below.
    void cView::addToRenderList() { deferredAdd(displayTree().render, this); }

    void cView::removeFromRenderList() { deferredRemove(displayTree().render, this); }

    void cView::addToUpdateList() { deferredAdd(displayTree().update, this); }

    void cView::removeFromUpdateList() { deferredRemove(displayTree().update, this); }

    // --- showing and enabling ---

    void cView::showNow()
    {
        m_visible = true;
        const bool changed = m_alpha != 1.0f;
        m_alpha = 1.0f;
        if (changed)
            refreshChildren();
        // Under a hidden ancestor only the flag and alpha change; the attaching then happens when
        // onParentVisible arrives.
        if (isVisibleInTree())
            attach();
    }

    void cView::hideNow()
    {
        m_visible = false;
        const bool changed = m_alpha != 0.0f;
        m_alpha = 0.0f;
        if (changed)
            refreshChildren();
        detach();
        forEachChild(&cView::onParentHidden);
    }

    void cView::enable()
    {
        if (m_enabled)
            return;
        // Recorded even if an ancestor is disabled or hidden, so that a later message from the
        // parent finds the view willing.
        m_enabled = true;
        if (m_parentEnabled && isVisibleInTree())
        {
            forEachChild(&cView::onParentEnabled);
            addToRenderList();
        }
    }

    void cView::disable()
    {
        if (!m_enabled)
            return;
        m_enabled = false;
        forEachChild(&cView::onParentDisabled);
        removeFromRenderList();
    }

    void cView::enableUpdate()
    {
        if (m_updateEnabled)
            return;
        m_updateEnabled = true;
        // Visibility is not asked here, unlike in enable: a hidden view can still be updated.
        if (m_parentUpdateEnabled)
        {
            forEachChild(&cView::onParentUpdateEnabled);
            addToUpdateList();
        }
    }

    void cView::disableUpdate()
    {
        if (!m_updateEnabled)
            return;
        m_updateEnabled = false;
        forEachChild(&cView::onParentUpdateDisabled);
        removeFromUpdateList();
    }

    // --- messages to children ---

    void cView::onParentVisible()
    {
        // Stored before the view's own flag is tested, so a view hidden by itself knows the
        // ancestors' state when it is shown later. Its children hear nothing until then.
        m_parentVisible = true;
        if (!m_visible)
            return;
        if (isRenderEnabled())
            addToRenderList();
        forEachChild(&cView::onParentVisible);
        attach();
    }

    void cView::onParentHidden()
    {
        // The view's own m_visible stays as it was, so it comes back by itself once the parent is
        // shown again.
        m_parentVisible = false;
        forEachChild(&cView::onParentHidden);
        detach();
    }

    void cView::onParentEnabled()
    {
        m_parentEnabled = true;
        if (m_enabled && isVisibleInTree())
        {
            forEachChild(&cView::onParentEnabled);
            addToRenderList();
        }
    }

    void cView::onParentDisabled()
    {
        // Leaves m_enabled alone. If a child was disabled by its own call and the parent is
        // disabled and enabled again, onParentEnabled finds m_enabled false and the child stays
        // off.
        m_parentEnabled = false;
        forEachChild(&cView::onParentDisabled);
        removeFromRenderList();
    }

    void cView::onParentUpdateEnabled()
    {
        m_parentUpdateEnabled = true;
        if (m_updateEnabled)
        {
            forEachChild(&cView::onParentUpdateEnabled);
            addToUpdateList();
        }
    }

    void cView::onParentUpdateDisabled()
    {
        m_parentUpdateEnabled = false;
        forEachChild(&cView::onParentUpdateDisabled);
        removeFromUpdateList();
    }

    // --- re-parenting ---

    void cView::setParent(cView* parent)
    {
        if (parent == m_parent)
            return;
        // Must happen before m_parent is overwritten, as the old parent is reachable only through
        // it.
        if (m_parent)
            m_parent->removeChild(this);
        m_parent = parent;
        if (parent)
            parent->addChild(this);

        if (!parent)
        {
            // Without a parent nothing above can hide the view, so its own flag alone decides.
            m_parentVisible = true;
            if (m_visible)
            {
                if (isRenderEnabled())
                    addToRenderList();
                forEachChild(&cView::onParentVisible);
                attach();
            }
        }
        else
        {
            const bool visible = parent->m_visible && parent->m_parentVisible;
            // Messages go down only when the inherited value really changes; moving between two
            // visible parents leaves the subtree attached as it is.
            if (visible != m_parentVisible)
            {
                if (!visible)
                {
                    m_parentVisible = false;
                    forEachChild(&cView::onParentHidden);
                    detach();
                }
                else
                    onParentVisible();
            }
        }

        // A top-level view has no ancestor to hold it back; under a parent the inherited flags
        // are the parent's. Both inherited switches follow, or a view moved away from a
        // disabled parent could never be rendered or updated again.
        const bool enabled = !parent || (parent->m_enabled && parent->m_parentEnabled);
        // Follows the visibility part because onParentEnabled adds the view to the render list
        // only if it is visible in the tree by then.
        if (enabled != m_parentEnabled)
        {
            if (!enabled)
            {
                m_parentEnabled = false;
                forEachChild(&cView::onParentDisabled);
                removeFromRenderList();
            }
            else
                onParentEnabled();
        }
        const bool updateEnabled = !parent || (parent->m_updateEnabled && parent->m_parentUpdateEnabled);
        if (updateEnabled != m_parentUpdateEnabled)
        {
            if (!updateEnabled)
                onParentUpdateDisabled();
            else
                onParentUpdateEnabled();
        }
    }
}
