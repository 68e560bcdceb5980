// The two tables of an XML element, packed for documents of many small elements: the attributes
// (with the element's own name) in one block, and the children as one array of owned elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
    class cXML;

    // An attribute to be placed: its name and its value's stored bytes, one byte a character when
    // every character is below 256, else the wide characters' own bytes.
    struct sXMLAttributeInput
    {
        std::string_view name;
        std::string_view bytes;
        bool wide = false;
    };

    // The order a parser's list of short attributes sorts into. The parser keeps one copy of
    // each attribute name for the whole read, so a list with the same name pointers in the same
    // order is the same list of names, and is placed without measuring and sorting them again.
    struct sXMLAttributeLayout
    {
        static constexpr size_t kMost = 16;
        const char* names[kMost];
        unsigned char nameLength[kMost]; // by place in the list
        unsigned char order[kMost];      // place in the list of each attribute in name order
        size_t count = 0;
        size_t nameBytes = 0;
        bool valid = false;
    };

    // Attributes by UTF-8 name, iterated in byte order of the names; a name occurs once. The
    // (name, value) pairs are made as they are read: they belong to the iterator, not the table.
    class cXMLAttributes
    {
    public:
        using value_type = std::pair<std::string, std::wstring>;
        using size_type = size_t;

        // The entry is made when first looked at and kept in the iterator until it moves, so
        // that it->first and it->second name the same pair each time.
        class const_iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = cXMLAttributes::value_type;
            using difference_type = std::ptrdiff_t;
            using reference = const value_type&;
            using pointer = const value_type*;

            const_iterator() = default;
            const_iterator(const const_iterator& other) : m_at(other.m_at) {}
            const_iterator& operator=(const const_iterator& other)
            {
                m_at = other.m_at;
                m_entry.reset();
                return *this;
            }
            reference operator*() const
            {
                if (!m_entry)
                    m_entry.emplace(std::string(name()), value());
                return *m_entry;
            }
            pointer operator->() const { return &**this; }
            const_iterator& operator++();
            const_iterator operator++(int)
            {
                const_iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

            // The entry's name and value, without making the pair.
            std::string_view name() const;
            std::wstring value() const;
            // The value's stored bytes.
            sXMLAttributeInput stored() const;

        private:
            friend class cXMLAttributes;
            explicit const_iterator(const unsigned char* at) : m_at(at) {}
            const unsigned char* m_at = nullptr;
            mutable std::optional<value_type> m_entry;
        };
        using iterator = const_iterator;

        // What table[name] gives: assigning sets the attribute, reading gives its value.
        class cValue
        {
        public:
            cValue& operator=(std::wstring_view value)
            {
                m_table.insert_or_assign(m_name, value);
                return *this;
            }
            cValue& operator=(const std::wstring& value) { return *this = std::wstring_view(value); }
            cValue& operator=(const wchar_t* value) { return *this = std::wstring_view(value); }
            operator std::wstring() const { return m_table.value(m_name); }

        private:
            friend class cXMLAttributes;
            cValue(cXMLAttributes& table, std::string_view name) : m_table(table), m_name(name) {}
            cXMLAttributes& m_table;
            std::string m_name;
        };

        cXMLAttributes() = default;
        // A copy holds the attributes only; assigning replaces the attributes and keeps the
        // element name of the table assigned to.
        cXMLAttributes(const cXMLAttributes& other);
        cXMLAttributes& operator=(const cXMLAttributes& other);
        // Makes this table an exact copy of the other: its element name and its attributes.
        void copyWhole(const cXMLAttributes& other);
        ~cXMLAttributes();

        size_t size() const
        {
            uint32_t count = 0;
            if (m_block)
                std::memcpy(&count, m_block + sizeof(uint32_t), sizeof count);
            return count;
        }
        bool empty() const { return size() == 0; }
        const_iterator begin() const { return const_iterator(firstRecord()); }
        const_iterator end() const { return const_iterator(blockEnd()); }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }

        const_iterator find(std::string_view name) const;
        size_t count(std::string_view name) const { return find(name) == end() ? 0 : 1; }
        // The value of a name; empty when there is none.
        std::wstring value(std::string_view name) const;
        // The values of several names in one walk over the table: names in byte order, each
        // once; values[i] receives the value of names[i], or is cleared when there is none.
        void values(const std::string_view* names, size_t count, std::wstring* values) const;
        cValue operator[](std::string_view name) { return cValue(*this, name); }

        // Replaces the block with the element's name and a parser's attributes (name, value,
        // ..., null) when there are few, with short names and short plain ASCII values, each
        // name once; false, with nothing changed, for any other list. The layout, when given,
        // receives the order of the list's names (valid when they qualify).
        bool buildShort(std::string_view elementName, const char* const* attributes,
                        sXMLAttributeLayout* layout = nullptr);
        // As buildShort for a list with the layout's name pointers in its order; false, with
        // nothing changed, for any other list or one buildShort would refuse.
        bool buildLaidOut(std::string_view elementName, const char* const* attributes,
                          const sXMLAttributeLayout& layout);

        // Sets a value, replacing one the name had.
        void insert_or_assign(std::string_view name, std::wstring_view value);
        // Adds a value when the name has none; false (nothing changed) when it has.
        bool emplace(std::string_view name, std::wstring_view value);
        size_t erase(std::string_view name);
        void clear();

        // Places several attributes at once, in any order. Of the names given twice the first
        // counts, or the last with replace; replace also lets them overwrite what the table holds.
        void place(std::vector<sXMLAttributeInput>& entries, bool replace);

        bool operator==(const cXMLAttributes& other) const;

        // The bytes a value is stored in; narrow receives them when they are one a character.
        static sXMLAttributeInput encode(std::string_view name, std::wstring_view value, std::string& narrow);

    private:
        friend class cXML;
        friend class cXMLReader;

        std::string_view elementName() const;
        // Sorts inputs by name, keeping the order of equal ones.
        static void sortInputs(sXMLAttributeInput* entries, size_t count);
        // Replaces the block: the element's name, and attributes sorted by name, each once.
        void build(std::string_view elementName, const sXMLAttributeInput* entries, size_t count);
        // The attributes held, as inputs that view the current block.
        void records(std::vector<sXMLAttributeInput>& out) const;
        // Places entries under a new element name (or the current one when newName is null).
        void placeNamed(const std::string_view* newName, std::vector<sXMLAttributeInput>& entries, bool replace);

        // Names of short lists, and of the element, take one length byte.
        static constexpr size_t kLongestShortName = 0x7f;
        // Sorts a parser's list of few, short, distinct names; false (layout invalid) otherwise.
        static bool makeLayout(const char* const* attributes, sXMLAttributeLayout& layout);

        const unsigned char* firstRecord() const;
        const unsigned char* blockEnd() const;

        // Layout: u32 block size, u32 attribute count, the element name (length, bytes), then per
        // attribute its name (length, bytes) and its value (length * 2 + wide, bytes); lengths
        // are written 7 bits a byte. Null while there is neither a name nor an attribute.
        unsigned char* m_block = nullptr;
    };

    // An element's text in UTF-8, in one block of the table allocator: a u32 length, then the
    // bytes. Null while empty.
    class cXMLText
    {
    public:
        cXMLText() = default;
        cXMLText(const cXMLText&) = delete;
        cXMLText& operator=(const cXMLText&) = delete;
        ~cXMLText() { clear(); }

        size_t size() const;
        bool empty() const { return m_block == nullptr; }
        std::string_view view() const
        {
            return m_block ? std::string_view(m_block + sizeof(uint32_t), size()) : std::string_view();
        }
        // Appends bytes; the block is replaced by one that holds both.
        void append(std::string_view bytes);
        void assign(std::string_view bytes)
        {
            clear();
            append(bytes);
        }
        void clear();

    private:
        char* m_block = nullptr;
    };

    // An element's children, owned, in byte order of their names and, within a name, in the
    // order they were added. Entries are (name, element) pairs made as they are read.
    class cXMLChildren
    {
    public:
        template <bool Const>
        struct sEntry
        {
            std::string first;
            std::conditional_t<Const, const cXML&, cXML&> second;
        };

        // As with the attributes, the entry is kept in the iterator until it moves.
        template <bool Const>
        class tIterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = sEntry<Const>;
            using difference_type = std::ptrdiff_t;
            using reference = const value_type&;
            using pointer = const value_type*;

            tIterator() = default;
            tIterator(const tIterator& other) : m_at(other.m_at) {}
            tIterator& operator=(const tIterator& other)
            {
                m_at = other.m_at;
                m_entry.reset();
                return *this;
            }
            // A mutable iterator passes for a constant one.
            operator tIterator<true>() const { return tIterator<true>(m_at); }
            reference operator*() const;
            pointer operator->() const { return &**this; }
            tIterator& operator++()
            {
                ++m_at;
                m_entry.reset();
                return *this;
            }
            tIterator operator++(int)
            {
                tIterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const tIterator& other) const { return m_at == other.m_at; }

        private:
            friend class cXMLChildren;
            template <bool>
            friend class tIterator;
            explicit tIterator(cXML* const* at) : m_at(at) {}
            cXML* const* m_at = nullptr;
            mutable std::optional<value_type> m_entry;
        };
        using iterator = tIterator<false>;
        using const_iterator = tIterator<true>;

        cXMLChildren() = default;
        cXMLChildren(const cXMLChildren&) = delete;
        cXMLChildren& operator=(const cXMLChildren&) = delete;
        ~cXMLChildren() { clear(); }

        size_t size() const { return m_head ? m_head->size : 0; }
        bool empty() const { return size() == 0; }
        iterator begin() { return iterator(items()); }
        iterator end() { return iterator(items() + size()); }
        const_iterator begin() const { return const_iterator(items()); }
        const_iterator end() const { return const_iterator(items() + size()); }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }

        // The child at a position.
        cXML* at(size_t index) const { return items()[index]; }
        // Positions of the first child of a name and of the first after them.
        size_t lowerBound(std::string_view name) const { return bound(name, false); }
        size_t upperBound(std::string_view name) const { return bound(name, true); }

    private:
        friend class cXML;
        friend class cXMLReader;
        friend class cXMLBinaryReader;

        struct sHead
        {
            uint32_t size;
            uint32_t capacity;
        };

        cXML** items() const { return m_head ? reinterpret_cast<cXML**>(m_head + 1) : nullptr; }
        static size_t arrayBytes(uint32_t capacity);
        size_t bound(std::string_view name, bool after) const;
        void insert(size_t index, cXML* child);
        // A new unnamed child at a position, or for one that is to be named name, in its place
        // when that is near the end, else at the end with outOfOrder set (see sortByName);
        // once outOfOrder is set every child goes to the end.
        cXML* insertNew(size_t index);
        // afterLast: the caller knows the last child has the same name.
        cXML* appendNew(std::string_view name, bool& outOfOrder, bool afterLast = false);
        // Destroys the child at a position.
        void erase(size_t index);
        // Destroys every child.
        void clear();
        // Restores the order after appends, keeping the order of equal names.
        void sortByName();
        // Destroys the children marked removed.
        void dropRemoved();

        sHead* m_head = nullptr;
    };
}
