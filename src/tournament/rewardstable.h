// Reward items in a grid of "rows" x "columns" centred on the table's position, filled row by
// row in type order; visible items past the last cell are hidden.
#pragma once

#include "tournament/rewardsline.h"

class cRewardsTable : public cRewardsLine
{
public:
    // The line of that command and element, then the table's own keys.
    cRewardsTable(int command, Engine::iXML* element);

    // The union's keys and children, then "delta", "deltaY", "rows" and "columns".
    void load(Engine::iXML* node) override;
    // The grid form; a table with 0 rows or columns counts it as 1.
    void arrange() override;

    float getDeltaY() const { return m_deltaY; }
    unsigned int getRows() const { return m_rows; }
    unsigned int getColumns() const { return m_columns; }

private:
    float m_deltaY = 0.0f;
    unsigned int m_rows = 0;
    unsigned int m_columns = 0;
};
