// trelhost's waveforms: signals traced into a VCD file, and recorded
// signals drawn as text.

#include "apps/trelhost/HostApp.h"

#include "apps/common/TerminalStreams.h"
#include "apps/common/TimeText.h"
#include "apps/common/VcdReader.h"
#include "apps/trelhost/ScopeOrder.h"
#include "apps/trelhost/WaveformDrawing.h"

#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace {

// One spelling per name: "/top/clk", "top:clk" and ":top:clk" are one
// signal, kept as the plug-in's own "/top/clk" form.
std::string canonicalName(const std::string& name) { return slashName(name); }

} // namespace

// What a wave command asked for.
struct CHostApp::SWaveRequest {
    // The range inside the options is filled in by drawWave, because only the dump read there
    // tells the timescale the steps are counted in.
    SWaveOptions options;
    std::string fromText;  // a bare number: already in the file's units
    std::string toText;
    std::uint64_t fromFemtoseconds = 0;
    std::uint64_t toFemtoseconds = 0;
    std::vector<std::string> files;
    std::vector<std::string> names;
    // Keeps a width the user chose from being replaced by the one drawWave fits to the terminal.
    bool widthGiven = false;
};

// Looks up every name first and traces only when the simulator knows them all. The files that come
// back are kept in m_waveFiles, which cmdWave draws when it is given no file.
bool CHostApp::cmdTrace(const Args& args)
{
    std::vector<std::string> names;
    std::string file = m_session.waveformFile();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-file") {
            if (i + 1 == args.size())
                return usage("trace");
            std::error_code ec;
            const std::filesystem::path p(args[++i]);
            file = p.is_absolute() ? p.string() : (std::filesystem::path(m_session.workdir()) / p).string();
        } else {
            names.push_back(args[i]);
        }
    }
    const bool fromProject = names.empty();
    if (fromProject)
        names = m_session.project().waveformStore()->stored();
    if (names.empty())
        return fail("name the signals to trace, for example 'trace /top/clk /top/count'");
    if (!plugin().waveforms->isSimulationLoaded())
        return fail("trace: no design is loaded; use 'start' first");
    // The simulator's refusal of one signal would come back as nothing;
    // what it does not know is named before anything is traced.
    // Asked in the simulator's spelling, as the plug-in traces it.
    const std::string separator = plugin().simulation->getPathSeparator();
    // A name counts as known when the simulator gives it a type or a value; either one is enough.
    // A name that resolves to nothing is asked as it stands.
    auto known = [this](const std::string& name) {
        const std::string full = plugin().watches->resolveObjectName(name);
        const std::string asked = full.empty() ? name : full;
        return !plugin().watches->getObjectType(asked).empty() || !plugin().watches->getObjectValue(asked).empty();
    };
    std::vector<std::string> unknown;
    for (const std::string& n : names) {
        // Up to three spellings are tried: with the separator '.', 'top:clk' is asked as
        // 'top:clk', '.top.clk' and 'top.clk'. One hit is enough.
        std::string spelled = canonicalName(n);
        if (!separator.empty() && separator != "/")
            std::replace(spelled.begin(), spelled.end(), '/', separator[0]);
        if (!known(n) && !known(spelled) && !known(spelled.substr(1)))
            unknown.push_back(n);
    }
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& n : unknown)
            list += (list.empty() ? "'" : ", '") + n + "'";
        return fail("the simulator knows no signal " + list + "; nothing was traced");
    }
    m_waveFiles = plugin().waveforms->traceSignals(names, file);
    if (m_core.outcome().failed())
        return false;
    if (!fromProject) {
        std::vector<std::string> canonical;
        for (const std::string& n : names)
            canonical.push_back(canonicalName(n));
        m_session.addWaveforms(canonical);
    }
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    std::string files;
    for (const std::string& f : m_waveFiles)
        files += (files.empty() ? "" : ", ") + where(f);
    m_terminal.out("tracing " + list + (files.empty() ? std::string() : " into " + files));
    return true;
}

// The files drawn are those named; failing that, those in m_waveFiles; failing that, the newest
// dump. All are drawn from the same request.
bool CHostApp::cmdWave(const Args& args)
{
    SWaveRequest request;
    if (!parseWaveArguments(args, request))
        return false;
    if (request.files.empty())
        request.files.assign(m_waveFiles.begin(), m_waveFiles.end());
    if (request.files.empty())
        request.files.push_back(newestDump());
    bool ok = true;
    // drawWave stands before ok, so the short circuit never skips a file: after one fails, the
    // rest are still drawn.
    for (const std::string& file : request.files)
        ok = drawWave(file, request) && ok;
    return ok;
}

