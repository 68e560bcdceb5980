// Finding a data file's numeric attributes by a scan of its text (no XML library: the cases need
// the value's place in the very bytes the game reads), and writing one of them anew.
#include "numericattributes.h"

#include <map>
#include <utility>

namespace datanumbers
{
    namespace
    {
        bool isDigit(char c) { return c >= '0' && c <= '9'; }
        bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
        bool isSeparator(char c) { return c == ',' || c == ';'; }
        // The colon keeps a prefixed name such as a:b in one piece; a character outside this set
        // ends the name.
        bool isNameChar(char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-' || c == '.' || c == ':';
        }

        // The end of a decimal number starting at i ([-+]digits[.digits][e[-+]digits]), or i when
        // none starts there.
        size_t numberEnd(const std::string& s, size_t i, size_t end)
        {
            size_t at = i;
            if (at < end && (s[at] == '-' || s[at] == '+'))
                ++at;
            // Digits before and after the point are counted together, so "5." and ".5" are
            // numbers, while "-" or "." alone leaves the count at 0 and gives back i.
            size_t digits = 0;
            while (at < end && isDigit(s[at]))
                ++at, ++digits;
            if (at < end && s[at] == '.')
            {
                ++at;
                while (at < end && isDigit(s[at]))
                    ++at, ++digits;
            }
            if (digits == 0)
                return i;
            if (at < end && (s[at] == 'e' || s[at] == 'E'))
            {
                // The exponent belongs to the number only once a digit follows it. In "12e" or
                // "12e+" the end stays before the "e", and numbersOf then refuses the value for
                // the text left over.
                size_t exponent = at + 1;
                if (exponent < end && (s[exponent] == '-' || s[exponent] == '+'))
                    ++exponent;
                if (exponent < end && isDigit(s[exponent]))
                {
                    while (exponent < end && isDigit(s[exponent]))
                        ++exponent;
                    at = exponent;
                }
            }
            return at;
        }

        // The numbers of a value as [begin, end) pairs; empty when the value is not numbers and
        // separators alone.
        std::vector<std::pair<size_t, size_t>> numbersOf(const std::string& s, size_t begin, size_t end)
        {
            std::vector<std::pair<size_t, size_t>> numbers;
            size_t at = begin;
            while (at < end && isBlank(s[at]))
                ++at;
            while (at < end)
            {
                // A separator met here has no number before it, so ",1" and "1,,2" make the whole
                // value non-numeric. "1,2," passes, as its last comma is taken after the 2.
                const size_t stop = numberEnd(s, at, end);
                if (stop == at)
                    return {};
                numbers.emplace_back(at, stop);
                at = stop;
                // Blanks with at most one separator among them.
                while (at < end && isBlank(s[at]))
                    ++at;
                if (at < end && isSeparator(s[at]))
                    ++at;
                while (at < end && isBlank(s[at]))
                    ++at;
                // Text is left but neither a blank nor a separator came after the number, so
                // "12px" or "1-2" is refused as a whole rather than split.
                if (at < end && at == stop)
                    return {};
            }
            return numbers;
        }

        // Counts newlines on from where the previous call stopped, so the text is walked once for
        // all its attributes. The caller keeps lastAt and lastLine between calls and must ask for
        // positions in rising order; an earlier position would get the last line reached.
        int lineAt(const std::string& s, size_t at, size_t& lastAt, int& lastLine)
        {
            for (; lastAt < at; ++lastAt)
                if (s[lastAt] == '\n')
                    ++lastLine;
            return lastLine;
        }
    }

    const std::vector<std::string>& extremeValues()
    {
        // Built on the first call and kept, so the returned reference stays valid.
        static const std::vector<std::string> values = {"-2147483648", "2147483647", "1e30", "-1e30", "1e-30", "0", "-1", "x"};
        return values;
    }

