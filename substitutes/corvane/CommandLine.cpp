/*
 * Splits one command line into words by Tcl-like quoting rules and reads a time out of such words.
 * splitCommand drives a reader whose position k_ only moves forward: the first character of a word
 * selects the braced, quoted or bare form, and the last two send their content through substitute,
 * which resolves backslashes and variables. A failure stores its text in error_ and returns false
 * through each caller, so splitCommand can empty the list and hand out the error alone. parseTime
 * expects words already split this way.
 */
#include "substitutes/corvane/CommandLine.h"

#include <cctype>
#include <cstdlib>

namespace corvanesim {

std::string trimmed(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

namespace {

// Separates words; a line feed would end the command.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool endsCommand(char c) { return c == ';' || c == '\n'; }

// Leaves value untouched when c is no hex digit.
bool hexDigit(char c, unsigned& value)
{
    if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    return true;
}

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC. A
// code above 0x10FFFF has no encoding and turns into U+FFFD.
void appendUtf8(unsigned code, std::string& out)
{
    if (code > 0x10FFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Keeps references to the line and the variable reader, so both must outlive it. Position and
// error are never reset, so one object serves one read.
class CLineReader {
public:
    CLineReader(const std::string& line, const VariableReader& variables) : s_(line), n_(line.size()), vars_(variables) {}

    bool read(std::vector<Word>& words);
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& text)
    {
        error_ = text;
        return false;
    }
    void skipSpace()
    {
        while (k_ < n_ && isSpace(s_[k_]))
            ++k_;
    }
    // The end of the text counts as a word end, which lets callers test a position past the last
    // character.
    bool wordEndsAt(std::size_t at) const { return at >= n_ || isSpace(s_[at]) || endsCommand(s_[at]); }

    bool braced(Word& w);
    bool quoted(Word& w);
    bool bare(Word& w);
    // One substitution or plain character at k_, appended to out.
    bool substitute(std::string& out);
    void backslash(std::string& out);
    bool variable(std::string& out);

    const std::string& s_;
    const std::size_t n_;
    const VariableReader& vars_;
    std::size_t k_ = 0;
    std::string error_;
};

bool CLineReader::read(std::vector<Word>& words)
{
    skipSpace();
    // Only here, or after a separator, does # start a comment; in "run #5" it begins an ordinary
    // word. A comment line succeeds with no words.
    if (k_ < n_ && s_[k_] == '#')
        return true;
    while (true) {
        skipSpace();
        if (k_ >= n_)
            return true;
        // Trailing separators are harmless: "run ; # note" gives one word, while "run; stop" is
        // refused.
        if (endsCommand(s_[k_])) {
            // Whatever follows would be a command of its own.
            while (k_ < n_ && (isSpace(s_[k_]) || endsCommand(s_[k_])))
                ++k_;
            if (k_ >= n_ || s_[k_] == '#')
                return true;
            return fail("(corvanesim) One command per line is taken; this line holds another after \";\".");
        }
        Word w;
        bool ok = false;
        // A lone {*} followed by a word end is an ordinary braced word with the text "*".
        if (s_.compare(k_, 3, "{*}") == 0 && !wordEndsAt(k_ + 3))
            return fail("(corvanesim) Argument expansion {*} is not taken.");
        if (s_[k_] == '{')
            ok = braced(w);
        else if (s_[k_] == '"')
            ok = quoted(w);
        else
            ok = bare(w);
        if (!ok)
            return false;
        words.push_back(w);
    }
}

// Nothing is substituted in braces. Inner pairs stay in the text and only the outer pair is
// dropped: "{a {$b}}" gives "a {$b}".
bool CLineReader::braced(Word& w)
{
    int depth = 1;
    std::size_t j = k_ + 1;
    for (; j < n_; ++j) {
        const char c = s_[j];
        if (c == '\\' && j + 1 < n_) {
            if (s_[j + 1] == '\n') {
                // Backslash, line feed and the blanks after it are one blank.
                w.text += ' ';
                j += 2;
                while (j < n_ && isSpace(s_[j]))
                    ++j;
                // Steps back because the loop's own increment would otherwise skip the first
                // character after the blanks.
                --j;
                continue;
            }
            // The backslash is kept, and the character after it is not counted as a brace, so
            // "{a\}b}" is one word.
            w.text += c;
            w.text += s_[++j];
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            break;
        w.text += c;
    }
    if (depth != 0)
        return fail("missing close-brace");
    k_ = j + 1;
    if (!wordEndsAt(k_))
        return fail("extra characters after close-brace");
    return true;
}

// Blanks, semicolons and line feeds are plain text up to the closing quote. An escaped quote is
// consumed by substitute and so never reaches the test for the end.
bool CLineReader::quoted(Word& w)
{
    ++k_;
    while (true) {
        if (k_ >= n_)
            return fail("missing \"");
        if (s_[k_] == '"')
            break;
        if (!substitute(w.text))
            return false;
    }
    ++k_;
    if (!wordEndsAt(k_))
        return fail("extra characters after close-quote");
    return true;
}

bool CLineReader::bare(Word& w)
{
    while (!wordEndsAt(k_))
        if (!substitute(w.text))
            return false;
    return true;
}

bool CLineReader::substitute(std::string& out)
{
    const char c = s_[k_];
    if (c == '\\') {
        backslash(out);
        return true;
    }
    if (c == '$')
        return variable(out);
    if (c == '[')
        return fail("(corvanesim) Command substitution is not taken: " + s_.substr(k_));
    out += c;
    ++k_;
    return true;
}

void CLineReader::backslash(std::string& out)
{
    // A backslash that ends the line stands for itself.
    if (k_ + 1 >= n_) {
        out += '\\';
        ++k_;
        return;
    }
    const char c = s_[k_ + 1];
    // Both characters are consumed before the switch, so the numeric forms below start at their
    // first possible digit.
    k_ += 2;
    switch (c) {
    case 'a': out += '\a'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'v': out += '\v'; return;
    case '\n':
        out += ' ';
        skipSpace();
        return;
    default:
        break;
    }
    // \xhh, \uhhhh, \Uhhhhhhhh and \ooo; without a digit the letter itself.
    std::size_t most = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 0;
    if (most > 0) {
        unsigned code = 0, digit = 0;
        std::size_t used = 0;
        // Stops at the digit limit or the first other character: "\x414" gives "A4", as x takes
        // two digits at most.
        while (used < most && k_ < n_ && hexDigit(s_[k_], digit)) {
            code = code * 16 + digit;
            ++k_;
            ++used;
        }
        if (used == 0)
            out += c;
        else
            appendUtf8(code, out);
        return;
    }
    if (c >= '0' && c <= '7') {
        unsigned code = static_cast<unsigned>(c - '0');
        // At most three octal digits count, the first included: "\101" is 65, the letter A.
        for (int more = 0; more < 2 && k_ < n_ && s_[k_] >= '0' && s_[k_] <= '7'; ++more)
            code = code * 8 + static_cast<unsigned>(s_[k_++] - '0');
        appendUtf8(code, out);
        return;
    }
    out += c;
}

// Takes ${name}, $name and $name(index). In braces the name is taken as written up to the first
// closing brace, without substitution.
bool CLineReader::variable(std::string& out)
{
    std::size_t j = k_ + 1;
    std::string name;
    if (j < n_ && s_[j] == '{') {
        const std::size_t close = s_.find('}', j + 1);
        if (close == std::string::npos)
            return fail("missing close-brace for variable name");
        name = s_.substr(j + 1, close - j - 1);
        k_ = close + 1;
    } else {
        while (j < n_) {
            const char c = s_[j];
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                name += c;
                ++j;
            } else if (c == ':' && j + 1 < n_ && s_[j + 1] == ':') {
                name += "::";
                j += 2;
            } else {
                break;
            }
        }
        if (name.empty()) {
            // A lone dollar sign is itself.
            out += '$';
            ++k_;
            return true;
        }
        k_ = j;
        if (k_ < n_ && s_[k_] == '(') {
            ++k_;
            std::string index;
            while (true) {
                if (k_ >= n_)
                    return fail("missing )");
                if (s_[k_] == ')')
                    break;
                // The index is substituted first, so with i holding 3, "$a($i)" looks up "a(3)".
                if (!substitute(index))
                    return false;
            }
            ++k_;
            name += "(" + index + ")";
        }
    }
    std::string value;
    // With no variable reader set, every lookup fails as an unknown variable.
    if (!vars_ || !vars_(name, value))
        return fail("can't read \"" + name + "\": no such variable");
    // The value is appended without being scanned again, so blanks or dollar signs in it neither
    // split the word nor start another substitution.
    out += value;
    return true;
}

} // namespace

// Replaces the contents of words and error. A blank or comment line returns true with no words, so
// callers must allow for an empty list.
bool splitCommand(const std::string& line, std::vector<Word>& words, const VariableReader& variables,
                  std::string& error)
{
    words.clear();
    error.clear();
    CLineReader reader(line, variables);
    if (reader.read(words))
        return true;
    words.clear();
    error = reader.error();
    return false;
}

// The time must be the last one or two words from first on. Writes out only on success.
bool parseTime(const std::vector<Word>& words, std::size_t first, hdlmodel::Time unit, hdlmodel::Time* out)
{
    if (first >= words.size() || words.size() > first + 2)
        return false;
    std::string text = words[first].text;
    // Joined, "10 ns" and "10ns" read alike.
    if (words.size() == first + 2)
        text += words[first + 1].text;
    std::size_t k = 0;
    while (k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '.')) ++k;
    const std::string number = text.substr(0, k);
    std::string u = trimmed(text.substr(k));
    if (number.empty() || number == ".")
        return false;
    // Unit names are VHDL identifiers: "10 NS" is "10 ns".
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A bare number counts in the caller's unit.
    hdlmodel::Time factor = unit;
    if (!u.empty()) {
        factor = hdlmodel::timeUnitFactor(u);
        if (factor == 0)
            return false;
    }
    const double v = std::atof(number.c_str());
    // The added half rounds to the nearest whole count: 2.6 with a factor of 1 becomes 3.1 and is
    // stored as 3.
    const double fs = v * static_cast<double>(factor) + 0.5;
    // A time past the last one the simulator can count is refused, not
    // wrapped round to some earlier time.
    if (v < 0 || !(fs < 9.2e18))
        return false;
    *out = static_cast<hdlmodel::Time>(fs);
    return true;
}

} // namespace corvanesim
