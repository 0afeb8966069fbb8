/*
 * Carries out the text file functions and procedures that a design calls, on host files and on
 * lines held as string values. function and procedure pick the work by name and return false for a
 * name they do not handle. An open file lives in files_ under an integer id, and that id is the
 * value of the design's file variable. Reading takes a line from a file and then cuts values off
 * its front; writing appends values to a line and then sends it out and empties it. A file must be
 * opened before its id finds anything.
 */
#include "substitutes/hdlmodel/TextFiles.h"

#include "substitutes/hdlmodel/Assigner.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Reporter.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace hdlmodel {

namespace {

// The name an argument gives when it is a plain (or selected) name:
// output, std.textio.output, right, read_mode...
std::string plainName(const Expr& e)
{
    if (e.kind == ExprKind::Name)
        return e.name;
    // For a selected name, op holds the last part, so the prefix is dropped.
    if (e.kind == ExprKind::Field)
        return e.op;
    return std::string();
}

// Digits of a vector in base 16 (4 bits) or 8 (3 bits), the leftmost
// digit extended with '0' (with the sign for signed vectors). A digit of
// all 'Z' is "Z", one with any other metavalue "X".
std::string groupedDigits(const Value& v, int bitsPerDigit)
{
    std::string bits = v.s;
    // The outer remainder turns a full pad into none: 10 bits in base 16 get 2 extra bits, 8 bits
    // get 0. An empty vector stays empty.
    const std::size_t pad = (bitsPerDigit - bits.size() % bitsPerDigit) % bitsPerDigit;
    // A signed "101" becomes "1101" and prints as D; unsigned it becomes "0101" and prints as 5.
    const char fill = v.type && v.type->isSigned && !bits.empty() ? bits[0] : '0';
    bits = std::string(pad, fill) + bits;
    std::string out;
    for (std::size_t k = 0; k < bits.size(); k += bitsPerDigit) {
        const std::string group = bits.substr(k, bitsPerDigit);
        int n = 0;
        bool metavalue = false;
        bool allZ = true;
        for (char c : group) {
            const char b = normaliseBit(c);
            // Tested on the raw character, padding included: an unsigned "ZZZZZ" in base 16 is
            // grouped as "000Z" and "ZZZZ" and gives "XZ".
            allZ = allZ && (c == 'Z' || c == 'z');
            if (b != '0' && b != '1')
                metavalue = true;
            n = n * 2 + (b == '1' ? 1 : 0);
        }
        // An all-Z group is a metavalue as well, so Z has to be tested before X.
        out += allZ ? 'Z' : metavalue ? 'X' : "0123456789ABCDEF"[n];
    }
    return out;
}

// A time in the given unit: "10 ns", "1.5 ns", "2500 ps".
std::string timeInUnit(Time t, Time unit, const std::string& unitName)
{
    // Also keeps the divisions below from dividing by zero; unitWord gives "ns" for such a unit,
    // so number and word agree.
    if (unit <= 0)
        unit = kNs;
    std::string text;
    if (t % unit == 0) {
        text = std::to_string(t / unit);
    } else {
        // The sign is split off and written by hand, because the whole part alone would lose it:
        // -500 in a unit of 1000 has the whole part 0 and must print as -0.5.
        const bool negative = t < 0;
        const Time a = negative ? -t : t;
        std::string frac = std::to_string(a % unit);
        // A power of ten has one digit more than its remainders can have. With a unit of 1000 that
        // makes 3 places, so 1050 leaves "50", padded to "050", and prints as 1.05.
        const std::size_t digits = std::to_string(unit).size() - 1;
        frac = std::string(digits - frac.size(), '0') + frac;
        // The remainder is not zero here, so at least one digit survives the trimming.
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        text = (negative ? "-" : "") + std::to_string(a / unit) + "." + frac;
    }
    return text + " " + unitName;
}

std::string unitWord(Time unit)
{
    static const struct { Time t; const char* w; } units[] = {
        {kFs, "fs"}, {kPs, "ps"}, {kNs, "ns"}, {kUs, "us"}, {kMs, "ms"}, {kSec, "sec"}};
    for (const auto& u : units)
        if (u.t == unit)
            return u.w;
    return "ns";
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t skipSpace(const std::string& s, std::size_t i)
{
    // Stops at the end of the text when only blanks are left, so callers must still check the
    // index before they use it.
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return i;
}

// Reads from the front of `text` a value shaped like `like`; `used`: the
// characters taken. False when the text does not hold one.
bool readValue(const std::string& text, const Value& like, int radixBits, Value& out, std::size_t& used)
{
    std::size_t i = 0;
    // The kind of the variable's present value selects the syntax. A path that returns false does
    // so before out and used are written, so the caller must use them only after true.
    switch (like.kind) {
    case Value::Kind::Logic: {
        // character reads the next one as it is; bit and std_logic skip blanks
        const bool character = like.type && like.type->name == "character";
        if (!character)
            i = skipSpace(text, i);
        if (i >= text.size())
            return false;
        const char c = text[i];
        if (!character) {
            // Letters are accepted in either case and stored in upper case; a character, below,
            // keeps its case.
            const std::string allowed = like.type && like.type->kind == TypeKind::Bit ? "01" : "UX01ZWLH-";
            if (allowed.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) == std::string::npos)
                return false;
            out = Value::logic(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        } else {
            out = Value::logic(c);
        }
        out.type = like.type;
        used = i + 1;
        return true;
    }
    case Value::Kind::Vector: {
        i = skipSpace(text, i);
        // The variable's present width says how many digits to take, so digits beyond it stay in
        // the line for the next read.
        const std::size_t width = like.s.size();
        const bool bitOnly = like.type && like.type->kind == TypeKind::BitVector;
        std::string bits;
        if (radixBits == 1) {
            const std::string allowed = bitOnly ? "01" : "UX01ZWLH-";
            while (bits.size() < width && i < text.size()) {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                // An underscore separates digits but cannot come first: "10_01" fills four bits
                // with 1001.
                if (c == '_' && !bits.empty()) { ++i; continue; }
                if (allowed.find(c) == std::string::npos)
                    return false;
                bits += c;
                ++i;
            }
            if (bits.size() < width)
                return false;
        } else {
            // Rounded up to whole digits: 10 bits in base 16 need 3 digits, which give 12 bits.
            // "3FF" fits because its 2 extra bits are 00, while "4FF" is refused because they are
            // 01.
            const std::size_t digits = (width + radixBits - 1) / radixBits;
            std::string all;
            std::size_t taken = 0;
            while (taken < digits && i < text.size()) {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                if (c == '_' && taken > 0) { ++i; continue; }
                int n = -1;
                if (c >= '0' && c <= '9') n = c - '0';
                else if (c >= 'A' && c <= 'F') n = c - 'A' + 10;
                // The limit depends on the base: 8 is a digit in base 16 but not in base 8. X and
                // Z are not digits in either, so they are caught here and stand for a whole group
                // of bits.
                if (n < 0 || n >= (1 << radixBits)) {
                    if (c == 'X' || c == 'Z') {
                        all += std::string(static_cast<std::size_t>(radixBits), c);
                        ++taken;
                        ++i;
                        continue;
                    }
                    return false;
                }
                all += integerToBits(n, radixBits);
                ++taken;
                ++i;
            }
            if (taken < digits)
                return false;
            // the extra leading bits must be zeros
            const std::size_t extra = all.size() - width;
            for (std::size_t k = 0; k < extra; ++k)
                if (all[k] != '0')
                    return false;
            bits = all.substr(extra);
        }
        out = Value::vector(bits, like.type);
        used = i;
        return true;
    }
    case Value::Kind::Int:
    case Value::Kind::Time:
    case Value::Kind::Real: {
        i = skipSpace(text, i);
        // The sign stays out of the number text; its position is kept so that it can be applied
        // once the digits are converted.
        const std::size_t start = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        std::string number;
        bool point = false;
        // The scan ends at the first character that the kind does not allow, and the rest stays in
        // the line. For an integer "3.7" gives 3 and leaves ".7"; a real takes the point and an
        // exponent too.
        while (i < text.size()) {
            const char c = text[i];
            if (std::isdigit(static_cast<unsigned char>(c)))
                number += c;
            else if (c == '_' && !number.empty()) {
            } else if (c == '.' && !point && like.kind != Value::Kind::Int) {
                point = true;
                number += c;
            } else if ((c == 'e' || c == 'E') && like.kind == Value::Kind::Real && !number.empty()) {
                // A sign directly after the exponent letter belongs to the number, so it is taken
                // together with the letter; elsewhere a sign ends the scan.
                number += c;
                if (i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+'))
                    number += text[++i];
            } else
                break;
            ++i;
        }
        if (number.empty() || number == ".")
            return false;
        // At least one character was accepted after start, so this index is inside the text.
        const bool negative = text[start] == '-';
        if (like.kind == Value::Kind::Int) {
            out = Value::integer((negative ? -1 : 1) * std::stoll(number));
            out.type = like.type;
        } else if (like.kind == Value::Kind::Real) {
            out = Value::real((negative ? -1 : 1) * std::strtod(number.c_str(), nullptr));
        } else {
            // A time needs its unit, with or without blanks in between: "10 ns" and "10ns" read
            // alike. A factor of 0 marks a word that is no unit and makes the read fail.
            std::size_t j = skipSpace(text, i);
            std::string unit;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
                unit += static_cast<char>(std::tolower(static_cast<unsigned char>(text[j++])));
            const Time factor = timeUnitFactor(unit);
            if (factor == 0)
                return false;
            const double t = std::strtod(number.c_str(), nullptr) * static_cast<double>(factor);
            // Rounded rather than cut off, because a decimal fraction times the factor may land
            // just below the whole number that is meant.
            out = Value::time(static_cast<Time>(std::llround(negative ? -t : t)));
            // The unit was scanned with j, so i has to catch up or the unit would stay in the
            // line.
            i = j;
        }
        used = i;
        return true;
    }
    case Value::Kind::Bool: {
        i = skipSpace(text, i);
        std::string word;
        // The whole run of letters is compared, so "truex" is refused instead of being read as
        // true with a rest.
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
        if (word != "true" && word != "false")
            return false;
        out = Value::boolean(word == "true");
        used = i;
        return true;
    }
    case Value::Kind::String: {
        // a string variable takes as many characters as it holds
        const std::size_t n = like.s.size();
        if (text.size() < n)
            return false;
        out = Value::string(text.substr(0, n));
        used = n;
        return true;
    }
    case Value::Kind::Enum: {
        i = skipSpace(text, i);
        std::string word;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
        if (!like.type)
            return false;
        // The position of the literal becomes the value. The word was put in lower case, so a
        // literal matches only when the type stores it in lower case.
        for (std::size_t k = 0; k < like.type->literals.size(); ++k)
            if (like.type->literals[k] == word) {
                out = Value::enumeration(static_cast<std::int64_t>(k), like.type);
                used = i;
                return true;
            }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

// True means that out holds the result, even when an error was reported. False leaves out
// untouched: the name or number of arguments did not match, or a digit conversion was given
// something other than a vector or a single logic value.
bool TextFiles::function(const Expr& e, ProcessInst& p, Value& out)
{
    const std::string& n = e.name;
    if ((n == "to_hstring" || n == "to_ostring") && e.args.size() == 1) {
        const Value v = evaluator_.eval(*e.args[0], p);
        if (v.kind != Value::Kind::Vector && v.kind != Value::Kind::Logic)
            return false;
        out = Value::string(groupedDigits(v, n == "to_hstring" ? 4 : 3));
        return true;
    }
    if (n == "endfile" && e.args.size() == 1) {
        const std::string name = plainName(*e.args[0]);
        // The standard input counts as being at its end, unless the design declares an object of
        // that name itself.
        if (name == "input" && evaluator_.lookup(name, p).kind == Ref::Kind::None) {
            out = Value::boolean(true);
            return true;
        }
        auto it = files_.find(toInteger(evaluator_.eval(*e.args[0], p)));
        // a file that is not open has nothing more to read: a loop until its end ends
        if (it == files_.end() || it->second.writing || !it->second.stream) {
            // A file open for writing also answers true, but only an unknown id is reported.
            if (it == files_.end())
                reporter_.runtimeError(p, e.line, "endfile of a file that is not open.");
            out = Value::boolean(true);
            return true;
        }
        std::fstream& f = *it->second.stream;
        // peek looks at the next character without taking it, so the answer is already true once
        // the last line has been read, and at once for an empty file.
        out = Value::boolean(f.peek() == std::char_traits<char>::eof());
        return true;
    }
    if (n == "file_open" && e.args.size() == 2) {
        // the opening of a declared file: file f : text open read_mode is "name";
        const std::string path = evaluator_.eval(*e.args[0], p).s;
        const std::string mode = plainName(*e.args[1]);
        TextFile f;
        f.path = path;
        // Any mode other than these two opens for reading.
        f.writing = mode == "write_mode" || mode == "append_mode";
        // write_mode empties an existing file; append_mode keeps its content and adds at the end.
        std::ios::openmode m = f.writing ? (std::ios::out | (mode == "append_mode" ? std::ios::app : std::ios::trunc))
                                         : std::ios::in;
        // Binary keeps the line ends as they are in the file; readLine removes a carriage return
        // itself.
        f.stream.reset(new std::fstream(path, m | std::ios::binary));
        if (!*f.stream) {
            reporter_.runtimeError(p, e.line, "Cannot open file \"" + path + "\".");
            // The call still counts as handled: the handle becomes 0 and files_ gains no entry.
            out = Value::integer(0);
            return true;
        }
        // An id is used up only after the file has opened, and the count goes up with each one, so
        // two open files do not share an id.
        const std::int64_t id = nextFile_++;
        files_[id] = std::move(f);
        out = Value::integer(id);
        return true;
    }
    if ((n == "string" || n == "character" || n == "line") && e.args.size() == 1) {
        // string'("x"), character'('c'): the value as it is
        Value v = evaluator_.eval(*e.args[0], p);
        // A value that arrives as a vector keeps its characters but becomes a string, so later
        // steps treat it as text.
        if (n != "character" && v.kind == Value::Kind::Vector)
            v = Value::string(v.s);
        out = v;
        return true;
    }
    return false;
}

// Once the name is known the answer is true, even if the call fails and is reported, so the caller
// does not take it for an unknown procedure.
bool TextFiles::procedure(const Stmt& s, ProcessInst& p)
{
    const std::string& n = s.callee;
    static const char* const names[] = {"write", "writeline", "swrite", "hwrite", "owrite", "bwrite", "read",
                                        "readline", "hread", "oread", "bread", "deallocate", "file_open",
                                        "file_close", "flush", nullptr};
    bool known = false;
    for (const char* const* k = names; *k; ++k)
        known = known || n == *k;
    if (!known)
        return false;
    const std::vector<ExprPtr>& a = s.args;
    // Nothing is left to do, since writeLine flushes after each line.
    if (n == "flush")
        return true;
    if (n == "deallocate") {
        // A line is held as a string value, so releasing it means emptying it.
        if (!a.empty())
            assigner_.assignVariable(*a[0], Value::string(""), p);
        return true;
    }
    if (n == "file_close") {
        bool out = false;
        // Erasing the entry destroys its stream, which closes the file. Standard files and ids
        // without an entry are passed over silently.
        if (!a.empty() && handle(*a[0], p, &out))
            files_.erase(toInteger(evaluator_.eval(*a[0], p)));
        return true;
    }
    if (n == "file_open") {
        openFile(s, p);
        return true;
    }
    // The calls handled above may have fewer arguments; the helpers below index the first two
    // without a check and rely on this one.
    if (a.size() < 2) {
        reporter_.runtimeError(p, s.line, "\"" + n + "\" needs two arguments.");
        return true;
    }
    if (n == "writeline")
        writeLine(s, p);
    else if (n == "readline")
        readLine(s, p);
    else if (n == "read" || n == "hread" || n == "oread" || n == "bread")
        readFromLine(s, p);
    else
        writeToLine(s, p);
    return true;
}

// The open file a handle names; null for another, and for the standard
// output and input (isOutput tells which).
TextFiles::TextFile* TextFiles::handle(const Expr& e, ProcessInst& p, bool* isOutput)
{
    const std::string name = plainName(e);
    *isOutput = false;
    // A design's own object called input or output is found by the lookup and is then treated as
    // an ordinary file variable.
    if ((name == "output" || name == "input") && evaluator_.lookup(name, p).kind == Ref::Kind::None) {
        *isOutput = name == "output";
        return nullptr;
    }
    auto it = files_.find(toInteger(evaluator_.eval(e, p)));
    return it == files_.end() ? nullptr : &it->second;
}

// file_open(f, "name", mode)
void TextFiles::openFile(const Stmt& s, ProcessInst& p)
{
    const std::vector<ExprPtr>& a = s.args;
    if (a.size() < 2) {
        reporter_.runtimeError(p, s.line, "file_open needs a file and a name.");
        return;
    }
    // The statement is rewritten as the two-argument call that function handles, so files opened
    // here and in a declaration share one path. The line number goes along for the error message.
    Expr call;
    call.kind = ExprKind::Call;
    call.line = s.line;
    call.name = "file_open";
    call.args.push_back(a[1]);
    if (a.size() > 2) {
        call.args.push_back(a[2]);
    } else {
        // Without a third argument the file is opened for reading.
        auto m = std::make_shared<Expr>();
        m->kind = ExprKind::Name;
        m->name = "read_mode";
        call.args.push_back(m);
    }
    Value opened;
    function(call, p, opened);
    // Assigned after a failure too, so the variable then holds 0 and no longer its earlier id.
    assigner_.assignVariable(*a[0], opened, p);
}

void TextFiles::writeLine(const Stmt& s, ProcessInst& p)
{
    const std::vector<ExprPtr>& a = s.args;
    bool toOutput = false;
    TextFile* f = handle(*a[0], p, &toOutput);
    // Read before the variable is emptied at the end, which happens even when the write was
    // refused.
    const std::string text = evaluator_.eval(*a[1], p).s;
    if (toOutput) {
        reporter_.plain(p, s.line, text);
    } else if (f && f->writing && f->stream) {
        *f->stream << text << '\n';
        f->stream->flush();
    } else {
        reporter_.runtimeError(p, s.line, "writeline to a file that is not open for writing.");
    }
    assigner_.assignVariable(*a[1], Value::string(""), p);
}

void TextFiles::readLine(const Stmt& s, ProcessInst& p)
{
    const std::vector<ExprPtr>& a = s.args;
    bool toOutput = false;
    TextFile* f = handle(*a[0], p, &toOutput);
    std::string text;
    if (!f || f->writing || !f->stream) {
        // After either error the text is empty, and the line variable is still assigned, so it
        // does not keep the previous line.
        reporter_.runtimeError(p, s.line, "readline from a file that is not open for reading.");
    } else if (!std::getline(*f->stream, text)) {
        reporter_.runtimeError(p, s.line, "readline past the end of file \"" + f->path + "\".");
    }
    // A file with CR LF line ends leaves the CR behind, because the stream is binary: "abc\r\n"
    // gives "abc".
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    assigner_.assignVariable(*a[1], Value::string(text), p);
}

// read, hread, oread, bread (l, value [, good])
void TextFiles::readFromLine(const Stmt& s, ProcessInst& p)
{
    const std::vector<ExprPtr>& a = s.args;
    const std::string& n = s.callee;
    const std::string line = evaluator_.eval(*a[0], p).s;
    // The target's present value is the pattern for readValue: its kind gives the syntax and its
    // length the number of characters.
    Value like = evaluator_.eval(*a[1], p);
    if (a[1]->kind == ExprKind::Name) {
        // the declared type tells a character from a std_logic
        Ref r = evaluator_.lookup(a[1]->name, p);
        const Type* t = r.kind == Ref::Kind::Local ? r.local->type : r.kind == Ref::Kind::Object ? r.object->type : nullptr;
        if (t)
            like.type = t;
    }
    Value v;
    std::size_t used = 0;
    // Bits per digit; read and bread both take one character per bit.
    const int radix = n == "hread" ? 4 : n == "oread" ? 3 : 1;
    const bool ok = readValue(line, like, radix, v, used);
    if (ok) {
        assigner_.assignVariable(*a[1], v, p);
        // Only the part that was used is cut off: reading an integer from "12 34" gives 12 and
        // leaves " 34" for the next read.
        assigner_.assignVariable(*a[0], Value::string(line.substr(used)), p);
    }
    // With a third argument a failure is reported only through it. In both cases a failed read
    // leaves the target and the line as they were.
    if (a.size() > 2)
        assigner_.assignVariable(*a[2], Value::boolean(ok), p);
    else if (!ok)
        reporter_.runtimeError(p, s.line, "\"" + n + "\" found no value of the type in the line \"" + line + "\".");
}

// write(l, value [, justified [, field [, unit | digits]]]), and hwrite, owrite ...
void TextFiles::writeToLine(const Stmt& s, ProcessInst& p)
{
    const std::vector<ExprPtr>& a = s.args;
    const std::string& n = s.callee;
    const std::string line = evaluator_.eval(*a[0], p).s;
    const Value v = evaluator_.eval(*a[1], p);
    // Index of the next optional argument. It moves on only when one is recognised, so an argument
    // that is no side is taken as the field width.
    std::size_t rest = 2;
    bool right = true;
    std::int64_t field = 0;
    if (rest < a.size()) {
        const std::string side = plainName(*a[rest]);
        if ((side == "right" || side == "left") && evaluator_.lookup(side, p).kind == Ref::Kind::None) {
            right = side == "right";
            ++rest;
        }
    }
    // After this, rest points at the unit or the digit count, if there is one.
    if (rest < a.size())
        field = toInteger(evaluator_.eval(*a[rest++], p));
    std::string text;
    if (n == "hwrite" || n == "owrite") {
        text = groupedDigits(v, n == "hwrite" ? 4 : 3);
    } else {
        switch (v.kind) {
        case Value::Kind::Bool: text = v.i ? "TRUE" : "FALSE"; break;
        case Value::Kind::Time: {
            Time unit = kNs;
            if (rest < a.size()) {
                // write(l, now, right, 12, ps): the unit given by name or as a time
                unit = timeUnitFactor(plainName(*a[rest]));
                // Not the name of a unit, so the argument is evaluated as a time and its amount is
                // used as the unit.
                if (unit == 0)
                    unit = evaluator_.eval(*a[rest], p).i;
            }
            text = timeInUnit(v.i, unit, unitWord(unit));
            break;
        }
        case Value::Kind::Real: {
            const std::int64_t digits = rest < a.size() ? toInteger(evaluator_.eval(*a[rest], p)) : 0;
            // With 2 digits 1.5 is written as 1.50; with 0 or none given it takes the exponent
            // form, 1.500000e+00.
            if (digits > 0) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(std::min<std::int64_t>(digits, 30)), v.r);
                text = buf;
            } else {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%e", v.r);
                text = buf;
            }
            break;
        }
        default: text = formatValue(v); break;
        }
    }
    // The field is a minimum width: "42" in a field of 5 gets 3 blanks, in front when right
    // justified and behind when left. Longer text is never cut.
    if (field > 0 && static_cast<std::size_t>(field) > text.size()) {
        const std::string pad(static_cast<std::size_t>(field) - text.size(), ' ');
        text = right ? pad + text : text + pad;
    }
    // The text goes on the end of the line, so successive writes build it from left to right until
    // writeline sends it.
    assigner_.assignVariable(*a[0], Value::string(line + text), p);
}

} // namespace hdlmodel
