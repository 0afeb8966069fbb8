#include "substitutes/hdlmodel/VerilogDisplay.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Reporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace hdlmodel {

namespace {

// The digits of bits in base 2, 8 or 16, as Verilog prints them: a digit
// whose bits are all x (z) is x (z), one with some of them X (Z).
std::string radixDigits(const std::string& bits, int bitsPerDigit)
{
    // Bits are filled up with zeros on the left to whole digits: 10110 in base 16 becomes 0001
    // 0110 and prints as 16.
    const std::size_t per = static_cast<std::size_t>(bitsPerDigit);
    const std::size_t n = (bits.size() + per - 1) / per;
    const std::string padded = std::string(n * per - bits.size(), '0') + bits;
    std::string out;
    for (std::size_t d = 0; d < n; ++d) {
        int v = 0, xs = 0, zs = 0;
        for (std::size_t k = 0; k < per; ++k) {
            const char b = normaliseBit(padded[d * per + k]);
            v = v * 2 + (b == '1');
            xs += b == 'X';
            zs += b == 'Z';
        }
        if (xs || zs) {
            // x wins over z: xxzz gives x, 1xz0 gives X, and zz01 gives Z. Filled-up zeros count
            // as known bits, so two x bits alone in a hex digit give X.
            const bool all = static_cast<std::size_t>(xs + zs) == per;
            out += xs ? (all ? 'x' : 'X') : (all ? 'z' : 'Z');
        } else {
            out += "0123456789abcdef"[v];
        }
    }
    return out;
}

// Used for %0b, %0o and %0h. 0016 becomes 16, while all zeros or an empty text become a single 0.
std::string leftTrimmedZeros(const std::string& digits)
{
    const std::size_t k = digits.find_first_not_of('0');
    return k == std::string::npos ? "0" : digits.substr(k);
}

// One format of $display: %[flags][width][.decimals]<letter>.
struct FormatSpec {
    bool left = false; // '-': left-justified
    bool zero = false; // '0' before a width: padded with zeros
    std::string cFlags; // the flags a real's format passes to C (+, space, #)
    std::size_t width = std::string::npos;
    int decimals = -1;
    char letter = 0;
};

// The text in the spec's width: blanks (zeros for a number with the 0
// flag, after its sign) on the left, or blanks on the right for '-'.
std::string fitted(const std::string& text, const FormatSpec& f, std::size_t natural, bool zeroAllowed)
{
    const std::size_t width = f.width == std::string::npos ? natural : f.width;
    if (text.size() >= width)
        return text;
    const std::size_t pad = width - text.size();
    if (f.left)
        return text + std::string(pad, ' ');
    if (f.zero && zeroAllowed) {
        const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        return text.substr(0, sign) + std::string(pad, '0') + text.substr(sign);
    }
    return std::string(pad, ' ') + text;
}

// A spec read from fmt at k (just after the '%'); k ends on its letter.
FormatSpec readSpec(const std::string& fmt, std::size_t& k)
{
    FormatSpec f;
    for (; k < fmt.size(); ++k) {
        const char c = fmt[k];
        if (c == '-')
            f.left = true;
        else if (c == '0')
            f.zero = true;
        else if (c == '+' || c == ' ' || c == '#')
            f.cFlags += c;
        else
            break;
    }
    if (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k]))) {
        f.width = 0;
        while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
            f.width = f.width * 10 + static_cast<std::size_t>(fmt[k++] - '0');
    } else if (f.zero && !f.left) {
        f.width = 0; // %0d: the least width
        f.zero = false;
    }
    if (k < fmt.size() && fmt[k] == '.') {
        f.decimals = 0;
        ++k;
        while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
            f.decimals = f.decimals * 10 + (fmt[k++] - '0');
    }
    if (k < fmt.size())
        f.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[k])));
    return f;
}

// The digits of a decimal, and the width that holds every value of the
// operand (a signed one with room for its sign).
std::string decimalDigits(const Value& v, std::size_t* natural)
{
    std::string bits = v.kind == Value::Kind::Int ? std::string() : bitsOf(v);
    if (v.kind == Value::Kind::Int) {
        *natural = 11; // a 32-bit signed integer
        return std::to_string(v.i);
    }
    if (v.kind == Value::Kind::Time) {
        *natural = 20;
        return std::to_string(v.i);
    }
    if (bits.empty()) {
        *natural = 0;
        return formatValue(v);
    }
    const std::size_t w = bits.size();
    *natural = w >= 64 ? 20 : std::to_string((1ull << w) - 1).size();
    bool xs = false, zs = false, all = true;
    for (char c : bits) {
        const char b = normaliseBit(c);
        xs = xs || b == 'X';
        zs = zs || b == 'Z';
        all = all && (b == 'X' || b == 'Z');
    }
    const bool isSigned = v.type && v.type->isSigned && v.kind == Value::Kind::Vector;
    if (isSigned) // the digits of -2**(w-1), its sign included
        *natural = w >= 64 ? 20 : std::to_string(-(static_cast<long long>(1ull << (w - 1)))).size();
    if (xs || zs)
        return xs ? (all ? "x" : "X") : (all ? "z" : "Z");
    if (isSigned)
        return std::to_string(static_cast<long long>(toInteger(v)));
    return std::to_string(static_cast<unsigned long long>(toInteger(v)));
}

} // namespace

