/*
 * Carries out the Verilog system tasks and functions that need state or files: random numbers,
 * loading memories, file output, severity reports and the time format. run() dispatches a
 * statement by its callee and returns false for names it does not handle, while random() and
 * open() take call expressions and return a number. The table files_ links the file tasks: open()
 * adds a stream under a descriptor, filesOf() turns a descriptor back into streams, and $fclose
 * removes them.
 */
#include "substitutes/hdlmodel/VerilogTasks.h"

#include "substitutes/hdlmodel/Assigner.h"
#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/StepControl.h"
#include "substitutes/hdlmodel/VerilogDisplay.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace hdlmodel {

namespace {

// The bits of one word of a memory file: hex or binary digits, x and z,
// underscores between them; false for another character.
bool wordBits(const std::string& word, bool hex, std::string& bits)
{
    // A hex digit gives four bits, high bit first, and x or z fills all four: 1x_z becomes
    // 0001XXXXZZZZ. In binary each digit gives one bit, and "?" counts as z. A word of underscores
    // alone yields no bits and is refused. After a false result the output may hold the digits
    // read so far.
    bits.clear();
    for (char c : word) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == '_')
            continue;
        if (l == 'x' || l == 'z' || l == '?') {
            const char b = l == 'x' ? 'X' : 'Z';
            bits += hex ? std::string(4, b) : std::string(1, b);
            continue;
        }
        if (hex && std::isxdigit(static_cast<unsigned char>(l))) {
            const int v = std::isdigit(static_cast<unsigned char>(l)) ? l - '0' : l - 'a' + 10;
            for (int k = 3; k >= 0; --k)
                bits += (v >> k) & 1 ? '1' : '0';
            continue;
        }
        if (!hex && (l == '0' || l == '1')) {
            bits += l;
            continue;
        }
        return false;
    }
    return !bits.empty();
}

} // namespace

// Advances a 32-bit linear congruential generator, whose product wraps modulo 2^32 through the
// unsigned type. From state 0 the next states are 1 and then 69070, so equal starting states
// repeat the same sequence.
std::int64_t VerilogTasks::random(const Expr& call, ProcessInst& p)
{
    std::uint32_t state = randomState_;
    const Expr* seed = call.args.empty() ? nullptr : call.args[0].get();
    if (seed)
        state = static_cast<std::uint32_t>(toInteger(evaluator_.eval(*seed, p)));
    state = state * 69069u + 1u;
    // A seed variable carries its own sequence: the new state is written back to it and the shared
    // state stays untouched. A seed that is not a name or select has nowhere to be stored, so its
    // new state becomes the shared one.
    if (seed && (seed->kind == ExprKind::Name || seed->kind == ExprKind::Select))
        assigner_.assignVariable(*seed, Value::integer(static_cast<std::int32_t>(state)), p);
    else
        randomState_ = state;
    // The same 32 bits are returned unsigned for $urandom, from 0 to 4294967295, and signed
    // otherwise, so a set top bit makes the result negative.
    const std::int32_t r = static_cast<std::int32_t>(state);
    return call.name == "$urandom" ? static_cast<std::int64_t>(state) : r;
}

