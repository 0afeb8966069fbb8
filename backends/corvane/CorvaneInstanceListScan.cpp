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
    explicit CInstanceScan(std::string_view line) : line_(line) {}

    std::vector<std::string> run()
    {
        for (std::size_t n = line_.size(); n > 0; --n) {
            const std::size_t i = n - 1;
            const char c = line_[i];
            if (!entry_) {
                if (c == '}') {
                    entry_ = true;
                    reversedName_.clear();
                }
                continue;
            }
            if (!paren_) {
                if (c == ')') {
                    paren_ = true;
                    continue;
                }
                if (!spaced_ && !escaped_ && c == '{') {
                    complete();
                    continue;
                }
                reversedName_ += c;
            } else if (!spaced_ && !escaped_) {
                if (c == '(') {
                    // The blank before the parenthesis goes with it.
                    paren_ = false;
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
        return std::move(names_);
    }

private:
    void complete()
    {
        names_.emplace_back(reversedName_.rbegin(), reversedName_.rend());
        entry_ = false;
        reversedName_.clear();
    }

    bool backslashAt(std::size_t i, bool exists) const { return exists && line_[i] == '\\'; }

    void trackEscapes(std::size_t i)
    {
        const char c = line_[i];
        if (!spaced_ && !escaped_) {
            if (c == ' ')
                spaced_ = true;
            else if (c == '\\')
                escaped_ = true;
            return;
        }
        if (spaced_ && c == '\\')
            spaced_ = false;
        if (escaped_) {
            const bool right = backslashAt(i + 1, i + 1 < line_.size());
            const bool left = backslashAt(i - 1, i > 0);
            if (c == '\\' && !right && !left)
                escaped_ = false;
        }
    }

    const std::string_view line_;
    bool entry_ = false;
    bool paren_ = false;
    bool spaced_ = false;
    bool escaped_ = false;
    std::string reversedName_;
    std::vector<std::string> names_;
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
