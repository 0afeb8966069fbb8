/*
 * Formats the arguments of the Verilog print tasks and decides when their output appears. defer
 * takes the tasks that cannot simply print at once: $write collects text in a buffer, $strobe
 * queues its statement, and $monitor stores one statement to watch. endOfStep prints the queued
 * strobes and then the monitor if its values changed, and flushWrite prints a line left
 * unfinished. They all go through text, which evaluates the arguments when it is called, so
 * deferred statements show the values at the end of the step. Statements and processes are kept by
 * pointer and must live until then.
 */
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

} // namespace

// $display and $write: %d %b %o %h %s %c %t %m with a width (%0d: the
// least one); %d pads to the widest value of the operand, %b %o %h give
// every digit. Arguments outside a format print as %d does.
std::string VerilogDisplay::text(const Stmt& s, ProcessInst& p)
{
    std::string out;
    std::size_t next = 0;
    // All formats in one call share next, so each conversion takes the following argument. When
    // none are left it gets an empty Value.
    auto value = [&]() -> Value { return next < s.args.size() ? evaluator_.eval(*s.args[next++], p) : Value(); };
    auto decimal = [](const Value& v, bool fixed, std::size_t width) {
        std::string bits = v.kind == Value::Kind::Int ? std::string() : bitsOf(v);
        std::string text;
        std::size_t natural = 0;
        if (v.kind == Value::Kind::Int) {
            text = std::to_string(v.i);
            natural = 11; // a 32-bit signed integer
        } else if (v.kind == Value::Kind::Time) {
            text = std::to_string(v.i);
            natural = 20;
        } else if (!bits.empty()) {
            const std::size_t w = bits.size();
            // An 8-bit operand gets the width of 255, which is 3. From 64 bits on, the width is
            // fixed at 20 because shifting a 64-bit number by 64 is undefined.
            natural = w >= 64 ? 20 : std::to_string((1ull << w) - 1).size();
            bool xs = false, zs = false, all = true;
            for (char c : bits) {
                const char b = normaliseBit(c);
                xs = xs || b == 'X';
                zs = zs || b == 'Z';
                all = all && (b == 'X' || b == 'Z');
            }
            const bool isSigned = v.type && v.type->isSigned && v.kind == Value::Kind::Vector;
            // For 8 bits the longest text is -128, so the width is 4.
            if (isSigned) // the digits of -2**(w-1), its sign included
                natural = w >= 64 ? 20 : std::to_string(-(static_cast<long long>(1ull << (w - 1)))).size();
            // A decimal number cannot show single unknown bits, so one letter stands for the whole
            // value: lower case when no bit is known, upper case when some are.
            if (xs || zs)
                text = xs ? (all ? "x" : "X") : (all ? "z" : "Z");
            else if (isSigned)
                text = std::to_string(static_cast<long long>(toInteger(v)));
            else
                text = std::to_string(static_cast<unsigned long long>(toInteger(v)));
        } else {
            text = formatValue(v);
        }
        // A given width comes first, then the least width, then the natural one. An 8-bit 5 prints
        // as two blanks and 5 with %d, and as plain 5 with %0d.
        const std::size_t pad = width != std::string::npos ? width : fixed ? 0 : natural;
        return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
    };
    auto format = [&](const std::string& fmt) {
        for (std::size_t k = 0; k < fmt.size(); ++k) {
            if (fmt[k] != '%' || k + 1 >= fmt.size()) {
                out += fmt[k];
                continue;
            }
            ++k;
            // npos means that no width was given, which has to stay distinct from the 0 of %0d.
            std::size_t width = std::string::npos;
            int decimals = -1; // %8.3f
            if (std::isdigit(static_cast<unsigned char>(fmt[k]))) {
                width = 0;
                while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
                    width = width * 10 + static_cast<std::size_t>(fmt[k++] - '0');
            }
            if (k < fmt.size() && fmt[k] == '.') {
                decimals = 0;
                ++k;
                while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
                    decimals = decimals * 10 + (fmt[k++] - '0');
            }
            // A format that ends in the middle of a conversion, such as "%5", drops the unfinished
            // part.
            if (k >= fmt.size())
                break;
            const bool least = width == 0;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[k])));
            auto padded = [&](const std::string& t) {
                return width != std::string::npos && t.size() < width ? std::string(width - t.size(), ' ') + t : t;
            };
            // %% and %m are handled before value() is called because they take no argument.
            if (c == '%') {
                out += '%';
                continue;
            }
            if (c == 'm') { // the hierarchical name as Verilog writes it: tb.dut
                std::string path = p.instance ? p.instance->path : "";
                if (!path.empty() && path[0] == '/')
                    path.erase(0, 1);
                std::replace(path.begin(), path.end(), '/', '.');
                out += path;
                continue;
            }
            const Value v = value();
            if (c == 'd') {
                // The least form is passed as fixed with no width, so that decimal pads to
                // nothing.
                out += decimal(v, least, least ? std::string::npos : width);
            } else if (c == 't') {
                out += timeText(v, p, width);
            } else if (c == 'b' || c == 'o' || c == 'h' || c == 'x') {
                // An integer is shown as 32 bits: 5 prints as 00000005 with %h and as 5 with %0h,
                // and -1 as ffffffff.
                const std::string bits = v.kind == Value::Kind::Int ? integerToBits(v.i, 32) : bitsOf(v);
                std::string digits = c == 'b' ? radixDigits(bits, 1) : c == 'o' ? radixDigits(bits, 3) : radixDigits(bits, 4);
                if (least)
                    digits = leftTrimmedZeros(digits);
                out += padded(digits);
            } else if (c == 's') {
                std::string text;
                if (v.kind == Value::Kind::String) {
                    text = v.s;
                } else {
                    text = charactersOf(bitsOf(v));
                }
                out += padded(text);
            } else if (c == 'c') {
                out += static_cast<char>(toInteger(v) & 0xff);
            } else if (c == 'f' || c == 'e' || c == 'g') { // reals as C prints them
                const int w = width == std::string::npos ? 0 : static_cast<int>(width);
                const int d = decimals < 0 ? 6 : decimals;
                const double x = toReal(v);
                // snprintf cuts off what does not fit. The largest double needs 309 digits before
                // the point, so with the default six decimals it fits.
                char buf[512];
                if (c == 'f')
                    std::snprintf(buf, sizeof buf, "%*.*f", w, d, x);
                else if (c == 'e')
                    std::snprintf(buf, sizeof buf, "%*.*e", w, d, x);
                else
                    std::snprintf(buf, sizeof buf, "%*.*g", w, d, x);
                out += buf;
            } else {
                // An unknown letter still consumes an argument, which keeps later conversions in
                // step.
                out += padded(formatValue(v));
            }
        }
    };
    // A string literal is a format wherever it stands. In $display("a=%0d", a, " b=", b) the first
    // literal takes a, the second is a format of its own, and b prints as with %d.
    while (next < s.args.size()) {
        const Expr& a = *s.args[next];
        if (a.kind == ExprKind::Literal && a.literal.kind == Value::Kind::String) {
            // Moves past the literal first, so that its first conversion takes the argument after
            // it.
            ++next;
            format(a.literal.s);
            continue;
        }
        const Value v = value();
        // A string that comes from an expression is printed as it is, without looking for % in it.
        out += v.kind == Value::Kind::String ? v.s : decimal(v, false, std::string::npos);
    }
    return out;
}

