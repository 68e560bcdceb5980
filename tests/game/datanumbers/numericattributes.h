// The numeric attributes of a data file's XML text (a value made of decimal numbers and the
// separators between them, such as "12", "0.5,-3" or "1 2 3 4"), and the text with one of them
// given an extreme value in place of each of its numbers.
#pragma once

#include <string>
#include <vector>

namespace datanumbers
{
    struct sNumericAttribute
    {
        // The value's characters in the text, between its quotes.
        size_t valueBegin = 0;
        size_t valueEnd = 0;
        // The attribute's name and the path of its element from the root's children, each step
        // with its index among the siblings of the same name ("items[0]/item[12]/pop_up[0]"; the
        // root's own attributes have an empty path).
        std::string name;
        std::string path;
        int line = 1;
    };

    // The values each attribute takes in turn: the int range's ends, huge and tiny floats, 0, -1
    // and a text that is no number.
    const std::vector<std::string>& extremeValues();

    // Every numeric attribute of the text, in document order. Comments, declarations and
    // character data are skipped; a text that is not well formed yields what was read before the
    // fault.
    std::vector<sNumericAttribute> findNumericAttributes(const std::string& text);

    // The text with every number of the attribute's value replaced by the given value, the
    // separators kept ("10,20" with "-1" gives "-1,-1").
    std::string withValue(const std::string& text, const sNumericAttribute& attribute, const std::string& value);
}
