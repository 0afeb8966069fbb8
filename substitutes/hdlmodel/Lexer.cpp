/*
 * Turns VHDL or Verilog source text into a list of tokens in one pass from left to right. For each
 * token the scanner skips blanks and comments, notes the line and lets scanOne choose the form
 * from the first character, handing numbers on to scanNumber and scanVerilogBased. All methods
 * share one position, which each moves past what it has read, and the list built so far, which
 * settles what a VHDL quote means. The first malformed piece becomes a Bad token with its message
 * as text and ends the scan.
 */
#include "substitutes/hdlmodel/Lexer.h"

#include <cctype>
#include <cstdlib>

namespace hdlmodel {

namespace {

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
std::string lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Writes digits out as one character for each bit, dropping underscores: octal 17 gives 001111,
// and hexadecimal 1X gives 0001XXXX. Any base other than B or O is read as hexadecimal. On a wrong
// digit *ok turns false and the bits gathered so far are returned, so callers must test it first.
std::string expandBits(char base, const std::string& digits, bool* ok)
{
    std::string out;
    *ok = true;
    for (char c : digits) {
        if (c == '_')
            continue;
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (base == 'B') {
            if (std::string("01XZUWLH-").find(u) == std::string::npos) { *ok = false; return out; }
            out += u;
            continue;
        }
        const int bitsPer = base == 'O' ? 3 : 4;
        if (u == 'X' || u == 'Z') {
            out += std::string(static_cast<std::size_t>(bitsPer), u);
            continue;
        }
        int v = -1;
        if (u >= '0' && u <= '9') v = u - '0';
        else if (u >= 'A' && u <= 'F') v = u - 'A' + 10;
        // A digit must fit its base: 8 in an octal number has the value 8, which is not below 1 <<
        // 3, and is refused.
        if (v < 0 || v >= (1 << bitsPer)) { *ok = false; return out; }
        for (int k = bitsPer - 1; k >= 0; --k)
            out += ((v >> k) & 1) ? '1' : '0';
    }
    return out;
}

class Scanner {
public:
    Scanner(const std::string& text, Language lang) : t_(text), lang_(lang) {}

    std::vector<Token> run()
    {
        while (true) {
            skipSpaceAndComments();
            Token tok;
            // The line is taken after the skipping, so it is the one where the token begins.
            tok.line = line_;
            if (pos_ >= t_.size()) {
                tok.kind = TokKind::End;
                out_.push_back(tok);
                break;
            }
            if (!scanOne(tok)) {
                out_.push_back(tok);
                // A last token carrying only the line still follows the Bad one, as the list is
                // closed after an error too.
                Token end;
                end.line = line_;
                out_.push_back(end);
                break;
            }
            out_.push_back(tok);
        }
        return out_;
    }

private:
    // Reading past the end gives a null character, so the tests that look ahead need no bounds
    // check of their own.
    char at(std::size_t k) const { return k < t_.size() ? t_[k] : '\0'; }

