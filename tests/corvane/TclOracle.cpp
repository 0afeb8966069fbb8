/*
 * Hands command lines to a real tclsh and turns its answers into readings. readWithTcl writes the
 * script and the hex-coded lines into a scratch folder, runs tclsh once for all of them and
 * decodes the file it printed. The script uses a new interpreter for each line, so no line can
 * affect the next, and prints one answer per line; readings therefore match the input by position.
 */
#include "TclOracle.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace NHdl {
namespace test {

namespace {

// Lines travel as hex both ways: no byte of them is lost to a file's or a
// channel's idea of line ends and encodings. They are read as UTF-8, as a
// console of today reads its input.
const char* const kScript = R"tcl(
proc record {args} { lappend ::calls $args; return "" }
proc hex {text} { binary scan [encoding convertto utf-8 $text] H* h; return $h }
set standIn [lindex $argv 1]
set in [open [lindex $argv 0] r]
fconfigure stdout -translation lf
while {[gets $in line] >= 0} {
    set text [encoding convertfrom utf-8 [binary format H* $line]]
    if {![info complete $text]} { puts incomplete; continue }
    set s [interp create]
    foreach v [$s eval {info globals}] {
        if {!$standIn || $v ne "env"} { catch {$s eval [list unset $v]} }
    }
    if {$standIn} {
        $s eval {set PathSeparator /; set Now {0 ns}; set now {0 ns}; set delta 0; set resolution {1 ns}}
    }
    foreach c [$s eval {info commands}] {
        if {$c ne "rename"} { catch {$s eval [list rename $c {}]} }
    }
    $s eval {rename rename {}}
    interp alias $s unknown {} record
    set ::calls {}
    if {[catch {$s eval $text} message]} {
        puts "error [hex $message]"
    } else {
        set out ok
        foreach call $::calls {
            set words {}
            foreach w $call { lappend words [hex $w] }
            append out " " [join $words ,]
        }
        puts $out
    }
    interp delete $s
}
)tcl";

// The bytes are taken as unsigned because a negative char would index outside the digits. "A"
// becomes 41.
std::string hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Expects pairs of hex digits: a single digit left at the end is dropped, and std::stoi throws on
// a pair that does not begin with a number.
std::string unhex(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// Empty parts are kept, which matters for empty Tcl words: "61,,62" gives three parts, the middle
// one empty. Empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::vector<STclReading> readWithTcl(const std::vector<std::string>& lines, bool standInVariables)
{
    std::vector<STclReading> readings;
    const support::CScratchFolder scratch("trel-tcl");
    const std::string& folder = scratch.path();
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before tclsh starts.
    std::ofstream(folder + "/oracle.tcl") << kScript;
    {
        // The inner block closes the file before the command runs; otherwise lines could still sit
        // in the buffer.
        std::ofstream input(folder + "/lines");
        for (const std::string& line : lines)
            input << hex(line) << "\n";
    }
    // Error output goes into the same file as the answers, so a complaint from tclsh itself ends
    // up in the failure message below.
    const std::string command = "'" TREL_TCLSH "' '" + folder + "/oracle.tcl' '" + folder + "/lines' "
        + (standInVariables ? "1" : "0") + " > '" + folder + "/readings' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream output(folder + "/readings");
    std::string line;
    while (std::getline(output, line)) {
        STclReading reading;
        if (line == "incomplete") {
            reading.outcome = STclReading::incomplete;
        } else if (line.compare(0, 6, "error ") == 0) {
            // Calls made before the error are not reported by the script, so the list stays empty
            // here.
            reading.outcome = STclReading::error;
            reading.message = unhex(line.substr(6));
        } else if (line.compare(0, 2, "ok") == 0) {
            reading.outcome = STclReading::ok;
            // A bare "ok" means that the line called nothing, as an empty line does. Otherwise
            // calls are parted by blanks and words by commas: "ok 6364,2f746d70" is one call, cd
            // with /tmp.
            if (line.size() > 2) {
                const std::vector<std::string> calls = split(line.substr(3), ' ');
                for (const std::string& call : calls) {
                    std::vector<std::string> words;
                    for (const std::string& word : split(call, ','))
                        words.push_back(unhex(word));
                    reading.calls.push_back(words);
                }
            }
        } else {
            ADD_FAILURE() << "tclsh said: " << line;
            continue;
        }
        readings.push_back(reading);
    }
    // Both checks let the function go on, so after a failure the caller may get fewer readings
    // than lines.
    EXPECT_EQ(0, status) << "tclsh did not run: " << command;
    EXPECT_EQ(lines.size(), readings.size()) << "tclsh read fewer lines than it was given";
    return readings;
}

std::string describe(const STclReading& reading)
{
    std::ostringstream out;
    switch (reading.outcome) {
    case STclReading::incomplete:
        return "incomplete";
    case STclReading::error:
        return "error: " + reading.message;
    case STclReading::ok:
        out << reading.calls.size() << " call(s)";
        for (const std::vector<std::string>& call : reading.calls) {
            out << " [";
            // Bars between the words show where each one ends, even if it contains blanks: "1
            // call(s) [cd|/my dir]".
            for (std::size_t i = 0; i < call.size(); ++i)
                out << (i ? "|" : "") << call[i];
            out << "]";
        }
        return out.str();
    }
    // Reached only if the outcome holds none of the three enumerators.
    return std::string();
}

} // namespace test
} // namespace NHdl
