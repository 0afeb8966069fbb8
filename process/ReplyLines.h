#pragma once
// The lines of a reply read one after another in place, for replies that
// may be long: nothing is copied. They are cut where the host's
// splitOutputLines cuts them: at CR LF, at LF and at a lone CR; empty lines
// between two line ends are kept, and a text that ends with a line end has
// no empty last line. The text must outlive the reader.

#include <cstddef>
#include <string_view>

namespace NHdl {

class CReplyLines {
public:
    explicit CReplyLines(std::string_view text) : m_text(text) {}

    // The next line without its line end; false after the last one.
    bool next(std::string_view& line)
    {
        if (m_at >= m_text.size())
            return false;
        const std::size_t end = m_text.find_first_of("\r\n", m_at);
        if (end == std::string_view::npos) {
            line = m_text.substr(m_at);
            m_at = m_text.size();
            return true;
        }
        line = m_text.substr(m_at, end - m_at);
        m_at = m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n' ? end + 2 : end + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace NHdl