// Works on a copy of the memory and assigns it once at the end. A malformed word or address stops
// the reading, but words placed before it are kept. The parser has made sure that there are two to
// four arguments and that the second is a name.
void VerilogTasks::readMemory(const Stmt& s, ProcessInst& p)
{
    const bool hex = s.callee == "$readmemh";
    const Value nameValue = evaluator_.eval(*s.args[0], p);
    std::string fileName;
    if (nameValue.kind == Value::Kind::String) {
        fileName = nameValue.s;
    } else { // a reg holding the name
        fileName = charactersOf(nameValue.kind == Value::Kind::Vector ? nameValue.s : integerToBits(toInteger(nameValue), 32));
    }
    const Expr& memExpr = *s.args[1];
    const Ref r = evaluator_.lookup(memExpr.name, p);
    const Type* type = r.kind == Ref::Kind::Local ? r.local->type : r.kind == Ref::Kind::Object ? r.object->type : nullptr;
    // For an object with a net the current value is the net's. The old contents are needed because
    // addresses the file does not mention must keep their words.
    Value mem = r.kind == Ref::Kind::Local ? r.local->value
        : r.kind == Ref::Kind::Object ? (r.object->net ? r.object->net->value : r.object->value) : Value();
    if (!type || !type->isArray() || mem.kind != Value::Kind::Array || !type->element) {
        reporter_.runtimeError(p, s.line, s.callee + ": \"" + memExpr.name + "\" is not a memory.");
        return;
    }
    // The bounds are ordered so that [0:7] and [7:0] are treated alike; without addresses in the
    // call, loading starts at the lowest one.
    const std::int64_t lowest = std::min(type->left, type->right), highest = std::max(type->left, type->right);
    std::int64_t start = lowest, finish = highest;
    const bool hasStart = s.args.size() > 2, hasFinish = s.args.size() > 3;
    if (hasStart)
        start = toInteger(evaluator_.eval(*s.args[2], p));
    if (hasFinish)
        finish = toInteger(evaluator_.eval(*s.args[3], p));
    auto outside = [&](std::int64_t a) { return a < lowest || a > highest; };
    if (outside(start) || outside(finish)) {
        reporter_.report(p, Severity::Warning, s.callee + ": the address " + std::to_string(outside(start) ? start : finish)
                                                   + " is outside the memory \"" + memExpr.name + "\".", s.line);
        return;
    }
    // A finish below the start loads downwards, so 7 and 4 fill 7, 6, 5, 4. Without a finish the
    // end is the highest address and the step is 1.
    const int step = finish < start ? -1 : 1;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        reporter_.report(p, Severity::Warning, s.callee + ": cannot open the file \"" + fileName + "\".", s.line);
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int width = type->element->isVector() ? type->element->width() : 1;
    std::int64_t address = start;
    std::size_t loaded = 0;
    bool done = false, changed = false;
    int line = 1;
    std::size_t k = 0;
    auto warn = [&](const std::string& what) {
        reporter_.report(p, Severity::Warning, s.callee + ": " + what + " in line " + std::to_string(line) + " of \"" + fileName + "\".",
               s.line);
    };
    while (k < text.size() && !done) {
        const char c = text[k];
        // Must come before the test for blanks, which would also accept a line break and leave the
        // line number of later warnings behind.
        if (c == '\n') {
            ++line;
            ++k;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++k;
            continue;
        }
        if (c == '/' && k + 1 < text.size() && text[k + 1] == '/') {
            // Stops at the line break without consuming it, so that the next pass counts the line.
            while (k < text.size() && text[k] != '\n')
                ++k;
            continue;
        }
        if (c == '/' && k + 1 < text.size() && text[k + 1] == '*') {
            k += 2;
            while (k + 1 < text.size() && !(text[k] == '*' && text[k + 1] == '/')) {
                line += text[k] == '\n';
                ++k;
            }
            // Skips the closing sign; for a comment that is not closed the position is held at the
            // end of the text.
            k = std::min(text.size(), k + 2);
            continue;
        }
        // A word ends at a blank or where a comment begins, so 3f//x gives 3f. Neither can stand
        // at k here, so the word has at least one character and the loop moves on.
        std::size_t e = k;
        while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e]))
               && !(text[e] == '/' && e + 1 < text.size() && (text[e + 1] == '/' || text[e + 1] == '*')))
            ++e;
        const std::string word = text.substr(k, e - k);
        k = e;
        if (word[0] == '@') { // @<hex address>: the next word goes there
            std::string bits;
            // Addresses are hex for $readmemb as well: @1F gives the bits 00011111 and thus 31. An
            // x or z digit makes the address malformed.
            bool known = wordBits(word.substr(1), true, bits);
            std::int64_t a = 0;
            for (char b : bits) {
                known = known && (b == '0' || b == '1');
                a = a * 2 + (b == '1');
            }
            if (!known) {
                warn("a malformed address \"" + word + "\"");
                done = true;
                break;
            }
            // Besides lying in the memory, the address must lie between start and finish, with the
            // comparison turned round when loading downwards.
            if (outside(a) || (step > 0 ? a < start || a > finish : a > start || a < finish)) {
                warn("the address " + std::to_string(a) + " outside the addresses to load");
                done = true;
                break;
            }
            address = a;
            continue;
        }
        std::string bits;
        if (!wordBits(word, hex, bits)) {
            warn("a malformed word \"" + word + "\"");
            done = true;
            break;
        }
        // Reached when the last address is filled and another word follows; the words already
        // placed still count.
        if (step > 0 ? address > finish : address < finish) {
            warn("more words than the addresses to load");
            break;
        }
        // Fits the word to the element. A longer one loses its high bits, so 1f in 4 bits is 1111.
        // A shorter one is filled on the left with 0, or with X or Z if that is its first bit: ff
        // in 10 bits is 0011111111, and x5 in 12 bits is XXXXXXXX0101.
        if (static_cast<int>(bits.size()) > width)
            bits = bits.substr(bits.size() - static_cast<std::size_t>(width));
        else if (static_cast<int>(bits.size()) < width)
            bits = std::string(static_cast<std::size_t>(width) - bits.size(), bits[0] == 'X' || bits[0] == 'Z' ? bits[0] : '0') + bits;
        std::size_t pos = 0;
        // The address is converted to an index by the declared range, since elems is counted by
        // position and not by address.
        if (arrayPosition(type, mem, address, &pos) && pos < mem.elems.size()) {
            mem.elems[pos] = type->element->isVector() ? Value::vector(bits, type->element) : Value::logic(bits.back());
            changed = true;
        }
        ++loaded;
        address += step;
    }
    // Multiplying by the step makes the count positive both ways: from 7 to 4 it is (4 - 7) * -1 +
    // 1 = 4. The check applies only to an explicit finish, and done suppresses it after a
    // malformed input has already been reported.
    const std::size_t wanted = static_cast<std::size_t>((finish - start) * step + 1);
    if (!done && hasFinish && loaded < wanted)
        reporter_.report(p, Severity::Warning, s.callee + ": the file \"" + fileName + "\" holds " + std::to_string(loaded)
                                                   + " words for the " + std::to_string(wanted) + " addresses " + std::to_string(start) + " to "
               + std::to_string(finish) + ".", s.line);
    if (!changed)
        return;
    // The target is built by hand as a plain name, so the whole memory goes through the assigner
    // in one assignment. When no element was set, this is skipped.
    Expr target;
    target.kind = ExprKind::Name;
    target.name = memExpr.name;
    target.line = s.line;
    assigner_.assignVariable(target, mem, p);
}

