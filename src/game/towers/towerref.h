// cTowerRef: a tower remembered by a unit that may outlive it (a thrown construction, a bullet in
// flight, a burning enemy). It answers the tower only while the battle's towers manager still
// holds that very tower: one sold and freed, and another built later at the same address, is not
// taken for it.
#pragma once

#include <cstdint>

class cTowerBase;

class cTowerRef
{
public:
    cTowerRef() = default;
    // Remembers the tower (null: none).
    explicit cTowerRef(cTowerBase* tower);

    // The tower while the running battle's towers manager holds it, living or as a wreck; null
    // once it is gone (sold, replaced by its upgrade, cleared), without a battle, or when none.
    cTowerBase* getLive() const;

private:
    cTowerBase* m_tower = nullptr;
    std::uint64_t m_serial = 0;
};
