#pragma once
/// @file
/// kvr::filesystem::path: the host's file-system path.
// The host is a Windows application, so two paths that differ only in
// letter case, in / against \, in doubled separators or in "." segments are
// the same path: neither orders before the other.

#include <string>

/// The host's system utilities.
namespace kvr {
/// The host's file-system paths.
namespace filesystem {

/// A file-system path as the host has it: a text, compared by the rules of
/// the host's file system. Two paths that differ only in letter case, in /
/// against \\, in doubled separators, in "." segments or in a trailing
/// separator are the same path: neither orders before the other. Provided
/// by the host library; a plain value, safe on any thread that owns it.
class path {
public:
    /// The empty path.
    path();
    /// The path of @p text, taken as it is.
    path(const std::string& text);
    /// The path of @p text, taken as it is; null gives the empty path.
    path(const char* text);

    /// Takes @p text as the path.
    path& operator=(const std::string& text);

    /// The path's text, as it was given.
    const std::string& string() const { return m_text; }
    /// The path's text, as it was given.
    operator const std::string&() const { return m_text; }
    /// Whether the text is empty.
    bool empty() const { return m_text.empty(); }

    /// Appends @p name with one separator between.
    path& operator/=(const std::string& name);

    /// The form in which two paths of the same file are equal; the ordering
    /// and equality below compare it.
    std::string comparisonKey() const;

private:
    std::string m_text;
};

/// Orders paths by comparisonKey(); two paths of the same file are neither
/// before nor after each other.
bool operator<(const path& a, const path& b);
/// Whether @p a and @p b name the same file by the host's rules.
bool operator==(const path& a, const path& b);
/// Whether @p a and @p b name different files by the host's rules.
bool operator!=(const path& a, const path& b);
/// @p a with @p name appended, one separator between.
path operator/(path a, const std::string& name);

/// Creates one directory; an existing one is fine. The two flags are the
/// host's own; the plug-in passes false for both.
/// @return true when the directory exists afterwards, false when it could
///         not be made (a missing parent is not made).
bool create_directory(const path& p, bool flag1, bool flag2);

} // namespace filesystem
} // namespace kvr
