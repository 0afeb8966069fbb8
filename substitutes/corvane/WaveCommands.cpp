// VCD recording: vcd files, vcd file, vcd add, vcd flush.
#include "substitutes/corvane/CorvaneSim.h"

#include "substitutes/hdlmodel/Vcd.h"

namespace corvanesim {

using namespace hdlmodel;

void CorvaneSim::vcd(const std::vector<Word>& words, Reply& r)
{
    if (words.size() < 2) {
        r.error("(vcd) Usage: vcd files|file|add|flush ...");
        return;
    }
    if (!needSimulation("vcd", r))
        return;
    const std::string& sub = words[1].text;
    std::string error;
    if (sub == "files" || sub == "file") {
        if (words.size() < 3) {
            r.error("(vcd) Usage: vcd " + sub + " <file>");
            return;
        }
        for (std::size_t k = 2; k < words.size(); ++k)
            if (!sim_->vcd().openFile(trimmed(words[k].text), sim_->now(), &error))
                r.error("(vcd) " + error);
        // A later "vcd add" without -file goes to this file, the first one named. "vcd files"
        // leaves the default as it was.
        if (sub == "file")
            defaultVcd_ = trimmed(words[2].text);
        return;
    }
    if (sub == "add") {
        std::string file = defaultVcd_;
        bool recursive = false;
        std::vector<std::string> targets;
        // The words are read to the end before a target is traced, so -file and -r hold for the
        // whole command wherever they stand, and the last -file wins.
        for (std::size_t k = 2; k < words.size(); ++k) {
            const std::string& w = words[k].text;
            if (w == "-file" && k + 1 < words.size())
                file = trimmed(words[++k].text);
            else if (w == "-r")
                recursive = true;
            else
                targets.push_back(trimmed(w));
        }
        if (targets.empty()) {
            r.error("(vcd) Usage: vcd add [-file <file>] [-r] <signal>...");
            return;
        }
        for (const std::string& t : targets) {
            // These forms pass an empty scope path to traceScope. Only a negative result is a
            // failure; zero is not reported.
            if (t == ":*" || t == "/*" || t == "*") {
                if (sim_->traceScope(file, "", recursive, &error) < 0)
                    r.error("(vcd) " + error);
                continue;
            }
            if (t.size() > 2 && t.compare(t.size() - 2, 2, "/*") == 0) {
                if (sim_->traceScope(file, t.substr(0, t.size() - 2), recursive, &error) < 0)
                    r.error("(vcd) " + error);
                continue;
            }
            // A target that fails is reported and the remaining ones are still traced.
            if (!sim_->traceObject(file, t, &error))
                r.error("(vcd) " + error);
        }
        return;
    }
    if (sub == "flush") {
        // Without file names one flushAll call does the work; otherwise the named files are
        // flushed one by one, and a failure does not stop the rest.
        if (words.size() == 2) {
            if (!sim_->vcd().flushAll(sim_->now(), &error))
                r.error("(vcd) " + error);
            return;
        }
        for (std::size_t k = 2; k < words.size(); ++k)
            if (!sim_->vcd().flush(trimmed(words[k].text), sim_->now(), &error))
                r.error("(vcd) " + error);
        return;
    }
    r.error("(vcd) Unknown subcommand \"" + sub + "\".");
}

} // namespace corvanesim