// $display and $write: %d %b %o %h %s %c %t %m %f %e %g with flags ('-'
// left-justifies, '0' pads a number with zeros) and a width (%0d: the
// least one); %d pads to the widest value of the operand, %b %o %h give
// every digit. Arguments outside a format print as %d does.
std::string VerilogDisplay::text(const Stmt& s, ProcessInst& p, std::size_t first)
{
    std::string out;
    std::size_t next = first;
    auto value = [&]() -> Value { return next < s.args.size() ? evaluator_.eval(*s.args[next++], p) : Value(); };
    auto format = [&](const std::string& fmt) {
        for (std::size_t k = 0; k < fmt.size(); ++k) {
            if (fmt[k] != '%' || k + 1 >= fmt.size()) {
                out += fmt[k];
                continue;
            }
            ++k;
            const FormatSpec f = readSpec(fmt, k);
            if (k >= fmt.size())
                break;
            const char c = f.letter;
            if (c == '%') {
                out += '%';
                continue;
            }
            if (c == 'm') { // the hierarchical name as Verilog writes it: tb.dut
                std::string path = p.instance ? p.instance->path : "";
                if (!path.empty() && path[0] == '/')
                    path.erase(0, 1);
                std::replace(path.begin(), path.end(), '/', '.');
                out += fitted(path, f, 0, false);
                continue;
            }
            const Value v = value();
            if (c == 'd') {
                std::size_t natural = 0;
                const std::string digits = decimalDigits(v, &natural);
                out += fitted(digits, f, natural, true);
            } else if (c == 't') {
                std::size_t natural = 0;
                const std::string t = timeText(v, p, &natural);
                out += fitted(t, f, natural, true);
            } else if (c == 'b' || c == 'o' || c == 'h' || c == 'x') {
                const std::string bits = v.kind == Value::Kind::Int ? integerToBits(v.i, 32) : bitsOf(v);
                std::string digits = c == 'b' ? radixDigits(bits, 1) : c == 'o' ? radixDigits(bits, 3) : radixDigits(bits, 4);
                if (f.width == 0)
                    digits = leftTrimmedZeros(digits);
                out += fitted(digits, f, 0, true);
            } else if (c == 's') {
                // a byte of zeros (the room left of a short string) shows as a blank
                std::string text = v.kind == Value::Kind::String ? v.s : charactersOf(bitsOf(v), ' ');
                out += fitted(text, f, 0, false);
            } else if (c == 'c') {
                const std::string bits = v.kind == Value::Kind::String ? stringBits(v.s)
                    : v.kind == Value::Kind::Int ? integerToBits(v.i, 32) : bitsOf(v);
                const std::string low = bits.size() > 8 ? bits.substr(bits.size() - 8) : bits;
                out += fitted(std::string(1, static_cast<char>(toInteger(Value::vector(low)) & 0xff)), f, 0, false);
            } else if (c == 'f' || c == 'e' || c == 'g') { // reals as C prints them
                std::string spec = "%" + f.cFlags + (f.left ? "-" : "") + (f.zero ? "0" : "");
                if (f.width != std::string::npos)
                    spec += std::to_string(f.width);
                spec += "." + std::to_string(f.decimals < 0 ? 6 : f.decimals) + c;
                char buf[512];
                std::snprintf(buf, sizeof buf, spec.c_str(), toReal(v));
                out += buf;
            } else {
                out += fitted(formatValue(v), f, 0, false);
            }
        }
    };
    while (next < s.args.size()) {
        const Expr& a = *s.args[next];
        if (a.kind == ExprKind::Literal && a.literal.kind == Value::Kind::String) {
            ++next;
            format(a.literal.s);
            continue;
        }
        const Value v = value();
        if (v.kind == Value::Kind::String) {
            out += v.s;
            continue;
        }
        std::size_t natural = 0;
        const std::string digits = decimalDigits(v, &natural);
        out += fitted(digits, FormatSpec(), natural, false);
    }
    return out;
}

