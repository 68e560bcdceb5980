// The friend record's text form.
#include "common/friendinfo.h"

#include "textencoding.h"

#include <istream>
#include <ostream>

namespace
{
    const char* const kFake = "fake";
    cFriendInfo::AvatarSpriteSource s_avatarSpriteSource = nullptr;

    // Characters up to the next ';' (not consumed); a failed read of an empty field is cleared.
    std::string readField(std::istream& in)
    {
        std::string field;
        std::getline(in, field, ';');
        if (!in.eof())
            in.clear();
        return field;
    }

    // A ';' inside the name or the e-mail would end the field early and shift every later one
    // (and the values stored after the record): ';' is written as "%3B" and '%' as "%25".
    std::string escapeField(const std::string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (char c : text)
        {
            if (c == ';')
                out += "%3B";
            else if (c == '%')
                out += "%25";
            else
                out += c;
        }
        return out;
    }

    // The name as the text converters give it back: zero characters dropped, invalid sequences
    // replaced and a leading byte-order mark skipped. Marks that come to lead only after the
    // converters dropped what stood before them ("\0" then a mark, or two marks) go too, so that
    // a name written once is written the same again.
    std::string convertedName(const std::string& name)
    {
        std::string text = Engine::wideToUtf8(Engine::utf8ToWide(name));
        size_t marks = 0;
        while (text.compare(marks, 3, "\xEF\xBB\xBF") == 0)
            marks += 3;
        return text.erase(0, marks);
    }

    // Decodes only the two sequences escapeField writes, so records written without them read
    // as before.
    std::string unescapeField(const std::string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '%' && text.compare(i + 1, 2, "3B") == 0)
            {
                out += ';';
                i += 2;
            }
            else if (text[i] == '%' && text.compare(i + 1, 2, "25") == 0)
            {
                out += '%';
                i += 2;
            }
            else
                out += text[i];
        }
        return out;
    }
}

cFriendInfo::cFriendInfo() : m_fuid(kFake), m_name(kFake), m_email(kFake), m_pictureUrl(kFake)
{
}

gfxWebSprite* cFriendInfo::getAvatarSprite() const
{
    if (m_pictureUrl.empty() || !s_avatarSpriteSource)
        return nullptr;
    return s_avatarSpriteSource(m_pictureUrl);
}

void cFriendInfo::setAvatarSpriteSource(AvatarSpriteSource source)
{
    s_avatarSpriteSource = source;
}

void cFriendInfo::writeToStream(std::ostream& out) const
{
    out << m_fuid << ';' << escapeField(convertedName(m_name)) << ';' << escapeField(m_email) << ';'
        << m_pictureUrl << ';';
}

void cFriendInfo::readFromStream(std::istream& in)
{
    m_fuid = readField(in);
    m_name = unescapeField(readField(in));
    m_email = unescapeField(readField(in));
    // The picture address may itself hold ';': pieces up to each ';' are joined until a piece
    // runs into the end of the text (that piece belongs to what follows and is left unread) or a
    // ';' follows at once.
    std::string url;
    for (;;)
    {
        if (!url.empty())
        {
            url += ';';
            in.get();
        }
        const std::streampos start = in.tellg();
        std::string piece;
        int c = in.peek();
        while (c != std::char_traits<char>::eof() && c != ';')
        {
            piece += static_cast<char>(in.get());
            c = in.peek();
        }
        if (c == std::char_traits<char>::eof())
        {
            in.clear();
            if (start != std::streampos(-1))
                in.seekg(start);
            break;
        }
        if (piece.empty())
        {
            // An empty address: its ';' is consumed so that the values after it can be read.
            if (url.empty())
                in.get();
            break;
        }
        url += piece;
    }
    m_pictureUrl = url.empty() ? url : url.substr(0, url.size() - 1);
    in.clear();
}

std::string stripUidPrefix(const std::string& fuid)
{
    // A bot's id of a list that gives it without a kind is kept whole (its card and cost are
    // found by it).
    const size_t separator = fuid.find('_');
    if (separator == std::string::npos)
        return fuid;
    // One word: what follows the first blank after the id is not part of it.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t start = separator + 1;
    while (start < fuid.size() && blank(fuid[start]))
        ++start;
    size_t end = start;
    while (end < fuid.size() && !blank(fuid[end]))
        ++end;
    return fuid.substr(start, end - start);
}
