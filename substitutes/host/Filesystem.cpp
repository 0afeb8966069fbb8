#include "host/Filesystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kvr {
namespace filesystem {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

path::path() {}
path::path(const std::string& text) : m_text(text) {}
path::path(const char* text) : m_text(text ? text : "") {}

path& path::operator=(const std::string& text)
{
    m_text = text;
    return *this;
}

path& path::operator/=(const std::string& name)
{
    if (!m_text.empty() && !isSeparator(m_text[m_text.size() - 1]) && !(name.size() > 0 && isSeparator(name[0])))
        m_text += '/';
    m_text += name;
    return *this;
}

// The host's rules in one place: letter case, / against \, doubled
// separators, "." segments and a trailing separator do not tell two paths
// apart. A leading pair of separators (a network share) is kept as such.
std::string path::comparisonKey() const
{
    std::string key;
    std::size_t i = 0;
    if (m_text.size() >= 2 && isSeparator(m_text[0]) && isSeparator(m_text[1])) {
        key = "//";
        i = 2;
    } else if (!m_text.empty() && isSeparator(m_text[0])) {
        key = "/";
        i = 1;
    }
    const std::size_t rootLength = key.size();
    std::string segment;
    auto flush = [&]() {
        if (!segment.empty() && segment != ".") {
            if (key.size() > rootLength)
                key += '/';
            key += segment;
        }
        segment.clear();
    };
    for (; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (isSeparator(c))
            flush();
        else
            segment += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    flush();
    return key;
}

bool operator<(const path& a, const path& b) { return a.comparisonKey() < b.comparisonKey(); }
bool operator==(const path& a, const path& b) { return !(a < b) && !(b < a); }
bool operator!=(const path& a, const path& b) { return !(a == b); }

path operator/(path a, const std::string& name)
{
    a /= name;
    return a;
}

bool create_directory(const path& p, bool, bool)
{
    if (p.empty())
        return false;
    // The standard library's call works on the host's platform and ours.
    std::error_code ec;
    std::filesystem::create_directory(p.string(), ec);
    return std::filesystem::is_directory(p.string(), ec);
}

} // namespace filesystem
} // namespace kvr
