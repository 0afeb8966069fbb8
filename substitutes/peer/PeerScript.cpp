#include "PeerScript.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace peer {

namespace {

// The value 0 to 15 of a hex digit of either case, or -1, which decodeEscapes uses as its sign of
// a bad or absent digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The keyword of a line and the rest after exactly one blank.
void splitKeyword(const std::string& line, std::string& keyword, std::string& rest)
{
    // Only a space separates, not a tab, and further spaces belong to the text: "print  x" gives
    // the rest " x", so a script can print leading blanks.
    std::string::size_type blank = line.find(' ');
    if (blank == std::string::npos) {
        keyword = line;
        rest.clear();
    } else {
        keyword = line.substr(0, blank);
        rest = line.substr(blank + 1);
    }
}

bool parseNumber(const std::string& text, unsigned long long& value)
{
    // strtoull by itself would accept leading blanks and a sign, so everything but digits is
    // refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull reports overflow through errno but does not clear it on success, so an old value
    // would look like a failure. 18446744073709551615 passes, one more is refused.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

bool parseAction(const std::string& keyword, const std::string& rest, SBlock& block,
                 std::string& error)
{
    SAction action{SAction::Print, std::string(), 0};
    if (keyword == "print" || keyword == "printerr") {
        action.kind = keyword == "print" ? SAction::Print : SAction::PrintErr;
        if (!decodeEscapes(rest, action.text, error))
            return false;
    } else if (keyword == "echo" || keyword == "printargs" || keyword == "waitint"
               || keyword == "noprompt" || keyword == "once" || keyword == "printpid") {
        if (!rest.empty()) {
            error = "'" + keyword + "' takes no argument";
            return false;
        }
        if (keyword == "noprompt") { block.prompt = false; return true; }
        if (keyword == "once") { block.once = true; return true; }
        action.kind = keyword == "echo" ? SAction::Echo
                    : keyword == "printargs" ? SAction::PrintArgs
                    : keyword == "printpid" ? SAction::PrintPid : SAction::WaitInt;
    } else if (keyword == "repeat") {
        std::string count, text;
        splitKeyword(rest, count, text);
        action.kind = SAction::Repeat;
        if (!parseNumber(count, action.count)) {
            error = "repeat needs a decimal count";
            return false;
        }
        if (!decodeEscapes(text, action.text, error))
            return false;
    } else if (keyword == "pause" || keyword == "exit") {
        action.kind = keyword == "pause" ? SAction::Pause : SAction::Exit;
        if (!parseNumber(rest, action.count)) {
            error = keyword + " needs a decimal number";
            return false;
        }
    } else if (keyword == "printenv" || keyword == "waitfile" || keyword == "touch") {
        action.kind = keyword == "printenv" ? SAction::PrintEnv : keyword == "waitfile" ? SAction::WaitFile : SAction::Touch;
        action.text = rest;
        if (rest.empty()) {
            error = keyword + (keyword == "printenv" ? " needs a name" : " needs a path");
            return false;
        }
    } else {
        error = "unknown action '" + keyword + "'";
        return false;
    }
    block.actions.push_back(action);
    return true;
}

} // namespace

bool decodeEscapes(const std::string& text, std::string& out, std::string& error)
{
    // Replaces what was there, such as the default prompt. After a failure out holds the part
    // decoded so far.
    out.clear();
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            error = "backslash at the end of a text";
            return false;
        }
        char e = text[++i];
        switch (e) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        // Adds a real zero byte, so the result has to be handled by its size and not as a C
        // string.
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Each digit is looked up only if it lies within the text, so "\x4" at the end yields
            // -1 for the low one and is refused. "\x41" gives 4 * 16 + 1 = 65, an 'A', and i then
            // skips both digits.
            int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                error = "\\x needs two hex digits";
                return false;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

bool parseScript(const std::string& text, SScript& script, std::string& error)
{
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // The block being filled, or null between blocks. It points to pending or to a member of
    // script, not into replies, whose elements may move as the vector grows.
    SBlock* open = nullptr;
    SBlock pending;
    // Callers may pass error itself as the reason: the new text is complete before it is assigned,
    // so the old one is still read correctly.
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // getline leaves the '\r' of a CRLF file on the line, where it would become part of
        // patterns and texts.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Blank lines and comments are skipped inside blocks too. Only leading blanks are cut;
        // trailing ones stay and get printed or compared.
        std::string::size_type first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#')
            continue;
        std::string line = raw.substr(first);
        std::string keyword, rest;
        splitKeyword(line, keyword, rest);

        if (open) {
            if (keyword == "end" && rest.empty()) {
                // Start and interrupt blocks already sit in script, so only a reply block is moved
                // out. pending is then reset, as a moved-from block has no defined content.
                if (open == &pending)
                    script.replies.push_back(std::move(pending));
                pending = SBlock();
                open = nullptr;
                continue;
            }
            std::string reason;
            if (!parseAction(keyword, rest, *open, reason))
                return fail(reason);
            continue;
        }

        if (keyword == "prompt") {
            if (!decodeEscapes(rest, script.prompt, error))
                return fail(error);
        } else if (keyword == "start" && rest.empty()) {
            if (script.hasStart)
                return fail("a second start block");
            script.hasStart = true;
            script.start = SBlock();
            script.start.kind = SBlock::Start;
            open = &script.start;
        } else if (keyword == "interrupt") {
            // Either form of the line changes the mode from its default, so this also catches
            // "ignore" followed by a block.
            if (script.interruptMode != SScript::InterruptDefault)
                return fail("a second interrupt line");
            if (rest == "ignore") {
                script.interruptMode = SScript::InterruptIgnore;
            } else if (rest.empty()) {
                script.interruptMode = SScript::InterruptActions;
                script.interrupt = SBlock();
                script.interrupt.kind = SBlock::Interrupt;
                // The interrupt block can run between the actions of another block, which prints
                // its own prompt at its end; a prompt here would be an extra one.
                script.interrupt.prompt = false;
                open = &script.interrupt;
            } else {
                return fail("interrupt takes 'ignore' or a block");
            }
        } else if (keyword == "on") {
            pending = SBlock();
            pending.kind = SBlock::Exact;
            if (!decodeEscapes(rest, pending.pattern, error))
                return fail(error);
            open = &pending;
        } else if (keyword == "match") {
            pending = SBlock();
            pending.kind = SBlock::Match;
            // Unlike "on", the text is not decoded: its backslashes belong to the regular
            // expression.
            pending.pattern = rest;
            try {
                // The constructor throws on a malformed expression; catching it here turns that
                // into an ordinary error with a line number.
                pending.regex = std::regex(rest, std::regex::ECMAScript);
            } catch (const std::regex_error& e) {
                return fail(std::string("bad regular expression: ") + e.what());
            }
            open = &pending;
        } else if (keyword == "default" && rest.empty()) {
            pending = SBlock();
            pending.kind = SBlock::Default;
            open = &pending;
        } else {
            return fail("unknown line '" + line + "'");
        }
    }
    // Reached at the end of the text, so the number reported is that of the last line, not of the
    // line that opened the block.
    if (open)
        return fail("block not closed by 'end'");
    return true;
}

} // namespace peer
