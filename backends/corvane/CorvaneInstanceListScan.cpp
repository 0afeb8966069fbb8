// The instances (or blocks) below a scope, all on the line after the echo:
//   find instances {/top/*}
//   # {/top/u2 (rtl)} {/top/u1 (rtl)} {/top/\my name\ (rtl)}
//   >
// The line is read from its end: a closing brace opens an entry, a
// parenthesised part is skipped, and an opening brace completes it. A
// backslash-delimited part of a name may hold blanks and braces.

#include "backends/corvane/CorvaneParsers.h"

#include <string_view>

namespace NHdl {
namespace corvane {

namespace {

// The names are collected back to front and turned round once each, so a
// long name costs no more per character than a short one.
class CInstanceScan {
public:
    explicit CInstanceScan(std::string_view line) : m_line(line) {}

    std::vector<std::string> run()
    {
        for (std::size_t n = m_line.size(); n > 0; --n) {
            const std::size_t i = n - 1;
            const char c = m_line[i];
            if (!m_entry) {
                if (c == '}') {
                    m_entry = true;
                    m_reversedName.clear();
                }
                continue;
            }
            if (!m_paren) {
                if (c == ')') {
                    m_paren = true;
                    continue;
                }
                if (!m_spaced && !m_escaped && c == '{') {
                    complete();
                    continue;
                }
                m_reversedName += c;
            } else if (!m_spaced && !m_escaped) {
                if (c == '(') {
                    // The blank before the parenthesis goes with it.
                    m_paren = false;
                    if (i == 0)
                        break;
                    --n;
                    continue;
                }
                if (c == '{') {
                    complete();
                    continue;
                }
            }
            trackEscapes(i);
        }
        return std::move(m_names);
    }

private:
    void complete()
    {
        m_names.emplace_back(m_reversedName.rbegin(), m_reversedName.rend());
        m_entry = false;
        m_reversedName.clear();
    }

    bool backslashAt(std::size_t i, bool exists) const { return exists && m_line[i] == '\\'; }

    void trackEscapes(std::size_t i)
    {
        const char c = m_line[i];
        if (!m_spaced && !m_escaped) {
            if (c == ' ')
                m_spaced = true;
            else if (c == '\\')
                m_escaped = true;
            return;
        }
        if (m_spaced && c == '\\')
            m_spaced = false;
        if (m_escaped) {
            const bool right = backslashAt(i + 1, i + 1 < m_line.size());
            const bool left = backslashAt(i - 1, i > 0);
            if (c == '\\' && !right && !left)
                m_escaped = false;
        }
    }

    const std::string_view m_line;
    bool m_entry = false;
    bool m_paren = false;
    bool m_spaced = false;
    bool m_escaped = false;
    std::string m_reversedName;
    std::vector<std::string> m_names;
};

} // namespace

std::vector<std::string> parseInstanceList(const std::string& reply)
{
    return CInstanceScan(firstReplyLine(reply)).run();
}

// The first entry names the top instance: everything up to the second
// separator character, without the leading one.
std::string topInstanceFromEntry(const std::string& entry, const std::string& separator)
{
    const bool hasSeparator = entry.find_first_of(separator) != std::string::npos;
    std::string name = entry;
    const std::string::size_type cut = name.find_first_of(separator, hasSeparator ? 1 : 0);
    if (cut != std::string::npos)
        name.erase(cut);
    if (hasSeparator && !name.empty())
        name.erase(0, 1);
    return name;
}

} // namespace corvane
} // namespace NHdl
