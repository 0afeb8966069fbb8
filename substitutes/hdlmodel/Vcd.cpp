/*
 * Turns value changes of nets into value change dump text and writes it to files. addSignal gives
 * a net an index shared by the codes and dumpvars lists of its file; onChange later finds that
 * index through filesOf_ and hands it to record. Text then moves from step to pending in
 * closeStep, and from pending to disk in flush, which picks append or, when the header is absent
 * or out of date, writeAll. The net pointers kept here are not owned, so a traced net must outlive
 * its recording.
 */
#include "substitutes/hdlmodel/Vcd.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <ctime>
#include <fstream>
#include <sstream>

namespace hdlmodel {

namespace {

// Writes n in base 94, so each non-negative index gets its own code: 0 gives "!", 93 gives "~",
// and 94 gives "!" followed by a double quote. The loop tests at its end because index 0 still
// needs one character.
std::string codeFor(int n)
{
    // Printable ASCII 33..126, least significant first.
    std::string s;
    do {
        s += static_cast<char>(33 + n % 94);
        n /= 94;
    } while (n > 0);
    return s;
}

// The type decides the kind and width; netKind matters only for the scalar types that reach the
// default case. The result also steers valueText, so a kind added here needs its value format
// there.
std::string kindOf(const Net& net, VerilogNetKind netKind, int* width)
{
    const Type* t = net.type;
    *width = 1;
    if (!t)
        return "wire";
    switch (t->kind) {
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
    default:
        return netKind == VerilogNetKind::Reg ? "reg" : "wire";
    }
}

// Reduces the nine logic values to the four of the format: the weak L and H become 0 and 1, while
// U, X, W and '-' all become x.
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
    // Shifting an unsigned copy brings in zeros from the left, so the loop ends for negative input
    // too.
    std::uint64_t u = static_cast<std::uint64_t>(n);
    while (u) {
        s.insert(s.begin(), (u & 1u) ? '1' : '0');
        u >>= 1;
    }
    return s;
}

} // namespace

std::string VcdRecorder::valueText(const Value& v, const std::string& kind, int width, const std::string& code)
{
    if (kind == "real") // r<number> <code>; 0 before a value is known
        return "r" + (v.kind == Value::Kind::Real ? formatValue(v) : std::string("0")) + " " + code;
    if (kind == "integer") {
        bool ok = true;
        const std::int64_t n = toInteger(v, &ok);
        // The mask keeps the low 32 bits, matching the declared width, so -1 is written as 32 ones
        // and 5 as "b101".
        return (ok ? "b" + binary(n & 0xffffffffLL) : std::string("bx")) + " " + code;
    }
    if (v.kind == Value::Kind::Vector) {
        std::string bits;
        for (char c : v.s)
            bits += vcdBit(c);
        return "b" + bits + " " + code;
    }
    char c = 'x';
    if (v.kind == Value::Kind::Logic && !v.s.empty())
        c = vcdBit(v.s[0]);
    else if (v.kind == Value::Kind::Bool)
        c = v.i ? '1' : '0';
    if (width > 1)
        return std::string("b") + c + " " + code;
    // A scalar change has no blank between value and code, as in "1!", whereas the vector and real
    // forms need one.
    return std::string(1, c) + code;
}

// The division drops any remainder: with a resolution of 1 ns, 2.5 ns becomes "#2".
std::string VcdRecorder::timeText(Time t) const { return "#" + std::to_string(resolution_ > 0 ? t / resolution_ : t); }

namespace {

// Whole steps wait in memory up to this much text before they go to the file.
constexpr std::size_t kPendingLimit = 64 * 1024;

} // namespace