std::string VerilogDisplay::timeText(const Value& v, ProcessInst& p, std::size_t width)
{
    // The argument counts time units of the process's design unit, while the text without
    // $timeformat counts steps of the kernel's resolution. Both fall back to 1 ns.
    const Time unit = p.instance && p.instance->entity ? p.instance->entity->timeUnit : kNs;
    const Time res = kernel_.resolution() > 0 ? kernel_.resolution() : kNs;
    std::string text;
    if (format_.set) {
        // $timeformat: in its units, with its decimals and suffix, in its width
        bool ok = true;
        const double fs = v.kind == Value::Kind::Real ? v.r * static_cast<double>(unit)
                                                      : static_cast<double>(toInteger(v, &ok)) * static_cast<double>(unit);
        if (!ok) {
            text = "x";
        } else {
            // units is a power of ten in seconds and -15 stands for femtoseconds. For -9 the loop
            // runs six times and gives 1000000, so 25 ns held as 25000000 fs prints as 25.
            double scale = 1;
            for (int k = -15; k < format_.units; ++k)
                scale *= 10;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", format_.precision, fs / scale);
            text = buf;
        }
        text += format_.suffix;
        const std::size_t pad = width == std::string::npos ? format_.width : width;
        return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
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
    const std::size_t pad = width == std::string::npos ? 20 : width;
    return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
}

// Returns true when the statement has been dealt with here. On false nothing has been evaluated or
// stored, and printing is left to the caller.
bool VerilogDisplay::defer(const Stmt& s, ProcessInst& p)
{
    // A $display joins in only while an unfinished $write line is waiting, because its text
    // belongs at the end of that line.
    if (s.callee == "$write" || (s.callee == "$display" && !writeBuffer_.empty())) {
        // $write adds to the line; a newline in it, or the next $display, ends the line
        writeBuffer_ += text(s, p);
        // Remembered so that flushWrite can report the rest of the line under the statement and
        // process that last added to it.
        writeStmt_ = &s;
        writeProc_ = &p;
        if (s.callee == "$display")
            writeBuffer_ += '\n';
        std::size_t nl = 0;
        // Prints each finished line and keeps the tail: $write("a\nb") prints a and holds b, and a
        // following $display("c") prints bc.
        while ((nl = writeBuffer_.find('\n')) != std::string::npos) {
            const std::string line = writeBuffer_.substr(0, nl);
            writeBuffer_.erase(0, nl + 1);
            reporter_.plain(p, s.line, line);
        }
        return true;
    }
    if (s.callee == "$strobe") {
        // Only the pointers are queued. The arguments are evaluated in endOfStep, after later
        // assignments of the step have taken effect.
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
        // Switching off keeps the stored statement. Switching on clears the shown flag, so it
        // prints at the end of the step even if no value has changed.
        monitorOn_ = s.callee == "$monitoron";
        if (monitorOn_)
            monitorShown_ = false;
        return true;
    }
    return false;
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
