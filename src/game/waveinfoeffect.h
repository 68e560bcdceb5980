// The number of a starting wave, drawn in large digit sprites in the middle of the screen,
// growing and fading in, holding, then fading out.
#pragma once

#include "game/waveinfoanimation.h"

#include <memory>
#include <string>
#include <vector>

class gfxSprite;

class cWaveInfoEffect
{
public:
    // Reads the digits file ("prefs" and the digit sprites of "digits"); a missing file leaves
    // the effect without digits.
    explicit cWaveInfoEffect(const char* fileName);
    virtual ~cWaveInfoEffect();

    cWaveInfoEffect(const cWaveInfoEffect&) = delete;
    cWaveInfoEffect& operator=(const cWaveInfoEffect&) = delete;

    // Shows the number from the start of the run.
    void start(int wave);
    void update(float dt);
    // The digits centred on the screen at the current scale and alpha; a digit without a
    // sprite is left out.
    void draw();

    const sWaveInfoAnimation& getAnimation() const { return m_animation; }
    const std::string& getText() const { return m_text; }
    // The sprite of a digit, or null.
    gfxSprite* getDigit(int digit) const;

private:
    sWaveInfoAnimation m_animation;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::string m_text;
    std::vector<std::unique_ptr<gfxSprite>> m_digits;
};
