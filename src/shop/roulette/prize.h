// The prizes of the roulette: a picture drawn on the wheel and what winning it gives the player.
#pragma once

#include <cstdint>
#include <memory>

class gfxSprite;

class cPrize
{
public:
    cPrize();
    virtual ~cPrize();

    cPrize(const cPrize&) = delete;
    cPrize& operator=(const cPrize&) = delete;

    // The picture at (x, y) turned by the angle (radians), scale 1.
    virtual void draw(float x, float y, float angle);
    // Gives the prize to the player (the caller saves the game state).
    virtual void award() = 0;

    // Takes the picture over (null drops it).
    void setPicture(gfxSprite* picture);
    gfxSprite* getPicture() const { return m_picture.get(); }

private:
    std::unique_ptr<gfxSprite> m_picture;
};

class cPrizeStars : public cPrize
{
public:
    explicit cPrizeStars(int stars) : m_stars(stars) {}
    // Adds the stars to the balance, reported as stars received from the roulette.
    void award() override;
    int getStars() const { return m_stars; }

private:
    int32_t m_stars;
};

class cPrizeRepair : public cPrize
{
public:
    // One auto-repair supply.
    void award() override;
};
