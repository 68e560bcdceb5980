// The credits: the authors' list scrolls upwards in a clipped window and the dialog closes when
// the list has passed or the player closes it; how far the player watched counts towards the
// credits achievement. One credits dialog at a time is known through a global pointer, which
// the main menu reads and the shell's pause handler uses.
#pragma once

#include "ui/templatedialog.h"
#include "vector2.h"

class cCredits : public cTemplateDialog
{
public:
    // Loads "mainmenu/credits.xml"; "close" is also the back key's id. Becomes the credits the
    // program knows.
    cCredits();
    // Forgets the global pointer when it is this dialog.
    ~cCredits() override;

    // The clicked id like the template dialog; scrolls while enabled and not paused, and hides
    // the dialog once the list has passed.
    int update(float dt) override;
    // The union's widgets, "scissors" (a clip widget) and "authors" (the list, with its "speed").
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;
    // The template dialog's show, then the "show_credits" report.
    void show() override;
    // The template dialog's hide; the list goes back to the top and the watched share raises the
    // credits achievement.
    void hide() override;

    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    float getScrolled() const { return m_scrolled; }
    int getAuthorsHeight() const { return m_authorsHeight; }
    float getSpeed() const { return m_speed; }
    guiUnion* getAuthors() const { return m_authors; }

    // The watched share in whole percent (truncated); -1 for a list without height, which has
    // nothing to measure against.
    static int watchedPercent(float scrolled, int height);

    // The achievement kind the watched share raises.
    static constexpr int kAchievementKind = 16;

private:
    guiUnion* m_authors = nullptr;
    float m_scrolled = 0.0f;
    int m_authorsHeight = 0;
    float m_speed = 15.0f;
    Engine::cVector2 m_authorsStart;
    bool m_paused = false;
    int m_closeId = 0;
};

// The credits dialog alive now, or null.
cCredits* getCredits();
