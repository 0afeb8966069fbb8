/*
 * Turns the values of chosen nets into value change dump text and writes it to disk. addSignal
 * gives a net one identifier code per file and records its present value, onChange adds formatted
 * lines to the same list of changes, and the text stays in memory until a flush. flush then either
 * rebuilds the whole file with writeAll or adds the new tail with append. Changes are written in
 * the order they were recorded, so calls must come with times that do not go back. Nets are held
 * by pointer and read again while writing, so they must outlive their use here.
 */
#include "substitutes/hdlmodel/Vcd.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

namespace hdlmodel {

namespace {

std::string codeFor(int n)
{
    // Printable ASCII 33..126, least significant first.
    std::string s;
    // Testing at the end lets 0 still yield one character. 0 gives "!", 93 gives "~" and 94 gives
    // "!" followed by the character for 1, so counting upwards keeps the codes distinct.
    do {
        s += static_cast<char>(33 + n % 94);
        n /= 94;
    } while (n > 0);
    return s;
}

// Chooses the $var type word and sets the bit width, which stays 1 for scalars. valueText picks
// its format by the same word and width, so the two functions must agree.
std::string kindOf(const Net& net, VerilogNetKind netKind, int* width)
{
    const Type* t = net.type;
    *width = 1;
    if (!t)
        return "wire";
    switch (t->kind) {
    // Declared with 32 bits although a Value holds 64; valueText masks to the same 32 bits.
    case TypeKind::Integer:
    case TypeKind::Enum:
        *width = 32;
        return "integer";
    case TypeKind::BitVector:
    case TypeKind::LogicVector:
        *width = t->width();
        return "reg";
    case TypeKind::Real:
        *width = 64;
        return "real";
    // For the remaining scalar types the declared net kind decides, whereas a vector is a reg
    // whatever its net kind.
    default:
        return netKind == VerilogNetKind::Reg ? "reg" : "wire";
    }
}

char vcdBit(char c)
{
    switch (c) {
    case '0': case 'L': return '0';
    case '1': case 'H': return '1';
    case 'Z': case 'z': return 'z';
    default: return 'x';
    }
}

std::string binary(std::int64_t n)
{
    if (n == 0)
        return "0";
    std::string s;
    // Shifting an unsigned copy brings in zeros from the left, so the loop ends for a negative n
    // too. 5 becomes 101, without leading zeros.
    std::uint64_t u = static_cast<std::uint64_t>(n);
    while (u) {
        s.insert(s.begin(), (u & 1u) ? '1' : '0');
        u >>= 1;
    }
    return s;
}

} // namespace

// Formats one change line. Vector, integer and real values are separated from the code by a blank,
// a one-bit value is not: "b0101 !" but "1!".
std::string VcdRecorder::valueText(const Value& v, const std::string& kind, int width, const std::string& code)
{
    if (kind == "real") // r<number> <code>; 0 before a value is known
        return "r" + (v.kind == Value::Kind::Real ? formatValue(v) : std::string("0")) + " " + code;
    if (kind == "integer") {
        bool ok = true;
        const std::int64_t n = toInteger(v, &ok);
        // -1 becomes 32 ones after the mask. A single x is enough for an unknown integer because
        // the format extends a leading x to the left.
        return (ok ? "b" + binary(n & 0xffffffffLL) : std::string("bx")) + " " + code;
    }
    if (v.kind == Value::Kind::Vector) {
        std::string bits;
        for (char c : v.s)
            bits += vcdBit(c);
        return "b" + bits + " " + code;
    }
    // A value that is neither logic nor boolean, such as the empty Value passed by writeAll, stays
    // x.
    char c = 'x';
    if (v.kind == Value::Kind::Logic && !v.s.empty())
        c = vcdBit(v.s[0]);
    else if (v.kind == Value::Kind::Bool)
        c = v.i ? '1' : '0';
    // A variable declared wider than one bit needs the b form even for a single character, so an
    // empty Value for an 8-bit reg gives "bx !".
    if (width > 1)
        return std::string("b") + c + " " + code;
    return std::string(1, c) + code;
}

// Divides femtoseconds down to whole resolution steps and drops a remainder: 10 ns at a resolution
// of 1 ps gives #10000.
std::string VcdRecorder::timeText(Time t) const { return "#" + std::to_string(resolution_ > 0 ? t / resolution_ : t); }

bool VcdRecorder::openFile(const std::string& path, Time now, std::string* error)
{
    if (files_.count(path))
        return true;
    // Opening with trunc creates or empties the file at once, so a bad path is reported here and
    // not at the first flush.
    std::ofstream probe(path, std::ios::trunc);
    if (!probe) {
        *error = "Cannot open VCD file \"" + path + "\".";
        return false;
    }
    auto f = std::make_unique<File>();
    f->path = path;
    f->openedAt = now;
    files_[path] = std::move(f);
    return true;
}

bool VcdRecorder::addSignal(const std::string& path, const std::string& scopePath, const std::string& name, Net& net,
                            VerilogNetKind netKind, Time now, std::string* error)
{
    if (net.type && net.type->isArray()) {
        // One $var per element would need names the back ends cannot
        // parse back; arrays are left out of the file instead.
        if (error)
            *error = "Arrays are not recorded in VCD files: \"" + name + "\".";
        return false;
    }
    if (net.type && net.type->isRecord()) {
        // As arrays: a record's fields have no names of their own here.
        if (error)
            *error = "Records are not recorded in VCD files: \"" + name + "\".";
        return false;
    }
    // Comes after the type checks, so that a refused signal does not create a file.
    if (!openFile(path, now, error))
        return false;
    File& f = *files_[path];
    for (const Var& v : f.vars)
        if (v.scopePath == scopePath && v.name == name)
            return true;
    Var v;
    v.scopePath = scopePath;
    v.name = name;
    v.net = &net;
    v.kind = kindOf(net, netKind, &v.width);
    v.addedAt = now;
    // Another name may already stand for this net. The new one then takes over its code, and no
    // change is added because the net's values are already in the list.
    auto it = f.codes.find(&net);
    if (it != f.codes.end()) {
        v.code = it->second;
    } else {
        // The value recorded here is the net's starting point. If now is later than openedAt,
        // writeAll fills the time before it from an empty Value.
        v.code = codeFor(f.nextCode++);
        f.codes[&net] = v.code;
        f.changes.push_back(Change{now, v.code, valueText(net.value, v.kind, v.width, v.code)});
    }
    f.vars.push_back(v);
    net.traced = true;
    return true;
}

// Visits every open file, since a net can be recorded in several, each with its own code and
// written position.
void VcdRecorder::onChange(const Net& net, Time now)
{
    for (auto& kv : files_) {
        File& f = *kv.second;
        auto it = f.codes.find(&net);
        if (it == f.codes.end())
            continue;
        // addSignal fills codes and vars together, so a net that has a code also has a variable
        // and the pointer is set by the loop.
        const Var* var = nullptr;
        for (const Var& v : f.vars)
            if (v.net == &net)
                var = &v;
        const std::string text = valueText(net.value, var->kind, var->width, it->second);
        // Within one time only the last value of a net is kept (unless already written).
        for (std::size_t k = f.changes.size(); k > f.writtenChanges; --k) {
            // A net that goes 0, 1, 0 within one time leaves a single line with 0. Changes below
            // writtenChanges are already on disk, so a later value at the same time is appended
            // instead and takes effect by coming last.
            Change& c = f.changes[k - 1];
            if (c.time != now)
                break;
            if (c.code == it->second) {
                c.text = text;
                return;
            }
        }
        f.changes.push_back(Change{now, it->second, text});
    }
}

VcdRecorder::VcdRecorder(Time resolution, const std::string& version)
    : resolution_(resolution), version_(version)
{
    for (char& c : version_)
        if (c == '\n' || c == '\r')
            c = ' ';
    // Also catches a text that held only line breaks, since the loop above has turned them into
    // blanks.
    if (version_.find_first_not_of(' ') == std::string::npos)
        version_ = kDefaultVcdVersion;
}

// Builds the whole text in memory and then replaces the file. The counters move on only after
// success, so after a failure the next flush comes here again.
bool VcdRecorder::writeAll(File& f, std::string* error)
{
    std::ostringstream out;
    char date[64] = "";
    const std::time_t t = std::time(nullptr);
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&t));
    std::string unit = "1 ns";
    static const struct { Time f; const char* u; } units[] = {
        {kSec, "s"}, {kMs, "ms"}, {kUs, "us"}, {kNs, "ns"}, {kPs, "ps"}, {kFs, "fs"}};
    // Takes the largest unit that divides the resolution: 10000 fs is no whole number of ns, so it
    // is written as 10 ps.
    for (const auto& u : units)
        if (resolution_ % u.f == 0) {
            unit = std::to_string(resolution_ / u.f) + " " + u.u;
            break;
        }
    out << "$date\n   " << date << "\n$end\n";
    out << "$version\n   " << version_ << "\n$end\n";
    out << "$timescale\n   " << unit << "\n$end\n";
    // Scopes in the order their variables were added, nested by path.
    std::vector<std::string> open;
    std::vector<const Var*> ordered;
    std::vector<std::string> scopes;
    for (const Var& v : f.vars)
        if (std::find(scopes.begin(), scopes.end(), v.scopePath) == scopes.end())
            scopes.push_back(v.scopePath);
    // Sorting by path puts /tb ahead of /tb/dut, so that a parent's variables come before its
    // children's scopes.
    std::stable_sort(scopes.begin(), scopes.end());
    for (const std::string& s : scopes) {
        std::vector<std::string> parts;
        std::string cur;
        for (char c : s) {
            if (c == '/') {
                if (!cur.empty()) parts.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) parts.push_back(cur);
        // Only the differing tail of the path is closed and opened. Going from tb/dut to tb/mem,
        // common is 1, which gives one $upscope and one $scope.
        std::size_t common = 0;
        while (common < open.size() && common < parts.size() && open[common] == parts[common])
            ++common;
        while (open.size() > common) {
            out << "$upscope $end\n";
            open.pop_back();
        }
        for (std::size_t k = common; k < parts.size(); ++k) {
            out << "$scope module " << parts[k] << " $end\n";
            open.push_back(parts[k]);
        }
        for (const Var& v : f.vars) {
            if (v.scopePath != s)
                continue;
            out << "$var " << v.kind << " " << v.width << " " << v.code << " " << v.name;
            if (v.kind == "reg" && v.net->type && v.net->type->isVector())
                out << " [" << v.net->type->left << ":" << v.net->type->right << "]";
            out << " $end\n";
        }
    }
    while (!open.empty()) {
        out << "$upscope $end\n";
        open.pop_back();
    }
    out << "$enddefinitions $end\n";
    out << timeText(f.openedAt) << "\n$dumpvars\n";
    std::set<std::string> done;
    std::size_t k = 0;
    // Changes at the opening time become the initial values. k is left at the first later change,
    // where the last loop goes on.
    for (; k < f.changes.size() && f.changes[k].time == f.openedAt; ++k) {
        out << f.changes[k].text << "\n";
        done.insert(f.changes[k].code);
    }
    // insert tells whether the code is new, so names sharing a code get one line between them, and
    // only codes without a value at the opening time are filled in.
    for (const Var& v : f.vars)
        if (done.insert(v.code).second)
            out << valueText(Value(), v.kind, v.width, v.code) << "\n";
    out << "$end\n";
    Time last = f.openedAt;
    for (; k < f.changes.size(); ++k) {
        if (f.changes[k].time != last) {
            last = f.changes[k].time;
            out << timeText(last) << "\n";
        }
        out << f.changes[k].text << "\n";
    }
    std::ofstream file(f.path, std::ios::trunc);
    file << out.str();
    if (!file) {
        *error = "Cannot write VCD file \"" + f.path + "\".";
        return false;
    }
    f.headerWritten = true;
    f.writtenVars = f.vars.size();
    f.writtenChanges = f.changes.size();
    f.lastWrittenTime = last;
    return true;
}