// Sorts the arguments into options, files and signal names, and stops at the first one it cannot
// take. An option that lacks its value fails the hasValue tests and ends in the usage text.
bool CHostApp::parseWaveArguments(const Args& args, SWaveRequest& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "-from" || a == "-to") && hasValue) {
            // "50ns", "50 ns" (two words), or a bare number in the file's
            // own units.
            std::string text = args[++i];
            // Two words are joined only when the first is a plain number and the second a unit:
            // '-from 50 ns' reads as '50 ns', while in '-from 50 clk' clk stays a signal name.
            if (i + 1 < args.size() && CTimeText::unitFactor(args[i + 1]) != 0
                && text.find_first_not_of("0123456789.") == std::string::npos)
                text += " " + args[++i];
            // Stays 0 for a bare number. Text and femtoseconds are both written below, so when an
            // option is repeated the later one wins, even over an earlier bare number.
            std::uint64_t femtoseconds = 0;
            std::string error;
            // At most 18 digits keep a bare number within 64 bits, so strtoull in drawWave cannot
            // overflow. Anything longer goes through CTimeText::parse.
            const bool bare = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 18;
            if (!bare && !CTimeText::parse(text, "ns", femtoseconds, error))
                return fail(a + " takes a time, for example " + a + " 50ns (" + error + ")");
            (a == "-from" ? r.fromText : r.toText) = bare ? text : std::string();
            (a == "-from" ? r.fromFemtoseconds : r.toFemtoseconds) = femtoseconds;
            (a == "-from" ? r.options.hasFrom : r.options.hasTo) = true;
        } else if (a == "-width" && hasValue) {
            const std::string& w = args[++i];
            if (w.empty() || w.size() > 4 || w.find_first_not_of("0123456789") != std::string::npos
                || std::atoi(w.c_str()) < 10)
                return fail("-width takes a number of columns of at least 10");
            r.options.width = std::atoi(w.c_str());
            r.widthGiven = true;
        } else if (a == "-radix" && hasValue) {
            const std::string& radix = args[++i];
            if (radix == "hex")
                r.options.radix = SWaveOptions::Hex;
            else if (radix == "dec")
                r.options.radix = SWaveOptions::Decimal;
            else if (radix == "bin")
                r.options.radix = SWaveOptions::Binary;
            else
                return fail("-radix is hex, dec or bin");
        } else if (a == "-ascii") {
            r.options.unicode = false;
        } else if (!a.empty() && a[0] == '-') {
            return usage("wave");
        } else if (a.size() > 4 && a.compare(a.size() - 4, 4, ".vcd") == 0) {
            const std::string path = m_session.sourcePath(a);
            r.files.push_back(path.empty() ? a : path);
        } else {
            r.names.push_back(a);
        }
    }
    return true;
}

// The shell simulator names no file of its own: the newest dump in the
// working directory is the one it just wrote.
std::string CHostApp::newestDump() const
{
    std::error_code ec;
    std::filesystem::file_time_type newest;
    std::string found;
    for (std::filesystem::directory_iterator it(m_session.workdir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".vcd")
            continue;
        // A file whose time cannot be read is passed over; the next increment resets ec, so the
        // search goes on. An empty found is tested first because newest holds no real time until
        // then.
        const std::filesystem::file_time_type when = std::filesystem::last_write_time(it->path(), ec);
        if (!ec && (found.empty() || when > newest)) {
            newest = when;
            found = it->path().string();
        }
    }
    // With no dump found, or a directory that cannot be opened, the session's waveform file is
    // taken.
    return found.empty() ? m_session.waveformFile() : found;
}

// Writes the range and the fitted width into the shared request, and works them out anew for each
// file, as timescale and names differ between dumps.
bool CHostApp::drawWave(const std::string& file, SWaveRequest& r)
{
    SVcdDump dump;
    std::string error;
    if (!CVcdReader::readFile(file, dump, error))
        return fail(error + (m_waveFiles.empty() ? " (trace signals and run first)" : ""));
    // Times with a unit in the file's steps: the start rounded down, the
    // end up, so the range shown holds what was asked for.
    const std::uint64_t step = dump.timescaleNumber * CTimeText::unitFactor(dump.timescaleUnit);
    // With a step of 10 ns (10,000,000 fs), 25ns as a start gives step 2, and as an end
    // (25,000,000 + 9,999,999) / 10,000,000 = 3. A bare number is taken as it is, and a step of 0
    // gives 0 instead of a division by zero.
    if (r.options.hasFrom)
        r.options.from = !r.fromText.empty() ? std::strtoull(r.fromText.c_str(), nullptr, 10)
                                             : (step ? r.fromFemtoseconds / step : 0);
    if (r.options.hasTo)
        r.options.to = !r.toText.empty() ? std::strtoull(r.toText.c_str(), nullptr, 10)
                                         : (step ? (r.toFemtoseconds + step - 1) / step : 0);
    bool ok = true;
    // These point into dump.variables, so the dump must stay alive and its list unchanged until
    // the rows are drawn.
    std::vector<const SVcdVariable*> signals;
    if (r.names.empty()) {
        for (const SVcdVariable& v : dump.variables)
            signals.push_back(&v);
    }
    for (const std::string& n : r.names) {
        const SVcdVariable* v = dump.find(n);
        if (!v) {
            std::string known;
            for (const SVcdVariable& k : dump.variables)
                known += (known.empty() ? "" : ", ") + k.fullName();
            ok = fail("no signal '" + n + "' in " + where(file) + " (it has: " + known + ")");
            continue;
        }
        signals.push_back(v);
    }
    if (signals.empty()) {
        // With names given, each miss has been reported already, so only an empty dump needs a
        // message.
        if (r.names.empty())
            m_terminal.out(where(file) + ": no signals recorded yet");
        return ok;
    }
    const int columns = CTerminalStreams::columns();
    if (!r.widthGiven && columns > 0) {
        std::size_t nameWidth = 0;
        for (const SVcdVariable* v : signals)
            nameWidth = std::max(nameWidth, v->fullName().size());
        // On 80 columns with a longest name of 12 characters this leaves 80 - 12 - 3 = 65; the
        // floor of 20 holds even when the names alone fill the terminal.
        r.options.width = std::max(20, columns - static_cast<int>(nameWidth) - 3);
    }
    // A column of 5 steps in a file with a timescale of 10 ns is shown as '50ns'.
    m_terminal.out(m_terminal.bold(where(file)) + "  (one column = "
                   + std::to_string(CWaveformDrawing::stepFor(dump, r.options) * dump.timescaleNumber)
                   + dump.timescaleUnit + ")");
    for (const std::string& row : CWaveformDrawing::draw(dump, signals, r.options))
        m_terminal.out(row);
    return ok;
}

} // namespace NHdl