bool VcdRecorder::openFile(const std::string& path, Time now, std::string* error)
{
    // A file already open keeps its first openedAt and everything recorded so far.
    if (files_.count(path))
        return true;
    // Opening with trunc shows at once whether the path can be written, and empties a file that
    // already exists there. The header follows only with the first flush.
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
    if (!openFile(path, now, error))
        return false;
    File& f = *files_[path];
    // Adding the same scope and name again succeeds without a second variable.
    if (!f.names.insert({scopePath, name}).second)
        return true;
    Var v;
    v.scopePath = scopePath;
    v.name = name;
    auto it = f.codeOf.find(&net);
    if (it != f.codeOf.end()) {
        v.code = it->second;
    } else {
        Code c;
        c.code = codeFor(static_cast<int>(f.codes.size()));
        c.kind = kindOf(net, netKind, &c.width);
        c.net = &net;
        v.code = f.codes.size();
        f.codes.push_back(c);
        f.dumpvars.emplace_back();
        f.codeOf[&net] = v.code;
        filesOf_[&net].push_back({&f, v.code});
        // Records the present value at once. Before the header is written and at the opening time
        // it becomes the initial value; otherwise the dumpvars entry stays empty and the value
        // appears as a change at now.
        record(f, v.code, now);
    }
    f.vars.push_back(v);
    net.traced = true;
    return true;
}

// The step being recorded goes to the lines waiting for the file.
void VcdRecorder::closeStep(File& f)
{
    // A step without changes leaves no time line in the file.
    if (f.step.empty())
        return;
    if (!f.stepTimeWritten) {
        f.pending += timeText(f.stepTime);
        f.pending += '\n';
        f.stepTimeWritten = true;
    }
    for (const auto& change : f.step) {
        f.pending += change.second;
        f.pending += '\n';
    }
    f.step.clear();
    // Moving to a new number invalidates the stepSlot of every code, since those slots pointed
    // into the list just cleared.
    ++f.stepNumber;
}

void VcdRecorder::record(File& f, std::size_t code, Time now)
{
    // The first change at a new time closes the step before it. The size limit is tested only
    // here, so a step is not split by the automatic flush.
    if (now != f.stepTime) {
        closeStep(f);
        f.stepTime = now;
        f.stepTimeWritten = false;
        if (f.pending.size() > kPendingLimit) {
            std::string error;
            // The caller of record gets no error, so it waits in writeError for the next requested
            // flush. If one was waiting already, flush has just returned and cleared it, and this
            // stores it again.
            if (!flush(f.path, now, &error) && f.writeError.empty())
                f.writeError = error;
        }
    }
    Code& c = f.codes[code];
    std::string text = valueText(c.net->value, c.kind, c.width, c.code);
    if (now == f.openedAt && !f.headerWritten) {
        f.dumpvars[code] = std::move(text); // an initial value
        return;
    }
    // Within one time only the last value of a net is kept (unless already written).
    if (c.step == f.stepNumber) {
        // The new text takes the place of the old, so the net keeps its position in the step.
        f.step[c.stepSlot].second = std::move(text);
        return;
    }
    c.step = f.stepNumber;
    c.stepSlot = f.step.size();
    f.step.emplace_back(code, std::move(text));
}

// Must be called after the net has taken its new value, because record reads the value from the
// net itself.
void VcdRecorder::onChange(const Net& net, Time now)
{
    auto it = filesOf_.find(&net);
    if (it == filesOf_.end())
        return;
    for (const auto& at : it->second)
        record(*at.first, at.second, now);
}

VcdRecorder::VcdRecorder(Time resolution, const std::string& version)
    : resolution_(resolution), version_(version)
{
    for (char& c : version_)
        if (c == '\n' || c == '\r')
            c = ' ';
    // Runs after line breaks have become blanks, so a text made only of breaks also falls back to
    // the default.
    if (version_.find_first_not_of(' ') == std::string::npos)
        version_ = kDefaultVcdVersion;
}

