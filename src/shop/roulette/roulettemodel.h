// The roulette's wheel: equal sectors at a distance from its centre, the prizes of a chest
// scattered over random sectors, and arrows that spin with a random start speed, slow down and,
// when all have stopped, win the prize of the sector each points at. A spin spends one chest,
// together with the prizes it wins: a spin cut short (closed, or the game ended) costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cPrize;
class gfxSprite;
class guiManager;

namespace Engine
{
    class cXML;
    class iXML;
}

class cRouletteModel
{
public:
    struct sArrow
    {
        std::unique_ptr<gfxSprite> picture;
        float angle = 0.0f;
        float speed = 0.0f;
        unsigned minSpeed = 0;
        unsigned maxSpeed = 0;
        float slowCoefficient = 0.0f;
        bool clockwise = false;
        // Both speeds and a deceleration above 0 were given: without them the arrow stays still.
        bool canSpin = false;
    };
    struct sSector
    {
        std::unique_ptr<cPrize> prize;
        int32_t index = 0;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    // Reads "shop/roulette/chests_and_prizes.xml"; 12 sectors at 100 until loaded.
    cRouletteModel();
    ~cRouletteModel();

    cRouletteModel(const cRouletteModel&) = delete;
    cRouletteModel& operator=(const cRouletteModel&) = delete;

    // The sectors, the spin button (command 1, "btnrunroulette"), the wheel picture and the
    // arrows of the wheel node.
    void load(Engine::iXML* wheel);
    // Empties the wheel and, for a chest of the prizes file, places its prizes and sets its
    // arrows at random angles; an unknown chest leaves the wheel empty and no chest set.
    void setChest(const std::string& name);
    // A prize of a prize entry ("stars" or "rashodka") with its picture; null otherwise.
    std::unique_ptr<cPrize> createPrize(Engine::iXML* entry);
    // Into a random empty sector; dropped when none is empty.
    void placePrize(std::unique_ptr<cPrize> prize);
    // Launches the arrows; refused while spinning, without a chest set or with none of it held.
    // True when the spin started.
    bool startSpin();
    // The spin button, the arrows' motion, and once every arrow has stopped the chest spent and
    // the awards paid, saved together.
    void update(float dt);
    void draw();
    // Stops the spin (which then spends nothing) and removes the placed prizes; the chest stays.
    void reset();

    // The sector an angle (degrees) points at.
    int sectorAt(float angle) const;

    bool isSpinning() const { return m_spinning; }
    const std::string& getCurrentChest() const { return m_currentChest; }
    const std::vector<std::unique_ptr<sSector>>& getSectors() const { return m_sectors; }
    const std::vector<std::unique_ptr<sArrow>>& getArrows() const { return m_arrows; }
    const std::vector<sArrow*>& getSpinningArrows() const { return m_spinningArrows; }
    guiManager* getButtons() const { return m_buttons.get(); }
    gfxSprite* getWheelPicture() const { return m_wheelPicture.get(); }
    float getDistanceToSectors() const { return m_distanceToSectors; }
    unsigned getSectorsCount() const { return m_sectorsCount; }
    // Prizes awarded by the last spin's end, in order.
    size_t getAwardedCount() const { return m_awarded; }

private:
    void clearPrizes();

    std::unique_ptr<gfxSprite> m_wheelPicture;
    std::unique_ptr<guiManager> m_buttons;
    std::vector<sArrow*> m_spinningArrows;
    std::vector<std::unique_ptr<sArrow>> m_arrows;
    std::vector<std::unique_ptr<sSector>> m_sectors;
    bool m_spinning = false;
    float m_distanceToSectors = 100.0f;
    uint32_t m_sectorsCount = 12;
    // Read on its own, not shared through the resource manager.
    std::unique_ptr<Engine::cXML> m_prizes;
    Engine::iXML* m_wheel = nullptr;
    std::string m_currentChest;
    // The supply kind of the chest the running spin spends.
    int m_spinChest = -1;
    size_t m_awarded = 0;
};
