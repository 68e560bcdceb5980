// cPerks: the perks of every world from "common/perks.xml" (icons for the battle, the hero deck,
// the shop and the rank in three sizes; chance, value and price), looked up by name and world.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class gfxAnimation2;
namespace Engine
{
    class iXML;
    class cXML;
}

// One perk: its six icons (owned) and its numbers. The icons are built, and their textures
// loaded, on the first lookup of any of them: until then the perk keeps its element's copy.
struct sPerk
{
    std::unique_ptr<Engine::cXML> m_description;
    gfxAnimation2* m_iconGame = nullptr;
    gfxAnimation2* m_iconHero = nullptr;
    gfxAnimation2* m_iconShop = nullptr;
    gfxAnimation2* m_iconRank = nullptr;
    gfxAnimation2* m_iconRankMedium = nullptr;
    gfxAnimation2* m_iconRankBig = nullptr;
    uint32_t m_chance = 0;
    uint32_t m_value = 0;
    uint32_t m_price = 0;
};

// The frame of a tower level's icon strip showing the tower at a level inside its node (its rank)
// and open or locked: the strip holds an (open, locked) pair per rank; a rank the strip has no
// pair for shows its last pair, and a strip of one frame always shows that frame.
int perkIconFrame(int framesCount, int rank, bool locked);

class cPerks
{
public:
    // Reads "common/perks.xml" through the resource manager; without it every lookup answers
    // null or 0.
    cPerks();
    // Deletes every perk's icons.
    virtual ~cPerks();

    cPerks(const cPerks&) = delete;
    cPerks& operator=(const cPerks&) = delete;

    // The icons of a perk of a world; null when the world or the perk is not listed.
    gfxAnimation2* getGameIcon(const std::string& name, unsigned int world) const;
    gfxAnimation2* getHeroIcon(const std::string& name, unsigned int world) const;
    gfxAnimation2* getShopIcon(const std::string& name, unsigned int world) const;
    // Size 0 the small rank icon, 1 the medium one, 2 the big one; null for any other size.
    gfxAnimation2* getRankIcon(const std::string& name, unsigned int world, int size) const;
    // The numbers of a perk of a world; 0 when the world or the perk is not listed.
    uint32_t getChance(const std::string& name, unsigned int world) const;
    uint32_t getValue(const std::string& name, unsigned int world) const;
    uint32_t getPrice(const std::string& name, unsigned int world) const;

private:
    using PerkMap = std::map<std::string, sPerk>;

    void loadWorld(Engine::iXML* world, PerkMap& perks);
    // The perk, or null when the world or the name is not listed.
    sPerk* find(const std::string& name, unsigned int world) const;
    // The perk with its six icons built (from its kept element, the first time); null when the
    // world or the name is not listed.
    const sPerk* findWithIcons(const std::string& name, unsigned int world) const;

    // Mutable: a lookup builds the icons the perk was read without.
    mutable std::map<unsigned int, PerkMap> m_worlds;
};

// The perks the shell created, or null before its staged initialisation made them.
cPerks* getPerks();
// Installs the perks (null when they are deleted); the shell owns them.
void setPerks(cPerks* perks);
