// Reading the art description line by line and shelf-packing each page's pictures.
#include "artdescription.h"

#include "descriptionlines.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tools
{
    namespace
    {
        // Turns description text into pages of placed pictures. parseArtDescription takes the
        // split lines in order, chooses by the first word between colour, page and picture kind,
        // and expands a picture line into one picture per look or frame. Only after the last line
        // does packPage give the pictures their positions. Order matters in the text: a picture
        // joins the latest page and may use only colours declared above it. Mistakes go to
        // failAtLine with the line they belong to.
        const std::vector<std::string> s_buttonLooks = {"out", "pressed", "disabled"};
        const std::vector<std::string> s_checkLooks = {"off", "on", "disabled"};
        const std::vector<std::string> s_dotLooks = {"off", "on"};

        // Every kind the drawing code knows; those with looks name them.
        const std::map<std::string, const std::vector<std::string>*> s_kinds = {
            {"button", &s_buttonLooks}, {"arrow", &s_buttonLooks}, {"checkbox", &s_checkLooks},
            {"dot", &s_dotLooks}, {"panel", nullptr}, {"frame", nullptr}, {"slider_track", nullptr},
            {"slider_knob", nullptr}, {"progress_frame", nullptr}, {"progress_fill", nullptr},
            {"disc", nullptr}, {"banner_cap", nullptr}, {"banner_tile", nullptr}, {"bubble_cap", nullptr},
            {"bubble_cell", nullptr}, {"bubble_arrow", nullptr}, {"icon", nullptr}, {"cursor", nullptr},
            {"particle", nullptr}, {"background", nullptr}, {"hand", nullptr}, {"card", nullptr}, {"unit", nullptr}, {"mark", nullptr},
            {"lettering", nullptr}, {"tower_platform", nullptr}, {"tower_gun", nullptr}, {"tower", nullptr},
            {"road", nullptr}, {"place_mark", nullptr}, {"map_object", nullptr}, {"base", nullptr},
        };

        // The lower bound is itself allowed: a gap of 0 passes with low 0, while a width of 0 is
        // refused with low 1.
        int parseSize(const std::string& word, int line, int low, int high)
        {
            return static_cast<int>(parseNumberAt(word, line, low, high, true));
        }

        // Names become file names and XML text unescaped: lower-case letters, digits, '_' and
        // (for files) '/'.
        bool isPlainName(const std::string& name, bool file)
        {
            // The empty name must be caught first, as front and back need a character. "gui/a"
            // passes, while "/a", "a/" and "a//b" do not; "../p" gets through here and fails below
            // on its dots.
            if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
                return false;
            return std::all_of(name.begin(), name.end(), [file](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || (file && c == '/');
            });
        }

        sArtColour parseColour(const std::string& hex, int line)
        {
            // std::stoul alone would also take a sign or a prefix: "0x12ab" has six characters and
            // is refused here for its x.
            if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                failAtLine(line, "a colour is six hex digits, not '" + hex + "'");
            const unsigned long value = std::stoul(hex, nullptr, 16);
            // Each byte is scaled to 0..1, so "ff8000" becomes 1.0, about 0.502 and 0.0.
            return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
        }

        // Shelf packing, tallest first so shelves waste little; the order in the page's list
        // stays the description's.
        void packPage(sArtPage& page)
        {
            // Sorting pointers leaves the page's own list untouched. They stay valid because
            // nothing is added to that list while packing.
            std::vector<sArtPicture*> order;
            for (sArtPicture& picture : page.pictures)
                order.push_back(&picture);
            // A stable sort keeps pictures of equal height in the description's order, so the same
            // text gives the same layout.
            std::stable_sort(order.begin(), order.end(), [](const sArtPicture* a, const sArtPicture* b) { return a->height > b->height; });
            int x = page.gap;
            int y = page.gap;
            int shelf = 0;
            for (sArtPicture* picture : order)
            {
                // Opens a new shelf only if the current one already holds a picture. One that is
                // too wide even for an empty shelf goes on to the check below instead of leaving a
                // useless shelf behind.
                if (x + picture->width + page.gap > page.width && x > page.gap)
                {
                    x = page.gap;
                    // With gap 3, a shelf at y 3 whose tallest picture is 25 high puts the next
                    // one at 31.
                    y += shelf + page.gap;
                    shelf = 0;
                }
                // The gap counts on the right and bottom too. With gap 0 a 64x48 picture exactly
                // fills a 64x48 page.
                if (x + picture->width + page.gap > page.width || y + picture->height + page.gap > page.height)
                    failAtLine(picture->line, "'" + picture->name + "' does not fit on the page " + page.file);
                picture->x = x;
                picture->y = y;
                x += picture->width + page.gap;
                shelf = std::max(shelf, picture->height);
            }
        }
    }

    // Null means either a kind without looks or an unknown kind; isArtKind tells the two apart.
    const std::vector<std::string>* findLooks(const std::string& kind)
    {
        auto it = s_kinds.find(kind);
        return it == s_kinds.end() ? nullptr : it->second;
    }

    bool isArtKind(const std::string& kind)
    {
        return s_kinds.count(kind) != 0;
    }

    std::string pageImageFile(const sArtPage& page) { return page.file + ".png"; }
    std::string pageMapFile(const sArtPage& page) { return page.file + ".xml"; }
    // The picture "coin" on the page "gui/a" gives "gui/a/coin.png".
    std::string atlasEntryName(const sArtPage& page, const sArtPicture& picture) { return page.file + "/" + picture.name + ".png"; }

    sArtDescription parseArtDescription(const std::string& text)
    {
        sArtDescription description;
        std::set<std::string> names;
        std::set<std::string> files;
        for (const sDescriptionLine& entry : splitDescription(text))
        {
            const int line = entry.number;
            const std::vector<std::string>& w = entry.words;
            // A copy, because operator[] below needs a map that is not const.
            std::map<std::string, std::string> params = entry.keys;
            // Relies on splitDescription returning only lines that have at least one word.
            const std::string& keyword = w[0];
            if (keyword == "colour")
            {
                if (w.size() != 3 || !isPlainName(w[1], false))
                    failAtLine(line, "colour NAME RRGGBB");
                // Declaring a colour again replaces its value, also for pictures above, since they
                // keep only the colour's name.
                description.palette[w[1]] = parseColour(w[2], line);
            }
            else if (keyword == "page")
            {
                if (w.size() != 4 || !isPlainName(w[1], true))
                    failAtLine(line, "page FILE WIDTH HEIGHT [gap=N], FILE in lower case without extension");
                // insert reports false for a file already in the set, so one lookup both tests and
                // records it.
                if (!files.insert(w[1]).second)
                    failAtLine(line, "the page " + w[1] + " is declared twice");
                sArtPage page;
                page.file = w[1];
                page.width = parseSize(w[2], line, 1, 4096);
                page.height = parseSize(w[3], line, 1, 4096);
                if (params.count("gap"))
                    page.gap = parseSize(params["gap"], line, 0, 16);
                description.pages.push_back(page);
            }
            else if (isArtKind(keyword))
            {
                if (description.pages.empty())
                    failAtLine(line, "a picture before any page");
                if (w.size() != 4 || !isPlainName(w[1], false))
                    failAtLine(line, keyword + " NAME WIDTH HEIGHT [key=value ...], NAME of a-z, 0-9 and _");
                // Checks "colour" and any key ending in "_colour", such as text_colour=sky. Other
                // keys are stored without a check.
                for (const auto& [key, value] : params)
                    if (key == "colour" || key.ends_with("_colour"))
                        if (!description.palette.count(value))
                            failAtLine(line, "no palette colour '" + value + "'");
                sArtPicture picture;
                picture.kind = keyword;
                picture.width = parseSize(w[2], line, 1, 4096);
                picture.height = parseSize(w[3], line, 1, 4096);
                picture.params = params;
                // Kept because packing runs after all the lines are read and still has to name the
                // line of a picture that does not fit.
                picture.line = line;
                // A "frames=N" picture is a numbered sequence, NAME_0 to NAME_N-1.
                std::vector<std::string> lookList = {""};
                // Fixed looks take precedence: "frames" makes a sequence only for kinds that have
                // none. With neither, the single empty look leaves the name without a suffix.
                if (const std::vector<std::string>* looks = findLooks(keyword))
                    lookList = *looks;
                else if (params.count("frames"))
                {
                    lookList.clear();
                    for (int i = 0, n = parseSize(params["frames"], line, 1, 64); i < n; ++i)
                        lookList.push_back(std::to_string(i));
                }
                // One picture object serves as the template; only look and name change, and each
                // push_back stores a copy. "dot b" yields b_off and b_on, so a later "icon b_off"
                // is refused, even on another page.
                for (const std::string& look : lookList)
                {
                    picture.look = look;
                    picture.name = look.empty() ? w[1] : w[1] + "_" + look;
                    if (!names.insert(picture.name).second)
                        failAtLine(line, "the picture name " + picture.name + " is used twice");
                    description.pages.back().pictures.push_back(picture);
                }
            }
            else
                failAtLine(line, "unknown keyword '" + keyword + "'");
        }
        // Packing waits until here because tallest-first needs the complete list of a page.
        for (sArtPage& page : description.pages)
            packPage(page);
        return description;
    }

    // Passes the parser on to parseDescriptionFile, so text from a file is read by the same rules
    // as text given directly.
    sArtDescription readArtDescription(const std::string& path)
    {
        return parseDescriptionFile(path, parseArtDescription);
    }
}
