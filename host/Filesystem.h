#pragma once
// The host's file-system path. The host is a Windows application, so two
// paths that differ only in letter case, in / against \, in doubled
// separators or in "." segments are the same path: neither orders before
// the other.

#include <string>

namespace kvr {
namespace filesystem {

class path {
public:
    path();
    path(const std::string& text);
    path(const char* text);

    path& operator=(const std::string& text);

    const std::string& string() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }

    // Appends a name with one separator between.
    path& operator/=(const std::string& name);

    // The form in which two paths of the same file are equal; the ordering
    // and equality below compare it.
    std::string comparisonKey() const;

private:
    std::string text_;
};

bool operator<(const path& a, const path& b);
bool operator==(const path& a, const path& b);
bool operator!=(const path& a, const path& b);
path operator/(path a, const std::string& name);

// Creates one directory; an existing one is fine. The two flags are the
// host's own and unused here. True when the directory exists afterwards.
bool create_directory(const path& p, bool flag1, bool flag2);

} // namespace filesystem
} // namespace kvr