// Returns the new descriptor, or 0 if the file cannot be opened or no descriptor is free. A call
// with the name alone opens for writing and gets a channel bit; a second argument is the mode and
// leads to a numbered descriptor.
std::int64_t VerilogTasks::open(const Expr& call, ProcessInst& p)
{
    auto text = [&](std::size_t k) {
        const Value v = k < call.args.size() ? evaluator_.eval(*call.args[k], p) : Value();
        return v.kind == Value::Kind::String ? v.s : charactersOf(bitsOf(v));
    };
    const std::string name = text(0);
    const bool channel = call.args.size() < 2;
    const std::string mode = channel ? "w" : text(1);
    auto file = std::make_unique<std::ofstream>();
    if (mode.find('r') != std::string::npos) {
        // a file to read (nothing reads it here): it must be there, and is left as it is
        if (!std::ifstream(name))
            return 0;
    } else {
        // The mode is searched for letters, so "ab" appends like "a"; a mode without r or a
        // empties the file. For reading, the stream is stored unopened and only holds the
        // descriptor.
        file->open(name, std::ios::out | (mode.find('a') != std::string::npos ? std::ios::app : std::ios::trunc));
        if (!file->is_open())
            return 0;
    }
    std::uint32_t descriptor = 0;
    // Channels take one bit each, from bit 1 up, so the first two are 2 and 4 and at most 30 can
    // be open. Bit 0 means the console and bit 31 marks the other kind, which starts at
    // 0x80000003. The lowest free one is taken, so closed descriptors are used again.
    if (channel) {
        for (std::uint32_t bit = 1; bit < 31 && !descriptor; ++bit)
            if (!files_.count(1u << bit))
                descriptor = 1u << bit;
    } else {
        for (std::uint32_t fd = 3; fd < 0x7fffffffu && !descriptor; ++fd)
            if (!files_.count(0x80000000u | fd))
                descriptor = 0x80000000u | fd;
    }
    if (!descriptor)
        return 0;
    files_[descriptor] = std::move(file);
    return static_cast<std::int64_t>(descriptor);
}

std::vector<std::ofstream*> VerilogTasks::filesOf(std::int64_t descriptor, bool* console)
{
    // Narrowing to 32 bits restores a descriptor that was kept in a signed integer: -2147483645 is
    // 0x80000003 again.
    const std::uint32_t d = static_cast<std::uint32_t>(descriptor);
    std::vector<std::ofstream*> out;
    *console = false;
    if (d & 0x80000000u) {
        *console = d == 0x80000001u;
        auto it = files_.find(d);
        if (it != files_.end())
            out.push_back(it->second.get());
        return out;
    }
    *console = d & 1u;
    // A channel value can name several files at once: 6 selects the files of bits 1 and 2, and 7
    // adds the console. Bits without an open file are passed over. The pointers stay owned by
    // files_ and are valid only until their entry is erased.
    for (std::uint32_t bit = 1; bit < 31; ++bit) {
        auto it = files_.find(1u << bit);
        if ((d & (1u << bit)) && it != files_.end())
            out.push_back(it->second.get());
    }
    return out;
}