// The text of a time, and the width it takes by default: 20 columns,
// or those of $timeformat.
std::string VerilogDisplay::timeText(const Value& v, ProcessInst& p, std::size_t* natural)
{
    const Time unit = p.instance && p.instance->entity ? p.instance->entity->timeUnit : kNs;
    const Time res = kernel_.resolution() > 0 ? kernel_.resolution() : kNs;
    std::string text;
    *natural = 20;
    if (format_.set) {
        // $timeformat: in its units, with its decimals and suffix, in its width
        bool ok = true;
        const double fs = v.kind == Value::Kind::Real ? v.r * static_cast<double>(unit)
                                                      : static_cast<double>(toInteger(v, &ok)) * static_cast<double>(unit);
        if (!ok) {
            text = "x";
        } else {
            double scale = 1;
            for (int k = -15; k < format_.units; ++k)
                scale *= 10;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", format_.precision, fs / scale);
            text = buf;
        }
        *natural = format_.width;
        return text + format_.suffix;
    }
    if (v.kind == Value::Kind::Real) {
        text = std::to_string(static_cast<long long>(roundedReal(v.r * static_cast<double>(unit) / static_cast<double>(res))));
    } else {
        bool ok = true;
        const std::int64_t n = toInteger(v, &ok);
        if (!ok)
            text = "x";
        else if (unit >= res)
            text = std::to_string(n * (unit / res));
        else
            text = std::to_string(n / (res / unit));
    }
    return text;
}

bool VerilogDisplay::defer(const Stmt& s, ProcessInst& p)
{
    if (s.callee == "$write" || (s.callee == "$display" && !writeBuffer_.empty())) {
        // $write adds to the line; a newline in it, or the next $display, ends the line
        writeText(text(s, p) + (s.callee == "$display" ? "\n" : ""), s, p);
        return true;
    }
    if (s.callee == "$strobe") {
        strobes_.push_back({&s, &p});
        return true;
    }
    if (s.callee == "$monitor") {
        // a new $monitor replaces the one before and prints at the end of this step
        monitorStmt_ = &s;
        monitorProc_ = &p;
        monitorShown_ = false;
        return true;
    }
    if (s.callee == "$monitoron" || s.callee == "$monitoroff") {
        monitorOn_ = s.callee == "$monitoron";
        if (monitorOn_)
            monitorShown_ = false;
        return true;
    }
    return false;
}

void VerilogDisplay::writeText(const std::string& text, const Stmt& s, ProcessInst& p)
{
    writeBuffer_ += text;
    writeStmt_ = &s;
    writeProc_ = &p;
    std::size_t nl = 0;
    while ((nl = writeBuffer_.find('\n')) != std::string::npos) {
        const std::string line = writeBuffer_.substr(0, nl);
        writeBuffer_.erase(0, nl + 1);
        reporter_.plain(p, s.line, line);
    }
}

void VerilogDisplay::endOfStep()
{
    // The list is moved out before printing, so that a strobe queued during evaluation does not
    // alter the list being walked and waits for the next call.
    const auto pending = std::move(strobes_);
    strobes_.clear();
    for (const auto& st : pending) {
        reporter_.plain(*st.second, st.first->line, text(*st.first, *st.second));
        // An abort while printing drops the remaining strobes and the monitor check.
        if (kernel_.aborted())
            return;
    }
    if (!monitorStmt_ || !monitorOn_)
        return;
    // It prints when an argument other than the time changed.
    std::string key;
    for (const ExprPtr& a : monitorStmt_->args) {
        if (a->kind == ExprKind::Literal && a->literal.kind == Value::Kind::String)
            continue;
        // The time differs from step to step and would make the monitor print each time. Only a
        // time call that is itself an argument is skipped, not one inside a larger expression.
        if (a->kind == ExprKind::SystemCall && (a->name == "$time" || a->name == "$stime" || a->name == "$realtime"))
            continue;
        const Value v = evaluator_.eval(*a, *monitorProc_);
        key += formatValue(v);
        key += v.kind == Value::Kind::Vector ? "|" + v.s : "";
        // The separator keeps neighbouring values apart, so that 1 and 23 do not give the same key
        // as 12 and 3.
        key += '\n';
    }
    // After a new $monitor or $monitoron the flag is false, so the first check prints whatever the
    // old key was.
    if (monitorShown_ && key == monitorKey_)
        return;
    monitorShown_ = true;
    monitorKey_ = key;
    reporter_.plain(*monitorProc_, monitorStmt_->line, text(*monitorStmt_, *monitorProc_));
}

void VerilogDisplay::flushWrite()
{
    if (writeBuffer_.empty() || !writeStmt_ || !writeProc_)
        return;
    const std::string line = std::move(writeBuffer_);
    // A moved-from string has no specified content, so it is cleared to make sure that the next
    // $write starts with an empty line.
    writeBuffer_.clear();
    reporter_.plain(*writeProc_, writeStmt_->line, line);
}

} // namespace hdlmodel