// The header for the variables there are now, then the changes the file
// holds already and those waiting.
bool VcdRecorder::writeAll(File& f, std::string* error)
{
    std::string written;
    // The recorded changes must be read before the file is opened with trunc below, as memory no
    // longer holds them.
    if (f.headerWritten && f.fileSize > f.bodyAt) {
        std::ifstream old(f.path, std::ios::binary);
        old.seekg(static_cast<std::streamoff>(f.bodyAt));
        written.resize(static_cast<std::size_t>(f.fileSize - f.bodyAt));
        if (!old.read(&written[0], static_cast<std::streamsize>(written.size()))) {
            *error = "Cannot read VCD file \"" + f.path + "\" back.";
            return false;
        }
    }
    std::ostringstream out;
    char date[64] = "";
    const std::time_t t = std::time(nullptr);
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&t));
    std::string unit = "1 ns";
    static const struct { Time f; const char* u; } units[] = {
        {kSec, "s"}, {kMs, "ms"}, {kUs, "us"}, {kNs, "ns"}, {kPs, "ps"}, {kFs, "fs"}};
    // Units run from largest to smallest and the first exact divisor wins: 10000000 fs gives "10
    // ns", 100000 fs gives "100 ps".
    for (const auto& u : units)
        if (resolution_ % u.f == 0) {
            unit = std::to_string(resolution_ / u.f) + " " + u.u;
            break;
        }
    out << "$date\n   " << date << "\n$end\n";
    out << "$version\n   " << version_ << "\n$end\n";
    out << "$timescale\n   " << unit << "\n$end\n";
    // Scopes in name order, nested by path; in each its variables in the
    // order they were added.
    std::map<std::string, std::vector<const Var*>> scopes;
    for (const Var& v : f.vars)
        scopes[v.scopePath].push_back(&v);
    std::vector<std::string> open;
    for (const auto& scope : scopes) {
        std::vector<std::string> parts;
        std::string cur;
        // Empty parts are dropped, so a leading or doubled slash opens no nameless scope.
        for (char c : scope.first) {
            if (c == '/') {
                if (!cur.empty()) parts.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) parts.push_back(cur);
        // Only the levels that differ are closed and opened: going from top/u1 to top/u2 keeps
        // top, writes one $upscope and opens u2.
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
        for (const Var* v : scope.second) {
            const Code& c = f.codes[v->code];
            out << "$var " << c.kind << " " << c.width << " " << c.code << " " << v->name;
            if (c.kind == "reg" && c.net->type && c.net->type->isVector())
                out << " [" << c.net->type->left << ":" << c.net->type->right << "]";
            out << " $end\n";
        }
    }
    while (!open.empty()) {
        out << "$upscope $end\n";
        open.pop_back();
    }
    out << "$enddefinitions $end\n";
    out << timeText(f.openedAt) << "\n$dumpvars\n";
    for (std::size_t k = 0; k < f.codes.size(); ++k)
        out << (f.dumpvars[k].empty() ? valueText(Value(), f.codes[k].kind, f.codes[k].width, f.codes[k].code)
                                      : f.dumpvars[k])
            << "\n";
    out << "$end\n";
    const std::string header = out.str();
    // Binary mode keeps the bytes on disk equal to the string sizes from which bodyAt and fileSize
    // are computed.
    std::ofstream file(f.path, std::ios::trunc | std::ios::binary);
    file << header << written << f.pending;
    // Flushing first makes buffered write errors visible to the test that follows.
    file.flush();
    if (!file) {
        *error = "Cannot write VCD file \"" + f.path + "\".";
        return false;
    }
    f.headerWritten = true;
    f.writtenVars = f.vars.size();
    f.bodyAt = header.size();
    f.fileSize = header.size() + written.size() + f.pending.size();
    f.pending.clear();
    f.pending.shrink_to_fit();
    return true;
}

bool VcdRecorder::append(File& f, std::string* error)
{
    if (f.pending.empty())
        return true;
    std::ofstream file(f.path, std::ios::app | std::ios::binary);
    file << f.pending;
    file.flush();
    if (!file) {
        *error = "Cannot write VCD file \"" + f.path + "\".";
        return false;
    }
    f.fileSize += f.pending.size();
    // Reached only after a successful write; on failure the lines stay in pending.
    f.pending.clear();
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
    // Closing the step here lets the file include the current time. A later change at that same
    // time starts a new step but, with stepTimeWritten still set, no second time line.
    closeStep(f);
    // An earlier failure is reported once, before anything is written; the call after that writes
    // again.
    if (!f.writeError.empty()) {
        *error = f.writeError;
        f.writeError.clear();
        return false;
    }
    if (!f.headerWritten || f.writtenVars != f.vars.size())
        return writeAll(f, error);
    return append(f, error);
}

bool VcdRecorder::flushAll(Time now, std::string* error)
{
    bool ok = true;
    // flush stands before ok so that a failure does not keep the remaining files from being
    // written. After several failures, error holds the text of the last.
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

std::size_t VcdRecorder::signalCount(const std::string& path) const
{
    auto it = files_.find(path);
    // Counts names rather than nets: two names on one net count as two. A path that is not open
    // gives 0.
    return it == files_.end() ? 0 : it->second->vars.size();
}

} // namespace hdlmodel
