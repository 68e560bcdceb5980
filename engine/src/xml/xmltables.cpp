// The packed tables of an XML element: the attribute block and the children array.
#include "xml/xml.h"
#include "xml/xmlallocator.h"
#include "xmltext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace Engine
{
    namespace
    {
        // Opens an attribute block. After it come the element name's length and bytes, then the
        // records in byte order of their names: name length, name, value length with a wide flag,
        // value bytes. Nothing is aligned or terminated, so a reader has to walk from the front.
        struct sBlockHead
        {
            // The size of the whole block, this head included. It marks where the records end, and
            // giveXMLBlock is handed it when the block is freed.
            uint32_t bytes;
            uint32_t count;
        };

        // Bytes writeLength needs for a value, at seven bits a byte: 127 takes one, 128 takes two.
        // The two must agree, because build sizes its block with this one and fills it with the
        // other.
        [[gnu::always_inline]] inline size_t lengthSize(size_t value)
        {
            size_t n = 1;
            while (value >= 0x80)
            {
                value >>= 7;
                ++n;
            }
            return n;
        }

        // Writes the lowest seven bits first and sets the high bit on each byte that has another
        // after it. 300 becomes 0xAC 0x02: 300 & 0x7f is 0x2C, marked to 0xAC, and 300 >> 7 is 2.
        [[gnu::always_inline]] inline unsigned char* writeLength(unsigned char* at, size_t value)
        {
            while (value >= 0x80)
            {
                *at++ = static_cast<unsigned char>(value | 0x80);
                value >>= 7;
            }
            *at++ = static_cast<unsigned char>(value);
            return at;
        }

        // Undoes writeLength and returns the position after the length. It knows no block end and
        // stops at the first byte below 0x80, so it must be started exactly where a length begins.
        [[gnu::always_inline]] inline const unsigned char* readLength(const unsigned char* at, size_t& value)
        {
            value = 0;
            for (unsigned shift = 0;; shift += 7)
            {
                const unsigned char byte = *at++;
                value |= static_cast<size_t>(byte & 0x7f) << shift;
                if (byte < 0x80)
                    return at;
            }
        }

        sBlockHead head(const unsigned char* block)
        {
            sBlockHead h;
            // Copied out rather than read through a cast pointer, so the block's bytes need no
            // particular alignment or type.
            std::memcpy(&h, block, sizeof h);
            return h;
        }

        // Reads one record at a position; returns the position after it.
        [[gnu::always_inline]] inline const unsigned char* readRecord(const unsigned char* at, sXMLAttributeInput& out)
        {
            // The views put into out point into the block. They hold until the table is rebuilt or
            // destroyed.
            size_t length = 0;
            at = readLength(at, length);
            out.name = std::string_view(reinterpret_cast<const char*>(at), length);
            at += length;
            at = readLength(at, length);
            // The low bit tells wide from narrow and the rest counts characters, not bytes. A
            // stored 7 is wide with 3 characters, which is 12 bytes where wchar_t has four.
            out.wide = (length & 1) != 0;
            length >>= 1;
            if (out.wide)
                length *= sizeof(wchar_t);
            out.bytes = std::string_view(reinterpret_cast<const char*>(at), length);
            return at + length;
        }

        // Byte order of names. Names mostly differ in their first byte, which orders them
        // without comparing the rest (bytes compare unsigned, as the full comparison does).
        int compareNames(std::string_view a, std::string_view b)
        {
            // An empty name has no first byte to look at, so it goes to the full comparison, which
            // puts it before the others.
            if (!a.empty() && !b.empty() && a.front() != b.front())
                return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front()) ? -1 : 1;
            return a.compare(b);
        }

        // Turns a stored value back into text. A narrow value has one byte per character, the
        // codes 0 to 255; a wide one is the raw wchar_t array.
        std::wstring decodeValue(const sXMLAttributeInput& stored)
        {
            if (stored.wide)
            {
                std::wstring text(stored.bytes.size() / sizeof(wchar_t), L'\0');
                // Wide values lie at whatever offset the name before them leaves, so they are
                // copied as bytes and not read as wchar_t in place.
                std::memcpy(text.data(), stored.bytes.data(), stored.bytes.size());
                return text;
            }
            // Going through unsigned char keeps 0xE9 as 0xE9; a signed char would turn it into a
            // negative number.
            std::wstring text(stored.bytes.size(), L'\0');
            for (size_t i = 0; i < stored.bytes.size(); ++i)
                text[i] = static_cast<unsigned char>(stored.bytes[i]);
            return text;
        }

        // Byte order of two names, compared inline: names are short.
        [[gnu::always_inline]] inline bool nameLess(std::string_view a, std::string_view b)
        {
            const size_t common = a.size() < b.size() ? a.size() : b.size();
            for (size_t i = 0; i < common; ++i)
                if (a[i] != b[i])
                    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
            // With the shared part equal the shorter name comes first: "id" before "idx".
            return a.size() < b.size();
        }

        // The first eight bytes of a name as one number that orders as the bytes do; a shorter
        // name is padded with zeros.
        [[gnu::always_inline]] inline uint64_t namePrefix(const char* name, size_t length)
        {
            if (length >= 8)
            {
                // The swap puts the first byte in memory at the top of the number on a
                // little-endian machine, so comparing two numbers compares the names from their
                // first byte on.
                uint64_t word;
                std::memcpy(&word, name, 8);
                return __builtin_bswap64(word);
            }
            if (length >= 4)
            {
                // Two overlapping four-byte pieces; the bytes they share are equal.
                uint32_t front;
                // For "value" the pieces are "valu" and "alue". The shift of 64 - 40 = 24 lays
                // "alu" of the second exactly over "alu" of the first, so the OR changes nothing
                // there and adds the "e" below.
                uint32_t back;
                std::memcpy(&front, name, 4);
                std::memcpy(&back, name + length - 4, 4);
                return static_cast<uint64_t>(__builtin_bswap32(front)) << 32 |
                       static_cast<uint64_t>(__builtin_bswap32(back)) << (64 - 8 * length);
            }
            // The first byte goes to the top: "id" gives 0x6964000000000000.
            uint64_t prefix = 0;
            for (size_t i = 0; i < length; ++i)
                prefix |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (56 - 8 * i);
            return prefix;
        }

        // Stable, and without the buffer std::stable_sort allocates for the few entries most
        // elements have.
        template <class T, class Less>
        void stableSort(T* first, size_t count, Less less)
        {
            // Insertion sort takes quadratic time in the worst case, so longer lists go to the
            // library's sort.
            if (count > 24)
            {
                std::stable_sort(first, first + count, less);
                return;
            }
            for (size_t i = 1; i < count; ++i)
            {
                // An entry already in place is not moved, so a sorted list costs one comparison
                // per entry. Equal entries also stop here, which keeps their order.
                if (!less(first[i], first[i - 1]))
                    continue;
                T moving = std::move(first[i]);
                size_t j = i;
                // Opens a gap by shifting larger entries up one place. The strict comparison stops
                // at an equal entry, so the moving one lands after it.
                for (; j > 0 && less(moving, first[j - 1]); --j)
                    first[j] = std::move(first[j - 1]);
                first[j] = std::move(moving);
            }
        }
    }

    // --- attributes ---

    std::string_view cXMLAttributes::const_iterator::name() const
    {
        sXMLAttributeInput record;
        readRecord(m_at, record);
        return record.name;
    }

    std::wstring cXMLAttributes::const_iterator::value() const
    {
        return decodeValue(stored());
    }

    sXMLAttributeInput cXMLAttributes::const_iterator::stored() const
    {
        sXMLAttributeInput record;
        readRecord(m_at, record);
        return record;
    }

    cXMLAttributes::const_iterator& cXMLAttributes::const_iterator::operator++()
    {
        sXMLAttributeInput record;
        // Records differ in length and carry no index, so the next one is found by reading this
        // one through to its end.
        m_at = readRecord(m_at, record);
        m_entry.reset();
        return *this;
    }

    // Copies the attributes but not the element name, which is passed as empty. From a table
    // without attributes the result has no block at all. Use copyWhole to take the name too.
    cXMLAttributes::cXMLAttributes(const cXMLAttributes& other)
    {
        std::vector<sXMLAttributeInput> held;
        other.records(held);
        build(std::string_view(), held.data(), held.size());
    }

    // Takes the other table's attributes and keeps this element's own name. The views in held
    // point into the other block, which stays untouched meanwhile.
    cXMLAttributes& cXMLAttributes::operator=(const cXMLAttributes& other)
    {
        if (&other == this)
            return *this;
        std::vector<sXMLAttributeInput> held;
        other.records(held);
        // The name is copied out first: build frees the block it lies in.
        const std::string name(elementName());
        build(name, held.data(), held.size());
        return *this;
    }

    // Unlike assignment this replaces the element name as well. The new block is filled before the
    // old one is given back, so a failed allocation leaves this table as it was.
    void cXMLAttributes::copyWhole(const cXMLAttributes& other)
    {
        if (&other == this)
            return;
        unsigned char* block = nullptr;
        if (other.m_block)
        {
            // The block holds nothing but lengths and bytes: a copy of it is the same table.
            const size_t bytes = head(other.m_block).bytes;
            block = static_cast<unsigned char*>(takeXMLBlock(bytes));
            std::memcpy(block, other.m_block, bytes);
        }
        if (m_block)
            giveXMLBlock(m_block, head(m_block).bytes);
        m_block = block;
    }

    cXMLAttributes::~cXMLAttributes()
    {
        if (m_block)
            giveXMLBlock(m_block, head(m_block).bytes);
    }

    // The view points into the block and ends with it: a caller that goes on to change the
    // attributes has to copy the name first.
    std::string_view cXMLAttributes::elementName() const
    {
        if (!m_block)
            return {};
        size_t length = 0;
        const unsigned char* at = readLength(m_block + sizeof(sBlockHead), length);
        return std::string_view(reinterpret_cast<const char*>(at), length);
    }

    // Skips the element name. Without a block this and blockEnd are both null, so a walk from one
    // to the other ends before it reads anything.
    const unsigned char* cXMLAttributes::firstRecord() const
    {
        if (!m_block)
            return nullptr;
        size_t length = 0;
        const unsigned char* at = readLength(m_block + sizeof(sBlockHead), length);
        return at + length;
    }

    const unsigned char* cXMLAttributes::blockEnd() const
    {
        return m_block ? m_block + head(m_block).bytes : nullptr;
    }

    // A linear walk, since records of varying length cannot be halved. The order allows an early
    // stop: looking for "b" among "a", "c", "d" ends at "c".
    cXMLAttributes::const_iterator cXMLAttributes::find(std::string_view name) const
    {
        const unsigned char* at = firstRecord();
        const unsigned char* stop = blockEnd();
        while (at != stop)
        {
            sXMLAttributeInput record;
            const unsigned char* next = readRecord(at, record);
            const int order = compareNames(record.name, name);
            if (order == 0)
                return const_iterator(at);
            if (order > 0)
                break;
            at = next;
        }
        return end();
    }

    std::wstring cXMLAttributes::value(std::string_view name) const
    {
        const_iterator found = find(name);
        return found == end() ? std::wstring() : found.value();
    }

    // Looks up several names in one walk, so names must be sorted in byte order without repeats.
    // Missing ones get an empty string. For "a" and "c" against records "b" and "c", "a" is
    // cleared at "b", and "c" is decoded at the next record.
    void cXMLAttributes::values(const std::string_view* names, size_t count, std::wstring* values) const
    {
        size_t wanted = 0;
        const unsigned char* at = firstRecord();
        const unsigned char* stop = blockEnd();
        while (at != stop && wanted < count)
        {
            sXMLAttributeInput record;
            const unsigned char* next = readRecord(at, record);
            int order = -1;
            // Names that sort before this record can no longer turn up, because the later records
            // are larger still.
            while (wanted < count && (order = compareNames(names[wanted], record.name)) < 0)
                values[wanted++].clear();
            if (wanted < count && order == 0)
                values[wanted++] = decodeValue(record);
            at = next;
        }
        // Names beyond the last record, or all of them when the table is empty.
        while (wanted < count)
            values[wanted++].clear();
    }

    // Makes an input that owns nothing: its bytes view narrow, or value itself when wide. Both,
    // and the name, must outlive the input. A value is stored wide when at least one character is
    // 0x100 or above, so the same text gets the same form each time, which operator== relies on.
    sXMLAttributeInput cXMLAttributes::encode(std::string_view name, std::wstring_view value, std::string& narrow)
    {
        sXMLAttributeInput input;
        input.name = name;
        bool fits = true;
        for (wchar_t c : value)
            if (static_cast<uint32_t>(c) >= 0x100)
            {
                fits = false;
                break;
            }
        if (fits)
        {
            narrow.assign(value.size(), '\0');
            for (size_t i = 0; i < value.size(); ++i)
                narrow[i] = static_cast<char>(static_cast<unsigned char>(value[i]));
            input.bytes = narrow;
        }
        else
        {
            input.wide = true;
            input.bytes = std::string_view(reinterpret_cast<const char*>(value.data()), value.size() * sizeof(wchar_t));
        }
        return input;
    }

    void cXMLAttributes::insert_or_assign(std::string_view name, std::wstring_view value)
    {
        std::string narrow;
        std::vector<sXMLAttributeInput> entries{encode(name, value, narrow)};
        place(entries, true);
    }

    // Returns false and leaves the held value alone when the name exists. The lookup also spares a
    // rebuild in that case.
    bool cXMLAttributes::emplace(std::string_view name, std::wstring_view value)
    {
        if (find(name) != end())
            return false;
        std::string narrow;
        std::vector<sXMLAttributeInput> entries{encode(name, value, narrow)};
        place(entries, false);
        return true;
    }

    size_t cXMLAttributes::erase(std::string_view name)
    {
        if (find(name) == end())
            return 0;
        std::vector<sXMLAttributeInput> held;
        records(held);
        // The remaining entries are views into the current block; build reads them while that
        // block still exists.
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [&](const sXMLAttributeInput& entry) { return entry.name == name; }),
                   held.end());
        const std::string ownName(elementName());
        build(ownName, held.data(), held.size());
        return 1;
    }

    // Drops the attributes but keeps the element name, which shares their block. For an unnamed
    // element no block remains.
    void cXMLAttributes::clear()
    {
        const std::string ownName(elementName());
        build(ownName, nullptr, 0);
    }

    // Appends views to out in name order, without clearing it first. They hold until this table's
    // block is replaced.
    void cXMLAttributes::records(std::vector<sXMLAttributeInput>& out) const
    {
        out.reserve(out.size() + size());
        const unsigned char* stop = blockEnd();
        for (const unsigned char* at = firstRecord(); at != stop;)
        {
            sXMLAttributeInput record;
            at = readRecord(at, record);
            out.push_back(record);
        }
    }

    void cXMLAttributes::place(std::vector<sXMLAttributeInput>& entries, bool replace)
    {
        placeNamed(nullptr, entries, replace);
    }

    // The sort has to be stable: placeNamed picks the first or the last of equal names, which
    // means something only while they keep the order they came in.
    void cXMLAttributes::sortInputs(sXMLAttributeInput* entries, size_t count)
    {
        stableSort(entries, count, [](const sXMLAttributeInput& a, const sXMLAttributeInput& b) { return nameLess(a.name, b.name); });
    }

    // Merges entries into the held attributes and rebuilds the block once. A null newName keeps
    // the current element name. The entries vector is sorted and shortened on the way, so callers
    // must not rely on its contents afterwards.
    void cXMLAttributes::placeNamed(const std::string_view* newName, std::vector<sXMLAttributeInput>& entries,
                                    bool replace)
    {
        if (entries.empty() && !newName)
            return;
        sortInputs(entries.data(), entries.size());
        // Of a run of one name the first stays, or with replace the last.
        size_t kept = 0;
        // Packs in place, as kept never passes i. From a=1, a=2, b=3 there remain a=2, b=3 with
        // replace and a=1, b=3 without.
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (kept > 0 && entries[kept - 1].name == entries[i].name)
            {
                if (replace)
                    entries[kept - 1] = entries[i];
                continue;
            }
            entries[kept++] = entries[i];
        }
        entries.resize(kept);

        // The element's own name lies in the block that build replaces: it is copied out first.
        std::string heldName;
        if (!newName)
            heldName = elementName();
        const std::string_view ownName = newName ? *newName : std::string_view(heldName);
        if (size() == 0)
        {
            build(ownName, entries.data(), entries.size());
            return;
        }
        std::vector<sXMLAttributeInput> held;
        records(held);
        std::vector<sXMLAttributeInput> merged;
        merged.reserve(held.size() + entries.size());
        size_t h = 0;
        size_t e = 0;
        // Both lists are sorted and free of repeats, so taking the smaller front each time gives
        // the sorted, unique list that build needs.
        while (h < held.size() || e < entries.size())
        {
            if (e == entries.size() || (h < held.size() && nameLess(held[h].name, entries[e].name)))
                merged.push_back(held[h++]);
            else if (h == held.size() || nameLess(entries[e].name, held[h].name))
                merged.push_back(entries[e++]);
            else
            {
                // The name is on both sides: replace decides which value stays, and both positions
                // advance so that it is stored once.
                merged.push_back(replace ? entries[e] : held[h]);
                ++h;
                ++e;
            }
        }
        build(ownName, merged.data(), merged.size());
    }

    // Writes a new block from entries that must already be sorted and unique; neither is checked
    // here. The first loop measures and the second writes, so a change to the record format has to
    // be made in both.
    void cXMLAttributes::build(std::string_view elementName, const sXMLAttributeInput* entries, size_t count)
    {
        unsigned char* block = nullptr;
        // A table with neither name nor attributes is a null block, which the readers treat as
        // empty.
        if (!elementName.empty() || count > 0)
        {
            size_t bytes = sizeof(sBlockHead) + lengthSize(elementName.size()) + elementName.size();
            for (size_t i = 0; i < count; ++i)
            {
                const size_t characters = entries[i].wide ? entries[i].bytes.size() / sizeof(wchar_t) : entries[i].bytes.size();
                // Measuring with the flag set suits both forms, since an even number and the next
                // one take the same number of bytes: 126 and 127 take one, 128 and 129 two.
                bytes += lengthSize(entries[i].name.size()) + entries[i].name.size() +
                         lengthSize(characters * 2 + 1) + entries[i].bytes.size();
            }
            block = static_cast<unsigned char*>(takeXMLBlock(bytes));
            const sBlockHead h{static_cast<uint32_t>(bytes), static_cast<uint32_t>(count)};
            std::memcpy(block, &h, sizeof h);
            unsigned char* at = writeLength(block + sizeof h, elementName.size());
            at = copyShort(at, elementName.data(), elementName.size());
            for (size_t i = 0; i < count; ++i)
            {
                const sXMLAttributeInput& entry = entries[i];
                at = writeLength(at, entry.name.size());
                at = copyShort(at, entry.name.data(), entry.name.size());
                const size_t characters = entry.wide ? entry.bytes.size() / sizeof(wchar_t) : entry.bytes.size();
                at = writeLength(at, characters * 2 + (entry.wide ? 1 : 0));
                at = copyShort(at, entry.bytes.data(), entry.bytes.size());
            }
        }
        // The old block goes last, because the entries passed in may be views into it.
        if (m_block)
            giveXMLBlock(m_block, head(m_block).bytes);
        m_block = block;
    }

    // Works out the sorted order of a null-ended list of name and value pointers, so that
    // buildLaidOut can reuse it for later elements. Fails on too many attributes, a long name or a
    // repeated one.
    bool cXMLAttributes::makeLayout(const char* const* attributes, sXMLAttributeLayout& layout)
    {
        // Every name length then takes one byte; the names are sorted as they come.
        constexpr size_t kMost = sXMLAttributeLayout::kMost;
        struct sShort
        {
            uint64_t prefix; // the name's first eight bytes, ordered as the bytes are
            const char* name;
            size_t nameLength;
            size_t place;
        };
        // Cleared first, so that every early return leaves a layout marked unusable.
        layout.valid = false;
        sShort held[kMost];
        size_t count = 0;
        for (const char* const* a = attributes; *a; a += 2)
        {
            // Tested before the entry is stored, as held has room for exactly kMost.
            if (count == kMost)
                return false;
            sShort entry;
            entry.place = count;
            entry.name = a[0];
            entry.nameLength = std::strlen(entry.name);
            if (entry.nameLength > kLongestShortName)
                return false;
            entry.prefix = namePrefix(entry.name, entry.nameLength);
            size_t at = count;
            for (; at > 0; --at)
            {
                const sShort& before = held[at - 1];
                if (before.prefix < entry.prefix)
                    break;
                // Equal prefixes mean equal names or names that share their first eight bytes, so
                // only then are the full names compared.
                if (before.prefix == entry.prefix)
                {
                    const std::string_view a(before.name, before.nameLength);
                    const std::string_view b(entry.name, entry.nameLength);
                    // A layout has no way to say which of two equal names stays; placeNamed does.
                    if (a == b)
                        return false;
                    if (nameLess(a, b))
                        break;
                }
                held[at] = before;
            }
            held[at] = entry;
            ++count;
        }
        layout.count = count;
        layout.nameBytes = 0;
        for (size_t i = 0; i < count; ++i)
        {
            // Names and lengths are kept by place in the document, order by rank. For "type" then
            // "id", names holds "type", "id" and order holds 1, 0.
            const size_t place = held[i].place;
            layout.names[place] = held[i].name;
            layout.nameLength[place] = static_cast<unsigned char>(held[i].nameLength);
            layout.order[i] = static_cast<unsigned char>(place);
            layout.nameBytes += held[i].nameLength;
        }
        layout.valid = true;
        return true;
    }

    // The layout is filled for the caller when one is passed. It can be valid even though this
    // returns false, since a value may be too long while the names are fine.
    bool cXMLAttributes::buildShort(std::string_view elementName, const char* const* attributes,
                                    sXMLAttributeLayout* layout)
    {
        sXMLAttributeLayout own;
        sXMLAttributeLayout& made = layout ? *layout : own;
        return makeLayout(attributes, made) && buildLaidOut(elementName, attributes, made);
    }

    // Builds the block straight from the parser's strings, without inputs or sorting. It replaces
    // the attributes held before and does not merge with them. All checks come before the
    // allocation, so false means the table is unchanged.
    bool cXMLAttributes::buildLaidOut(std::string_view elementName, const char* const* attributes,
                                      const sXMLAttributeLayout& layout)
    {
        // A value's length is stored doubled, and 63 * 2 = 126 is the largest that fits one length
        // byte; 64 * 2 = 128 would need two.
        constexpr size_t kLongestValue = 0x3f;
        if (elementName.empty() || elementName.size() > kLongestShortName)
            return false;
        const size_t count = layout.count;
        size_t valueLength[sXMLAttributeLayout::kMost];
        // One byte for the element name's length, and two per attribute for the lengths of its
        // name and value.
        size_t bytes = sizeof(sBlockHead) + 1 + elementName.size() + 2 * count + layout.nameBytes;
        for (size_t i = 0; i < count; ++i)
        {
            // Compares addresses, not characters: the layout fits when the same name strings come
            // again in the same order. Equal text at another address is refused. A list that ends
            // early fails here too, before its missing value is read.
            if (attributes[2 * i] != layout.names[i])
                return false;
            // Values are short: measured and checked in one pass, without a call.
            const char* value = attributes[2 * i + 1];
            unsigned bits = 0;
            size_t length = 0;
            // ORing the bytes shows in one test whether one was above 0x7f. Such a value is UTF-8
            // that needs decoding, while plain ASCII is already the narrow stored form.
            for (; value[length] && length <= kLongestValue; ++length)
                bits |= static_cast<unsigned char>(value[length]);
            if (length > kLongestValue || (bits & 0x80) != 0)
                return false;
            valueLength[i] = length;
            bytes += length;
        }
        // The list must end where the layout does, or the further attributes would be lost.
        if (attributes[2 * count])
            return false;

        auto* block = static_cast<unsigned char*>(takeXMLBlock(bytes));
        const sBlockHead h{static_cast<uint32_t>(bytes), static_cast<uint32_t>(count)};
        std::memcpy(block, &h, sizeof h);
        unsigned char* at = block + sizeof h;
        *at++ = static_cast<unsigned char>(elementName.size());
        at = copyShort(at, elementName.data(), elementName.size());
        for (size_t i = 0; i < count; ++i)
        {
            // Written in name order, which find and values depend on, while names and values are
            // fetched by their place in the document.
            const size_t place = layout.order[i];
            *at++ = layout.nameLength[place];
            at = copyShort(at, attributes[2 * place], layout.nameLength[place]);
            *at++ = static_cast<unsigned char>(valueLength[place] * 2);
            at = copyShort(at, attributes[2 * place + 1], valueLength[place]);
        }
        if (m_block)
            giveXMLBlock(m_block, head(m_block).bytes);
        m_block = block;
        return true;
    }

    // Compares attributes alone: both walks begin after the element name, so differently named
    // elements can be equal here.
    bool cXMLAttributes::operator==(const cXMLAttributes& other) const
    {
        if (size() != other.size())
            return false;
        const unsigned char* a = firstRecord();
        const unsigned char* b = other.firstRecord();
        const size_t lengthA = static_cast<size_t>(blockEnd() - a);
        const size_t lengthB = static_cast<size_t>(other.blockEnd() - b);
        // One stored form per value, so equal attributes are equal bytes.
        return lengthA == lengthB && (lengthA == 0 || std::memcmp(a, b, lengthA) == 0);
    }

    // --- text ---

    size_t cXMLText::size() const
    {
        // A text block is a 32-bit length followed by the bytes, with no terminator; a null block
        // is the empty text.
        uint32_t length = 0;
        if (m_block)
            std::memcpy(&length, m_block, sizeof length);
        return length;
    }

    // Each call takes a block of the exact new size and copies the old text over, so many small
    // appends cost far more than one large one.
    void cXMLText::append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        const size_t held = size();
        const size_t length = held + bytes.size();
        if (length > UINT32_MAX)
            throw std::bad_alloc();
        auto* block = static_cast<char*>(takeXMLBlock(sizeof(uint32_t) + length));
        const auto stored = static_cast<uint32_t>(length);
        std::memcpy(block, &stored, sizeof stored);
        if (held > 0)
            std::memcpy(block + sizeof stored, m_block + sizeof stored, held);
        // Copied before clear frees the old block, so bytes may be a view of this same text.
        copyShort(reinterpret_cast<unsigned char*>(block) + sizeof stored + held, bytes.data(), bytes.size());
        clear();
        m_block = block;
    }

    void cXMLText::clear()
    {
        if (m_block)
            giveXMLBlock(m_block, sizeof(uint32_t) + size());
        m_block = nullptr;
    }

    // --- children ---

    size_t cXMLChildren::arrayBytes(uint32_t capacity)
    {
        return sizeof(sHead) + capacity * sizeof(cXML*);
    }

    // Binary search that needs the children sorted by name. It gives the first index not below the
    // name, or with after the first one above it: for "b" in a, b, b, c that is 1 and 3, the two
    // ends of the run.
    size_t cXMLChildren::bound(std::string_view name, bool after) const
    {
        cXML* const* first = items();
        size_t low = 0;
        size_t high = size();
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            const std::string_view held = first[middle]->elementName();
            if (after ? !nameLess(name, held) : nameLess(held, name))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The new child belongs to the array once insert succeeds. Until then nothing else holds it,
    // so it is destroyed here if insert throws.
    cXML* cXMLChildren::insertNew(size_t index)
    {
        cXML* child = cXML::makeNode();
        try
        {
            insert(index, child);
        }
        catch (...)
        {
            cXML::destroyNode(child);
            throw;
        }
        return child;
    }

    cXML* cXMLChildren::appendNew(std::string_view name, bool& outOfOrder, bool afterLast)
    {
        // A child that belongs only a few places back goes there at once; one further back is
        // appended, and the order restored when the level closes.
        constexpr size_t kNear = 16;
        size_t place = size();
        // Once the level is out of order the neighbours say nothing about the right place, so
        // later children are simply appended.
        if (!outOfOrder && !afterLast)
        {
            cXML* const* first = items();
            // Steps back over larger names and stops at an equal one, so children of one name stay
            // in the order they were added.
            for (size_t steps = 0; place > 0 && nameLess(name, first[place - 1]->elementName()); --place)
            {
                // Up to 16 larger siblings are passed. At the 17th the child goes to the end
                // instead, and the flag tells the caller that sortByName is due.
                if (++steps > kNear)
                {
                    outOfOrder = true;
                    place = size();
                    break;
                }
            }
        }
        return insertNew(place);
    }

    // Destroys the child and closes the gap, keeping the order of the rest. The index must be
    // below size(), and the capacity stays as it is.
    void cXMLChildren::erase(size_t index)
    {
        cXML** first = items();
        cXML::destroyNode(first[index]);
        std::memmove(first + index, first + index + 1, (size() - index - 1) * sizeof(cXML*));
        --m_head->size;
    }

    void cXMLChildren::insert(size_t index, cXML* child)
    {
        const uint32_t count = static_cast<uint32_t>(size());
        if (!m_head || m_head->size == m_head->capacity)
        {
            // Capacity goes 4, 12, 18, 27 and then on by half, so repeated appends seldom copy the
            // array.
            const uint32_t capacity = count < 4 ? 4 : count < 12 ? 12 : count + count / 2;
            auto* grown = static_cast<sHead*>(takeXMLBlock(arrayBytes(capacity)));
            grown->size = count;
            grown->capacity = capacity;
            if (m_head)
            {
                // Only pointers move; the children stay where they are, so pointers to them
                // outlast the growth.
                std::memcpy(grown + 1, items(), count * sizeof(cXML*));
                giveXMLBlock(m_head, arrayBytes(m_head->capacity));
            }
            m_head = grown;
        }
        cXML** first = items();
        if (index < count)
            std::memmove(first + index + 1, first + index, (count - index) * sizeof(cXML*));
        first[index] = child;
        ++m_head->size;
    }

    void cXMLChildren::clear()
    {
        if (!m_head)
            return;
        // Detached first: a child's destructor must not see its parent's table half emptied.
        sHead* held = m_head;
        m_head = nullptr;
        cXML** first = reinterpret_cast<cXML**>(held + 1);
        for (uint32_t i = 0; i < held->size; ++i)
            cXML::destroyNode(first[i]);
        giveXMLBlock(held, arrayBytes(held->capacity));
    }

    // Being stable, it keeps children of one name in their present order. It restores the order
    // that bound needs.
    void cXMLChildren::sortByName()
    {
        stableSort(items(), size(),
                   [](const cXML* a, const cXML* b) { return nameLess(a->elementName(), b->elementName()); });
    }

    // Destroys the marked children and packs the others in one pass, in their order. Erasing them
    // one by one would shift the tail each time.
    void cXMLChildren::dropRemoved()
    {
        cXML** first = items();
        size_t kept = 0;
        for (size_t i = 0; i < size(); ++i)
        {
            if (first[i]->m_removed)
                cXML::destroyNode(first[i]);
            else
                first[kept++] = first[i];
        }
        // Set after the loop, which still counts against the old size; the slots beyond kept hold
        // stale pointers that must not be read.
        if (m_head)
            m_head->size = static_cast<uint32_t>(kept);
    }
}