// $fdisplay(d, ...) and $fwrite(d, ...) write what $display and $write
// would print; $fflush(d) and $fclose(d).
void VerilogTasks::writeFiles(const Stmt& s, ProcessInst& p)
{
    if (s.args.empty() && s.callee == "$fflush") {
        for (auto& f : files_)
            f.second->flush();
        return;
    }
    if (s.args.empty())
        return;
    const std::int64_t descriptor = toInteger(evaluator_.eval(*s.args[0], p));
    bool console = false;
    const std::vector<std::ofstream*> files = filesOf(descriptor, &console);
    if (s.callee == "$fclose") {
        const std::uint32_t d = static_cast<std::uint32_t>(descriptor);
        // Erasing an entry destroys its stream, which writes out what is buffered and closes the
        // file. Continuing from the iterator that erase returns keeps the loop valid.
        for (auto it = files_.begin(); it != files_.end();)
            it = ((d & 0x80000000u) ? it->first == d : (d & it->first) != 0) ? files_.erase(it) : std::next(it);
        return;
    }
    if (s.callee == "$fflush") {
        for (std::ofstream* f : files)
            f->flush();
        return;
    }
    // Formatting starts at argument 1, after the descriptor. The text is made once, so the files
    // and the console get the same output even when several are selected.
    const std::string text = display_.text(s, p, 1) + (s.callee == "$fdisplay" ? "\n" : "");
    for (std::ofstream* f : files)
        *f << text;
    if (console)
        display_.writeText(text, s, p);
}

// True means the statement has been dealt with, including when it ended in a warning. False leaves
// it to the caller, as for $display or $monitor, which the parser also stores as Display
// statements.
bool VerilogTasks::run(const Stmt& s, ProcessInst& p)
{
    if (s.callee == "$info" || s.callee == "$warning" || s.callee == "$error" || s.callee == "$fatal") {
        // SystemVerilog's severity tasks: a report of their severity; $fatal
        // (its first argument the finish number) ends the simulation
        const Severity severity = s.callee == "$info" ? Severity::Note : s.callee == "$warning" ? Severity::Warning
            : s.callee == "$error" ? Severity::Error : Severity::Failure;
        // For $fatal the first argument is left out of the message; the others use their arguments
        // from the start. The bare $error that the parser adds to an assertion arrives here with
        // no arguments.
        reporter_.report(p, severity, display_.text(s, p, s.callee == "$fatal" && !s.args.empty() ? 1 : 0), s.line);
        return true;
    }
    if (s.callee == "$fdisplay" || s.callee == "$fwrite" || s.callee == "$fclose" || s.callee == "$fflush") {
        writeFiles(s, p);
        return true;
    }
    if (s.callee == "$stop") {
        steps_.requestStop(); // the next statement stops, as a break does
        return true;
    }
    if (s.callee == "$readmemh" || s.callee == "$readmemb") {
        readMemory(s, p);
        return true;
    }
    if (s.callee == "$timeformat") {
        // $timeformat(units, precision, suffix, width): units as a power of ten of seconds
        auto arg = [&](std::size_t k) { return k < s.args.size() ? evaluator_.eval(*s.args[k], p) : Value(); };
        TimeFormat format;
        format.set = true;
        // The format is built afresh, so an omitted argument returns to its default and not to the
        // previous setting: units -9, precision 0, width 20. Units are held between -15 and 0, so
        // 3 becomes 0 and -20 becomes -15. A negative precision or width becomes 0.
        format.units = s.args.size() > 0 ? static_cast<int>(toInteger(arg(0))) : -9;
        format.units = std::max(-15, std::min(0, format.units));
        format.precision = s.args.size() > 1 ? static_cast<int>(std::max<std::int64_t>(0, toInteger(arg(1)))) : 0;
        if (s.args.size() > 2) {
            const Value v = arg(2);
            if (v.kind == Value::Kind::String)
                format.suffix = v.s;
            else if (v.kind == Value::Kind::Vector)
                format.suffix = charactersOf(v.s);
        }
        format.width = s.args.size() > 3 ? static_cast<std::size_t>(std::max<std::int64_t>(0, toInteger(arg(3)))) : 20;
        display_.setTimeFormat(format);
        return true;
    }
    return false;
}

} // namespace hdlmodel
