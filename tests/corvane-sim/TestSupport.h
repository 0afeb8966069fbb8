// Small helpers of the Corvane stand-in tests: a scratch folder, a text
// file reader and a VCD reader.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace csimtest {

// A fresh folder below the system's temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern is copied into a
        // writable buffer that ends with a null character.
        std::string pattern = (std::filesystem::temp_directory_path() / "csim-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        path_ = made ? made : "";
    }
    ~ScratchDir()
    {
        // With an error code argument remove_all reports failures there instead of throwing, which
        // matters in a destructor. The empty path left by a failed mkdtemp is skipped.
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(file(name));
        out << text;
    }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a VCD file says: its sections, its variables and the value of each
// identifier code at each time.
struct VcdVar {
    std::string type;
    int width = 0;
    // Links the variable to its entries in VcdData::changes. Variables declared with the same code
    // share one list of changes.
    std::string code;
    std::string name;
    std::string scope; // "top/u1"
};

struct VcdData {
    // Set only once the whole text has been read. After a failure, error holds the reason and the
    // other members keep what was read up to that point.
    bool valid = false;
    std::string error;
    std::string timescale;
    bool hasDate = false, hasVersion = false;
    std::vector<VcdVar> vars;
    // Each list is in file order, so its times never decrease; valueAt relies on this.
    std::map<std::string, std::vector<std::pair<long long, std::string>>> changes; // code → (time, value)

    // Gives the first match or null. The pointer refers into vars, so it must not outlive this
    // object or a change to that vector.
    const VcdVar* var(const std::string& scope, const std::string& name) const
    {
        for (const VcdVar& v : vars)
            if (v.scope == scope && v.name == name)
                return &v;
        return nullptr;
    }
    // The value of a code at a time (the last change at or before it).
    std::string valueAt(const std::string& code, long long t) const
    {
        // Stays empty for an unknown code and for a time before the code's first change.
        std::string v;
        auto it = changes.find(code);
        if (it == changes.end())
            return v;
        // The last match wins, also among changes at one time: with (0, x), (5, 0), (5, 1) the
        // value at 4 is x and at 5 it is 1.
        for (const auto& c : it->second)
            if (c.first <= t)
                v = c.second;
        return v;
    }
};

// A strict reader: every keyword section must end with $end, times must
// not decrease, every change must name a declared code.
inline VcdData parseVcd(const std::string& text)
{
    VcdData d;
    std::istringstream in(text);
    std::vector<std::string> tokens;
    std::string tok;
    // Splitting at white space makes line breaks irrelevant: a section may be on one line or
    // spread over several.
    while (in >> tok)
        tokens.push_back(tok);
    std::vector<std::string> scope;
    std::size_t k = 0;
    auto fail = [&](const std::string& why) {
        d.valid = false;
        d.error = why;
        return d;
    };
    // True until $enddefinitions. Declarations are accepted only while it is set, times and value
    // changes only afterwards.
    bool definitions = true;
    // -1 means that no time has been read yet, which is how a change ahead of the first time is
    // noticed.
    long long now = -1;
    while (k < tokens.size()) {
        const std::string t = tokens[k];
        if (definitions) {
            if (t == "$date" || t == "$version" || t == "$timescale" || t == "$comment") {
                std::string body;
                ++k;
                // The words are joined with single blanks, so "$timescale 1 ns $end" gives "1 ns"
                // whatever the spacing in the file.
                while (k < tokens.size() && tokens[k] != "$end")
                    body += (body.empty() ? "" : " ") + tokens[k++];
                if (k >= tokens.size())
                    return fail(t + " without $end");
                ++k;
                if (t == "$date") d.hasDate = true;
                if (t == "$version") d.hasVersion = true;
                if (t == "$timescale") d.timescale = body;
                continue;
            }
            if (t == "$scope") {
                // Expects exactly a kind, a name and $end after the keyword. Only the name is
                // kept.
                if (k + 3 >= tokens.size() || tokens[k + 3] != "$end")
                    return fail("bad $scope");
                scope.push_back(tokens[k + 2]);
                k += 4;
                continue;
            }
            if (t == "$upscope") {
                if (scope.empty() || k + 1 >= tokens.size() || tokens[k + 1] != "$end")
                    return fail("bad $upscope");
                scope.pop_back();
                k += 2;
                continue;
            }
            if (t == "$var") {
                VcdVar v;
                if (k + 5 >= tokens.size())
                    return fail("short $var");
                v.type = tokens[k + 1];
                v.width = std::atoi(tokens[k + 2].c_str());
                v.code = tokens[k + 3];
                v.name = tokens[k + 4];
                // Tokens between the name and $end, such as a separate bit range "[7:0]", are
                // skipped and do not become part of the name.
                std::size_t e = k + 5;
                while (e < tokens.size() && tokens[e] != "$end")
                    ++e;
                if (e >= tokens.size())
                    return fail("$var without $end");
                // Open scopes are joined from the outermost inwards: top and then u1 give
                // "top/u1".
                for (std::size_t s = 0; s < scope.size(); ++s)
                    v.scope += (s ? "/" : "") + scope[s];
                d.vars.push_back(v);
                k = e + 1;
                continue;
            }
            if (t == "$enddefinitions") {
                if (!scope.empty())
                    return fail("open scope at $enddefinitions");
                definitions = false;
                k += 2;
                continue;
            }
            return fail("unexpected " + t + " in the header");
        }
        if (t[0] == '#') {
            const long long tm = std::atoll(t.c_str() + 1);
            // An equal time is accepted, so the same time may be written twice in a row.
            if (tm < now)
                return fail("time goes back at " + t);
            now = tm;
            ++k;
            continue;
        }
        // These words only bracket value changes. The changes between them are read like all
        // others, and their closing $end is passed over here.
        if (t == "$dumpvars" || t == "$end" || t == "$dumpall" || t == "$dumpon" || t == "$dumpoff") {
            ++k;
            continue;
        }
        std::string value, code;
        // A vector change takes two tokens: "b1010 !" gives value 1010 for code "!".
        if (t[0] == 'b' || t[0] == 'B') {
            if (k + 1 >= tokens.size())
                return fail("vector change without code");
            value = t.substr(1);
            code = tokens[k + 1];
            k += 2;
        } else {
            // A scalar change is one token, with the value in its first character: "1!" gives
            // value 1 for code "!".
            value = t.substr(0, 1);
            code = t.substr(1);
            ++k;
        }
        bool known = false;
        for (const VcdVar& v : d.vars)
            known = known || v.code == code;
        if (!known)
            return fail("change of unknown code " + code);
        if (now < 0)
            return fail("change before the first time");
        d.changes[code].push_back({now, value});
    }
    // Empty text ends up here as well, since the loop never ran.
    if (definitions)
        return fail("no $enddefinitions");
    d.valid = true;
    return d;
}

} // namespace csimtest