    void skipSpaceAndComments()
    {
        while (pos_ < t_.size()) {
            const char c = t_[pos_];
            if (c == '\n') { ++line_; ++pos_; continue; }
            if (std::isspace(static_cast<unsigned char>(c))) { ++pos_; continue; }
            if (lang_ == Language::Vhdl && c == '-' && at(pos_ + 1) == '-') {
                while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
                // The newline itself is left for the next pass of the loop, which counts the line.
                continue;
            }
            if (lang_ == Language::Verilog && c == '/' && at(pos_ + 1) == '/') {
                while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
                continue;
            }
            if (lang_ == Language::Verilog && c == '/' && at(pos_ + 1) == '*') {
                pos_ += 2;
                // Newlines inside a block comment are counted here, or later tokens would carry
                // too small a line. If the comment is never closed, the position ends beyond the
                // text, which is why the end is tested with >= and not with equality.
                while (pos_ < t_.size() && !(t_[pos_] == '*' && at(pos_ + 1) == '/')) {
                    if (t_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                pos_ += 2;
                continue;
            }
            break;
        }
    }

    bool bad(Token& tok, const std::string& msg)
    {
        tok.kind = TokKind::Bad;
        tok.text = msg;
        return false;
    }

    // Tells whether a VHDL quote can follow the previous token as an attribute or qualification
    // mark, rather than open a character literal. It can after a name, a closing bracket or a
    // string: clk'event has a mark, while in when '1' the reserved word before it makes '1' a
    // literal. The words are compared in lower case, which works because VHDL identifiers are
    // stored that way.
    bool previousAllowsTick() const
    {
        if (out_.empty())
            return false;
        const Token& p = out_.back();
        static const char* const reserved[] = {"abs", "after", "and", "assert", "begin", "case", "downto", "else",
            "elsif", "if", "in", "is", "mod", "nand", "nor", "not", "of", "or", "others", "rem", "report",
            "return", "select", "severity", "then", "to", "until", "when", "while", "with", "xnor", "xor",
            "generic", "port", "map", "transport", "inertial", "reject", "for", "loop", "exit", "next", "wait",
            "on", "null", "signal", "variable", "constant", nullptr};
        if (p.kind == TokKind::Ident)
            for (int k = 0; reserved[k]; ++k)
                if (p.text == reserved[k])
                    return false;
        return p.kind == TokKind::Ident || (p.kind == TokKind::Op && (p.text == ")" || p.text == "]"))
            || p.kind == TokKind::String;
    }

    bool scanNumber(Token& tok)
    {
        const std::size_t start = pos_;
        while (isIdentChar(at(pos_)) && (std::isdigit(static_cast<unsigned char>(at(pos_))) || at(pos_) == '_')) ++pos_;
        std::string digits = t_.substr(start, pos_ - start);
        std::string clean;
        // Underscores only separate digits and must go first, because the C conversions stop at
        // them.
        for (char c : digits) if (c != '_') clean += c;
        if (lang_ == Language::Vhdl && at(pos_) == '#') {
            const int base = std::atoi(clean.c_str());
            const std::size_t s2 = ++pos_;
            while (pos_ < t_.size() && t_[pos_] != '#') ++pos_;
            // Both the closing # and a base from 2 to 16 are required. 16#FF# passes and gives
            // 255, with the whole literal kept as text.
            if (pos_ >= t_.size() || base < 2 || base > 16)
                return bad(tok, "Malformed based literal.");
            std::string v;
            for (char c : t_.substr(s2, pos_ - s2)) if (c != '_') v += c;
            ++pos_;
            tok.kind = TokKind::Int;
            tok.ival = std::strtoll(v.c_str(), nullptr, base);
            tok.text = t_.substr(start, pos_ - start);
            return true;
        }
        // A digit must follow the point; otherwise the number ends before it as an integer and the
        // point becomes a token of its own.
        if (at(pos_) == '.' && std::isdigit(static_cast<unsigned char>(at(pos_ + 1)))) {
            ++pos_;
            while (std::isdigit(static_cast<unsigned char>(at(pos_))) || at(pos_) == '_') ++pos_;
            // an exponent: 1.5e3, 2.0E-9
            const std::size_t sign = (at(pos_ + 1) == '+' || at(pos_ + 1) == '-') ? 1 : 0;
            // The exponent is taken only when a digit follows the e and its optional sign. In
            // 2.0E-9 the sign shifts the test by one, to the 9; without a digit, the e is left for
            // the next token.
            if ((at(pos_) == 'e' || at(pos_) == 'E') && std::isdigit(static_cast<unsigned char>(at(pos_ + 1 + sign)))) {
                pos_ += 1 + sign;
                while (std::isdigit(static_cast<unsigned char>(at(pos_)))) ++pos_;
            }
            std::string r;
            for (char c : t_.substr(start, pos_ - start)) if (c != '_') r += c;
            tok.kind = TokKind::Real;
            tok.rval = std::atof(r.c_str());
            tok.text = r;
            return true;
        }
        if (lang_ == Language::Verilog) {
            // Blanks may stand between width and quote, as in 8 'hFF. A separate index looks
            // ahead, so the position stays right behind the digits when no quote follows.
            std::size_t k = pos_;
            while (at(k) == ' ') ++k;
            if (at(k) == '\'') {
                pos_ = k;
                tok.width = std::atoi(clean.c_str());
                return scanVerilogBased(tok, start);
            }
        }
        tok.kind = TokKind::Int;
        tok.ival = std::strtoll(clean.c_str(), nullptr, 10);
        tok.text = clean;
        return true;
    }

    // 'b0101, 'hFF, 'd10 after an optional width; pos_ is at the quote.
    bool scanVerilogBased(Token& tok, std::size_t start)
    {
        ++pos_;
        // The sign letter is passed over; only the token's text still shows it.
        if (at(pos_) == 's' || at(pos_) == 'S') ++pos_;
        const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(at(pos_))));
        if (base != 'B' && base != 'H' && base != 'O' && base != 'D')
            return bad(tok, "Malformed based number.");
        ++pos_;
        while (at(pos_) == ' ') ++pos_;
        const std::size_t s2 = pos_;
        while (std::isalnum(static_cast<unsigned char>(at(pos_))) || at(pos_) == '_' || at(pos_) == '?') ++pos_;
        std::string digits = t_.substr(s2, pos_ - s2);
        for (char& c : digits) // ? is z in Verilog numbers (casez patterns)
            if (c == '?')
                c = 'Z';
        tok.text = t_.substr(start, pos_ - start);
        std::string bits;
        if (base == 'D') {
            std::string clean;
            for (char c : digits) if (c != '_') clean += c;
            const std::int64_t v = std::strtoll(clean.c_str(), nullptr, 10);
            bits = integerToBits(v, tok.width > 0 ? tok.width : 32);
        } else {
            bool ok = true;
            bits = expandBits(base, digits, &ok);
            if (!ok || bits.empty())
                return bad(tok, "Malformed based number.");
        }
        // A number without a width gets 32 bits, or more if its digits need more: ten hexadecimal
        // digits give 40.
        const int width = tok.width > 0 ? tok.width : static_cast<int>(bits.size() < 32 ? 32 : bits.size());
        // Bits that do not fit are cut from the left: 4'hFF becomes 1111. Missing ones are added
        // on the left, as zeros or as copies of a leading X or Z: 8'b1 becomes 00000001 and 8'bz1
        // becomes ZZZZZZZ1.
        if (static_cast<int>(bits.size()) > width)
            bits = bits.substr(bits.size() - static_cast<std::size_t>(width));
        else if (static_cast<int>(bits.size()) < width) {
            const char fill = (!bits.empty() && (bits[0] == 'X' || bits[0] == 'Z')) ? bits[0] : '0';
            bits = std::string(static_cast<std::size_t>(width) - bits.size(), fill) + bits;
        }
        tok.kind = TokKind::Based;
        tok.bits = bits;
        tok.width = width;
        return true;
    }

