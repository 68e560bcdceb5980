// The node of the engine's retained display tree: parent and children, visible / enabled /
// update-enabled flags with their inherited halves, a fading transparency, and membership in the
// engine-wide render and update lists that stepViews walks (ui/viewpasses.h). Views are deleted
// only through cScavenger (scavenger.h).
#pragma once

#include <cstdint>
#include <set>
#include <type_traits>
#include <vector>

namespace Engine
{
    class iXML;

    class cView
    {
    public:
        // What a fade is doing.
        enum eFadeState : int32_t
        {
            kFadeNone = 0,
            kFadeIn = 1,
            kFadeOut = 2,
            kFadeClose = 3, // fading out, then discarded
        };

        // A hidden, disabled view under the parent (null: a top-level view); it joins no list.
        explicit cView(cView* parent);
        // Takes the other's parent and its own flags; alpha and fade start at 0. Joins the
        // render list when enabled in the tree and the update list when update-enabled in it.
        cView(const cView& other);
        cView& operator=(const cView&) = delete;
        // Leaves every list, deletes the children and leaves the parent. Only cScavenger may
        // delete a view; anything else is reported as an assertion.
        virtual ~cView();

        // 0 for a view (a control answers 1).
        virtual int getKind() const { return 0; }
        // Called by the render pass; nothing here.
        virtual void render() {}
        // Called by the update pass; nothing here.
        virtual void update() {}
        // Sets the shown mark on this view and every descendant.
        virtual void show();
        // Clears the shown mark on this view and every descendant.
        virtual void hide();
        // The shown mark.
        virtual bool isVisible() const { return m_shown; }
        // Adds a child to the children (nothing else).
        virtual void addChild(cView* child);
        // Takes a child out of the children (nothing else).
        virtual void removeChild(cView* child);
        // Reads "Visible", "Enable", "AbsoluteEnable" and "TranparencySpeed" from the element;
        // a missing flag counts as false.
        virtual void load(iXML* node);
        // Joins the render list when enabled in the tree and tells the children they are
        // visible; ends any fade.
        virtual void attach();
        // Leaves the render list and tells the children they are hidden; ends any fade.
        virtual void detach();
        // Passes the refresh on to every child (a control also rebuilds its geometry).
        virtual void refreshChildren();
        // Joins the render list, after the pass when the render pass is running.
        virtual void addToRenderList();
        // Leaves the render list, after the pass when the render pass is running.
        virtual void removeFromRenderList();
        // Joins the update list, after the pass when the update pass is running.
        virtual void addToUpdateList();
        // Leaves the update list, after the pass when the update pass is running.
        virtual void removeFromUpdateList();

        // Visible and opaque at once; attaches when the parent is visible.
        void showNow();
        // Hidden and transparent at once; detaches.
        void hideNow();
        // Visible, then the alpha rises to 1 over the next frames. A view with a parent has no
        // fade of its own: it becomes opaque at once.
        void fadeIn();
        // The alpha falls to 0 over the next frames, then the view is hidden; it leaves the
        // render list at once. A view with a parent is hidden at once.
        void fadeOut();
        // Disabled at once, faded out, hidden and discarded. A view with a parent is hidden and
        // discarded at once.
        void close();
        // Sets the own enabled flag; joins the render list when also visible in the tree.
        void enable();
        // Clears the own enabled flag and leaves the render list with the subtree.
        void disable();
        // Sets the own update flag; joins the update list when the ancestors allow it.
        void enableUpdate();
        // Clears the own update flag and leaves the update list with the subtree.
        void disableUpdate();
        // Moves the view under another parent (null: top level) and takes over its inherited
        // visible and enabled flags.
        void setParent(cView* parent);
        // One fading step of deltaTime seconds; the fade pass of stepViews calls it.
        void stepFade(float deltaTime);

        // Calls the operation on every child in the children's order (a snapshot, so the
        // operation may change the children).
        template <class... Args>
        void forEachChild(void (cView::*operation)(Args...), std::type_identity_t<Args>... args)
        {
            const std::vector<cView*> children(m_children.begin(), m_children.end());
            for (cView* child : children)
                (child->*operation)(args...);
        }
        // Calls the function on this view, then on every descendant; null does nothing.
        void forEachInTree(void (*function)(cView*));

        // Own and inherited visible flags both set.
        bool isVisibleInTree() const { return m_visible && m_parentVisible; }
        // Own and inherited enabled flags both set.
        bool isRenderEnabled() const { return m_enabled && m_parentEnabled; }
        // Own and inherited update flags both set.
        bool isUpdateEnabled() const { return m_updateEnabled && m_parentUpdateEnabled; }
        // The alpha of the topmost ancestor (this view's own without a parent).
        float getRootAlpha() const;

        // The parent, null for a top-level view.
        cView* getParent() const { return m_parent; }
        // The children, ordered by address.
        const std::set<cView*>& getChildren() const { return m_children; }
        // The transparency level, 1 opaque.
        float getAlpha() const { return m_alpha; }
        // The alpha change per second while fading.
        float getFadeSpeed() const { return m_fadeSpeed; }
        // The fade under way.
        int32_t getFadeState() const { return m_fadeState; }

    protected:
        // Messages from the parent; the switching-off ones reach the whole subtree, the
        // switching-on ones stop at a child whose own flag is off.
        void onParentVisible();
        void onParentHidden();
        void onParentEnabled();
        void onParentDisabled();
        void onParentUpdateEnabled();
        void onParentUpdateDisabled();

        // Deletes every child, then leaves the parent's children.
        void destroyChildren();

        float m_alpha = 0.0f;
        float m_fadeSpeed = 3.3f;
        int32_t m_fadeState = kFadeNone;
        std::set<cView*> m_children;
        cView* m_parent = nullptr;
        bool m_visible = false;
        bool m_parentVisible = true;
        bool m_enabled = false;
        bool m_parentEnabled = true;
        bool m_updateEnabled = false;
        bool m_parentUpdateEnabled = true;
        bool m_shown = false;

    private:
        // Takes the parent's flags as the inherited ones and joins its children.
        void joinParent();
        // Brings a fade to its end at once (a view with a parent never steps).
        void finishFade();
    };
}