bool VcdRecorder::append(File& f, std::string* error)
{
    if (f.writtenChanges == f.changes.size())
        return true;
    std::ofstream file(f.path, std::ios::app);
    // Starting from the last time written avoids a repeated time line: a change at 10 ns after a
    // flush at 10 ns goes under the line already there.
    Time last = f.lastWrittenTime;
    for (std::size_t k = f.writtenChanges; k < f.changes.size(); ++k) {
        if (f.changes[k].time != last) {
            last = f.changes[k].time;
            file << timeText(last) << "\n";
        }
        file << f.changes[k].text << "\n";
    }
    if (!file) {
        *error = "Cannot write VCD file \"" + f.path + "\".";
        return false;
    }
    f.writtenChanges = f.changes.size();
    f.lastWrittenTime = last;
    return true;
}

bool VcdRecorder::flush(const std::string& path, Time now, std::string* error)
{
    (void)now;
    auto it = files_.find(path);
    if (it == files_.end()) {
        *error = "No VCD file \"" + path + "\" is open.";
        return false;
    }
    File& f = *it->second;
    // A new variable needs a $var line in the header, ahead of the changes, which appending cannot
    // provide.
    if (!f.headerWritten || f.writtenVars != f.vars.size())
        return writeAll(f, error);
    return append(f, error);
}

bool VcdRecorder::flushAll(Time now, std::string* error)
{
    bool ok = true;
    // flush stands to the left of && so that the other files are still written after one has
    // failed. With several failures, error holds the last message.
    for (auto& kv : files_)
        ok = flush(kv.first, now, error) && ok;
    return ok;
}

std::vector<std::string> VcdRecorder::files() const
{
    std::vector<std::string> out;
    for (const auto& kv : files_)
        out.push_back(kv.first);
    return out;
}

// Counts names, not nets: two names sharing one code count as two. An unknown path gives 0.
std::size_t VcdRecorder::signalCount(const std::string& path) const
{
    auto it = files_.find(path);
    return it == files_.end() ? 0 : it->second->vars.size();
}

} // namespace hdlmodel