    // Reads one token from the present position, which must lie inside the text. The order of the
    // tests matters: the quote and the letter prefixes have to be tried before the plain
    // identifiers and operators that begin with the same characters. False means the token is Bad.
    bool scanOne(Token& tok)
    {
        const char c = t_[pos_];
        if (std::isdigit(static_cast<unsigned char>(c)))
            return scanNumber(tok);
        if (lang_ == Language::Verilog && c == '\'' ) {
            tok.width = 0;
            return scanVerilogBased(tok, pos_);
        }
        if (lang_ == Language::Vhdl && c == '\\') {
            const std::size_t start = pos_++;
            while (pos_ < t_.size()) {
                if (t_[pos_] == '\\') {
                    // A doubled backslash stands for one inside the name and does not end it. The
                    // text keeps the delimiters and the case, so an extended identifier never
                    // equals a plain one of the same letters.
                    if (at(pos_ + 1) == '\\') { pos_ += 2; continue; }
                    break;
                }
                if (t_[pos_] == '\n') return bad(tok, "Unterminated extended identifier.");
                ++pos_;
            }
            if (pos_ >= t_.size()) return bad(tok, "Unterminated extended identifier.");
            ++pos_;
            tok.kind = TokKind::Ident;
            tok.text = t_.substr(start, pos_ - start);
            return true;
        }
        if (lang_ == Language::Verilog && (c == '$' || c == '`')) {
            const std::size_t start = pos_++;
            while (isIdentChar(at(pos_))) ++pos_;
            tok.text = t_.substr(start, pos_ - start);
            if (c == '$') {
                tok.kind = TokKind::SysIdent;
                return true;
            }
            // A compiler directive runs to the end of its line.
            const std::size_t lineStart = pos_;
            while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
            tok.kind = TokKind::Directive;
            // The directive's name is in the text and the rest of its line in bits; the newline
            // stays for the line count.
            tok.bits = t_.substr(lineStart, pos_ - lineStart);
            return true;
        }
        if (isIdentStart(c)) {
            const std::size_t start = pos_;
            while (isIdentChar(at(pos_)) || (lang_ == Language::Verilog && at(pos_) == '$')) ++pos_;
            std::string word = t_.substr(start, pos_ - start);
            if (lang_ == Language::Vhdl) {
                const std::string low = lowered(word);
                // The prefix counts only when the quote touches it: x"1F" is a bit string worth
                // 00011111, while x followed by a blank is a name.
                if ((low == "x" || low == "b" || low == "o") && at(pos_) == '"') {
                    const std::size_t s2 = ++pos_;
                    while (pos_ < t_.size() && t_[pos_] != '"' && t_[pos_] != '\n') ++pos_;
                    if (at(pos_) != '"') return bad(tok, "Unterminated bit string literal.");
                    bool ok = true;
                    tok.bits = expandBits(static_cast<char>(std::toupper(static_cast<unsigned char>(low[0]))),
                                          t_.substr(s2, pos_ - s2), &ok);
                    ++pos_;
                    if (!ok) return bad(tok, "Malformed bit string literal.");
                    tok.kind = TokKind::BitString;
                    tok.text = t_.substr(start, pos_ - start);
                    return true;
                }
                // VHDL does not tell case apart, so its names are lowered here once and later
                // comparisons can be exact. Verilog names keep their case.
                word = low;
            }
            tok.kind = TokKind::Ident;
            tok.text = word;
            return true;
        }
        if (c == '"') {
            const std::size_t start = ++pos_;
            std::string text;
            while (pos_ < t_.size() && t_[pos_] != '\n') {
                if (t_[pos_] == '"') {
                    // A doubled quote is one quote character in a VHDL string: "a""b" holds a"b.
                    if (lang_ == Language::Vhdl && at(pos_ + 1) == '"') { text += '"'; pos_ += 2; continue; }
                    break;
                }
                if (lang_ == Language::Verilog && t_[pos_] == '\\' && pos_ + 1 < t_.size()) {
                    const char e = t_[pos_ + 1];
                    // Besides n and t, an escaped character stands for itself, so \" puts a quote
                    // into the text without ending the string.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    pos_ += 2;
                    continue;
                }
                text += t_[pos_++];
            }
            (void)start;
            if (at(pos_) != '"') return bad(tok, "Unterminated string literal.");
            ++pos_;
            tok.kind = TokKind::String;
            tok.text = text;
            return true;
        }
        // A literal is exactly one character between quotes. In std_logic'('1') the first quote
        // follows a name and falls through to the operators; the second follows an opening
        // bracket, so '1' is a literal.
        if (lang_ == Language::Vhdl && c == '\'' && !previousAllowsTick() && at(pos_ + 2) == '\'') {
            tok.kind = TokKind::Char;
            tok.text = std::string(1, at(pos_ + 1));
            pos_ += 3;
            return true;
        }
        static const char* const vhdlOps[] = {"**", ":=", "<=", ">=", "/=", "=>", "<>", nullptr};
        static const char* const verilogOps[] = {"===", "!==", "<<<", ">>>", "==", "!=", "<=", ">=", "&&", "||",
                                                 "<<", ">>", "~&", "~|", "~^", "^~", "**", "+:", "-:", nullptr};
        const char* const* ops = lang_ == Language::Vhdl ? vhdlOps : verilogOps;
        // The first match wins, so longer operators must stand before their own beginnings: with
        // == ahead of ===, the latter would split into == and =.
        for (int k = 0; ops[k]; ++k) {
            const std::string op = ops[k];
            if (t_.compare(pos_, op.size(), op) == 0) {
                tok.kind = TokKind::Op;
                tok.text = op;
                pos_ += op.size();
                return true;
            }
        }
        // VHDL '?': case? and select? (matching choices)
        const std::string singles = lang_ == Language::Vhdl ? "()[];:,.&'*+-/<=>|?" : "()[]{};:,.&*+-/<=>|!~^%?#@";
        if (singles.find(c) != std::string::npos) {
            tok.kind = TokKind::Op;
            tok.text = std::string(1, c);
            ++pos_;
            return true;
        }
        return bad(tok, std::string("Illegal character '") + c + "'.");
    }

    const std::string& t_;
    Language lang_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::vector<Token> out_;
};

} // namespace

std::vector<Token> tokenize(const std::string& text, Language language)
{
    // The scanner only refers to the text, which is enough because it does not outlive this call.
    return Scanner(text, language).run();
}

} // namespace hdlmodel
