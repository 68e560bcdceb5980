// The full-screen loading bar (background, random hint, logo, frame and a fill cut to the
// loaded fraction) and the union widget that shows a percentage by cutting its "progress" image.
#pragma once

#include "rect.h"
#include "ui/guiunion.h"

#include <cstdint>
#include <string>
#include <vector>

class gfxSprite;
class guiManager;

class cProgressBar
{
public:
    cProgressBar();
    virtual ~cProgressBar();

    cProgressBar(const cProgressBar&) = delete;
    cProgressBar& operator=(const cProgressBar&) = delete;

    // Reads "progressbar/progressbar.xml" once; without the file it stays unloaded and a later
    // call tries again.
    void load();
    // Showing loads first; both ways the next render wipes the screen once.
    void setVisible(bool visible);
    // Cuts the fill to fraction 0..1; a repeated percentage below 100 is skipped.
    void setProgress(float fraction);
    // Puts a random hint into the hint text.
    void showRandomTip();
    // Puts the text into the hint text.
    void setTipText(const std::wstring& text);
    // Re-creates the device objects of the sprites and widgets after a device reset.
    void reload();
    // Clears once when asked, then the background, hint, fill, frame and logo while shown.
    virtual void render();

    bool isLoaded() const { return m_loaded; }
    bool isShown() const { return m_shown; }
    int getPercent() const { return m_percent; }
    const std::vector<std::wstring>& getTips() const { return m_tips; }
    gfxSprite* getProgressSprite() const { return m_progressSprite; }
    guiManager& getGui() { return *m_gui; }

private:
    bool m_shown = true;
    bool m_loaded = false;
    bool m_clearRequest = false;
    int32_t m_percent = 0;
    guiManager* m_gui;
    gfxSprite* m_progressSprite = nullptr;
    gfxSprite* m_frameSprite = nullptr;
    gfxSprite* m_logoSprite = nullptr;
    Engine::cRect m_fullRect;
    std::vector<std::wstring> m_tips;
};

class guiProgressBar : public guiUnion
{
public:
    // The union from the node's named child (the node itself without one); "mask" is kept
    // hidden and disabled, and the full width is taken from the "progress" image.
    guiProgressBar(int id, Engine::iXML* node, const char* childName);

    // Through the mask's opaque pixels when there is one, else the union's draw.
    void draw() override;
    void reload() override;

    // Cuts the fill (and the effect's mask) to percent of the full width and moves the edge
    // to the fill's end.
    void setValue(int percent);
    int getValue() const { return m_value; }
    int getFullWidth() const { return m_fullWidth; }

private:
    int32_t m_fullWidth = 0;
    guiObject* m_mask = nullptr;
    int32_t m_value = 0;
};