    std::vector<sNumericAttribute> findNumericAttributes(const std::string& s)
    {
        std::vector<sNumericAttribute> found;
        // Open elements: each with its path and the counts of its children by name.
        struct sOpen
        {
            std::string path;
            std::map<std::string, int> children;
        };
        // The stack follows the nesting: an opening tag pushes, a closing tag pops, and the top is
        // the parent of the next element met.
        std::vector<sOpen> open;
        size_t lastAt = 0;
        int lastLine = 1;
        size_t at = 0;
        const size_t n = s.size();
        while (true)
        {
            at = s.find('<', at);
            // A "<" as the very last character ends the scan too, which keeps s[at + 1] below
            // within the text.
            if (at == std::string::npos || at + 1 >= n)
                break;
            // Comments and character data are tested before the general "<!" case because they may
            // hold ">" or whole tags, which would otherwise be read as elements.
            if (s.compare(at, 4, "<!--") == 0)
            {
                const size_t close = s.find("-->", at + 4);
                if (close == std::string::npos)
                    break;
                at = close + 3;
                continue;
            }
            if (s.compare(at, 9, "<![CDATA[") == 0)
            {
                const size_t close = s.find("]]>", at + 9);
                if (close == std::string::npos)
                    break;
                at = close + 3;
                continue;
            }
            if (s[at + 1] == '?' || s[at + 1] == '!')
            {
                const size_t close = s.find('>', at);
                if (close == std::string::npos)
                    break;
                at = close + 1;
                continue;
            }
            if (s[at + 1] == '/')
            {
                // The closing tag's name is not compared with the open element's, and one that
                // comes with nothing open pops nothing.
                if (!open.empty())
                    open.pop_back();
                const size_t close = s.find('>', at);
                if (close == std::string::npos)
                    break;
                at = close + 1;
                continue;
            }
            // An element: its name, then its attributes up to ">" or "/>".
            size_t i = at + 1;
            const size_t nameBegin = i;
            while (i < n && isNameChar(s[i]))
                ++i;
            const std::string element = s.substr(nameBegin, i - nameBegin);
            std::string path;
            if (!open.empty())
            {
                // The count before this element is its index: in <items><item/><item/></items> the
                // second item gets 1, and its path is "item[1]".
                const int index = open.back().children[element]++;
                const std::string step = element + "[" + std::to_string(index) + "]";
                // The root has an empty path, so its children's paths start without a slash.
                path = open.back().path.empty() && open.size() == 1 ? step : open.back().path + "/" + step;
            }
            bool selfClosing = false;
            while (i < n)
            {
                while (i < n && isBlank(s[i]))
                    ++i;
                if (i >= n)
                    break;
                if (s[i] == '>')
                    break;
                // Stepping onto the ">" leaves i at the same character for both kinds of tag end,
                // so the search can go on from i + 1 after either.
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '>')
                {
                    selfClosing = true;
                    ++i;
                    break;
                }
                const size_t attributeBegin = i;
                while (i < n && isNameChar(s[i]))
                    ++i;
                const std::string name = s.substr(attributeBegin, i - attributeBegin);
                while (i < n && isBlank(s[i]))
                    ++i;
                // Without a name and "=" there is no telling where the next attribute starts, so
                // the whole scan ends here with what it has found.
                if (name.empty() || i >= n || s[i] != '=')
                    return found;
                ++i;
                while (i < n && isBlank(s[i]))
                    ++i;
                if (i >= n || (s[i] != '"' && s[i] != '\''))
                    return found;
                const char quote = s[i];
                const size_t valueBegin = i + 1;
                // Only the same kind of quote closes the value; the other kind and a ">" may stand
                // inside it.
                const size_t valueEnd = s.find(quote, valueBegin);
                if (valueEnd == std::string::npos)
                    return found;
                if (!numbersOf(s, valueBegin, valueEnd).empty())
                {
                    sNumericAttribute attribute;
                    attribute.valueBegin = valueBegin;
                    attribute.valueEnd = valueEnd;
                    attribute.name = name;
                    attribute.path = path;
                    // Values are met in text order, as lineAt needs.
                    attribute.line = lineAt(s, valueBegin, lastAt, lastLine);
                    found.push_back(std::move(attribute));
                }
                i = valueEnd + 1;
            }
            if (i >= n)
                break;
            // A self-closing element has no closing tag to pop it; pushed, it would become the
            // parent of its own next siblings.
            if (!selfClosing)
                open.push_back(sOpen{path, {}});
            at = i + 1;
        }
        return found;
    }

    std::string withValue(const std::string& text, const sNumericAttribute& attribute, const std::string& value)
    {
        // The attribute's offsets must come from this same text. A replacement of another length
        // shifts what follows, so offsets found earlier do not fit the returned text.
        std::string out = text.substr(0, attribute.valueBegin);
        size_t at = attribute.valueBegin;
        for (const auto& [begin, end] : numbersOf(text, attribute.valueBegin, attribute.valueEnd))
        {
            // Copies what lies between the previous number and this one, so "10, 20" with "-1"
            // gives "-1, -1", the blank kept.
            out.append(text, at, begin - at);
            out += value;
            at = end;
        }
        // The rest begins right after the last number, so a trailing separator and the closing
        // quote are kept.
        out.append(text, at, std::string::npos);
        return out;
    }
}
