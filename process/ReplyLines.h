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
    explicit CReplyLines(std::string_view text) : text_(text) {}

    // The next line without its line end; false after the last one.
    bool next(std::string_view& line)
    {
        if (at_ >= text_.size())
            return false;
        const std::size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos) {
            line = text_.substr(at_);
            at_ = text_.size();
            return true;
        }
        line = text_.substr(at_, end - at_);
        at_ = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? end + 2 : end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace NHdl
