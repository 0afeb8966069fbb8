// The sibling utility library. Where callers leave a choice open, the
// choice is said at the function.

#include "host/TrelUtils.h"

#include "host/Filesystem.h"
#include "host/InterfaceManager.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace {

bool isBasicIdentifier(const std::string& name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_')
            return false;
    }
    return true;
}

bool isExtendedIdentifier(const std::string& name)
{
    if (name.size() < 2 || name[0] != '\\' || name[name.size() - 1] != '\\')
        return false;
    // Inside, a backslash only stands doubled.
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == '\\') {
            if (i + 2 >= name.size() || name[i + 1] != '\\')
                return false;
            ++i;
        }
    }
    return true;
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

// A plain identifier (a letter, then letters, digits and underscores) and a
// name already written as an extended identifier pass unchanged; anything
// else becomes an extended identifier: backslashes around it, inner
// backslashes doubled. An empty name stays empty.
std::string escapeIdentifier(const std::string& name)
{
    if (name.empty() || isBasicIdentifier(name) || isExtendedIdentifier(name))
        return name;
    std::string escaped = "\\";
    for (std::size_t i = 0; i < name.size(); ++i) {
        escaped += name[i];
        if (name[i] == '\\')
            escaped += '\\';
    }
    escaped += '\\';
    return escaped;
}

// Every extended identifier in a (possibly hierarchical) name loses its
// delimiting backslashes, and a doubled backslash inside it becomes one.
std::string removeEscapedIdentifiers(const std::string& name)
{
    std::string out;
    bool inside = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (inside && i + 1 < name.size() && name[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        inside = !inside;
    }
    return out;
}

// The labelled kinds (1 to 92) are VHDL's, and so are back end A's
// "Process" and "Subprogram"; the Verilog words (Module, Register, Net,
// Integer) and the language-neutral ones (Root, ImmediateAssert,
// Statement, Assertion) are not, nor is "unknown".
bool isVhdlObjectKind(EObjectKind kind)
{
    if (kind >= okLibrary && kind <= okRfsuGsp)
        return true;
    return kind == okProcess || kind == okSubprogram;
}

// Lines end at CR LF, at LF and at a lone CR. Empty lines between two line
// ends are kept; a text that ends with a line end gives no empty last line.
std::vector<std::string> splitOutputLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        current += c;
        pending = true;
    }
    if (pending)
        lines.push_back(current);
    return lines;
}

// scope + separator + name; no separator is doubled when the scope already
// ends with one or the name starts with one, and an empty scope leaves the
// names as they are.
std::vector<SObject> prependObjectsWithHierarchy(std::string scope,
                                                 const std::vector<SObject>& objects,
                                                 const std::string& separator)
{
    std::vector<SObject> out;
    out.reserve(objects.size());
    const bool scopeEnds = !scope.empty() && !separator.empty()
        && scope.compare(scope.size() - std::min(scope.size(), separator.size()), separator.size(), separator) == 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SObject object = objects[i];
        if (!scope.empty()) {
            const bool nameStarts = !separator.empty() && object.name.compare(0, separator.size(), separator) == 0;
            object.name = (scopeEnds || nameStarts) ? scope + object.name : scope + separator + object.name;
        }
        out.push_back(object);
    }
    return out;
}

// Local objects are those that carry a value: constants, generics,
// variables, ports and the signal kinds, and back end A's Register, Net
// and Integer. Scopes and statements (processes, blocks, architectures,
// instances, subprograms) are left out.
std::vector<SObject> filterLocalObjects(const std::vector<SObject>& objects)
{
    std::vector<SObject> out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const EObjectKind k = objects[i].kind;
        const bool keep = (k >= okConstant && k <= okSignalParameter && k != okCogElaboratedObject
                           && k != okPartialSource)
            || k == okRegister || k == okNet || k == okInteger;
        if (keep)
            out.push_back(objects[i]);
    }
    return out;
}

// The full form starts with the separator and uses it between every level:
// "/" and ":" outside an extended identifier become the separator, and a
// missing leading separator is added ("top/clk" with ':' gives ":top:clk").
std::string waveNameStr2FullHierPathItem(const std::string& name, char separator)
{
    std::string out;
    bool inside = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '\\')
            inside = !inside;
        else if (!inside && (c == '/' || c == ':'))
            c = separator;
        out += c;
    }
    if (out.empty() || out[0] != separator)
        out.insert(out.begin(), separator);
    return out;
}

// "_<n>" goes before the extension of the file name: wave.vcd, 2 gives
// wave_2.vcd; a name without extension gets it at the end.
std::string genNumeratedFileName(const std::string& base, int number)
{
    const std::size_t slash = base.find_last_of("/\\");
    const std::size_t dot = base.find_last_of('.');
    const std::string suffix = "_" + std::to_string(number);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1
        || (slash == std::string::npos && dot == 0))
        return base + suffix;
    return base.substr(0, dot) + suffix + base.substr(dot);
}

// Deletes every existing numbered file of the base name whose number is
// at least `from`, whatever gaps lie between them.
void removeExistingNumeratedFileNames(const std::string& base, int from)
{
    namespace fs = std::filesystem;
    const fs::path basePath(base);
    fs::path directory = basePath.parent_path();
    if (directory.empty())
        directory = ".";
    const std::string stemPrefix = basePath.stem().string() + "_";
    const std::string extension = basePath.extension().string();
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string stem = p.stem().string();
        if (p.extension().string() != extension || stem.compare(0, stemPrefix.size(), stemPrefix) != 0)
            continue;
        const std::string digits = stem.substr(stemPrefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::atoi(digits.c_str()) >= from) {
            std::error_code removeError;
            fs::remove(p, removeError);
        }
    }
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The tail must match whole trailing segments: the text equals the tail,
// or the character before the tail is one of the separator characters (or
// the tail itself starts with one). "top:u1:clk" ends with "clk" and with
// "u1:clk"; "top:xclk" does not end with "clk".
bool endsWithNoCase(const std::string& text, const std::string& tail, const std::string& separator)
{
    if (tail.empty() || tail.size() > text.size())
        return false;
    const std::size_t start = text.size() - tail.size();
    if (!equalNoCase(text.substr(start), tail))
        return false;
    if (start == 0 || separator.empty())
        return true;
    return separator.find(text[start - 1]) != std::string::npos || separator.find(tail[0]) != std::string::npos;
}

bool filePathsEqual(const std::string& a, const std::string& b)
{
    return kvr::filesystem::path(a) == kvr::filesystem::path(b);
}

ITrel* ITrelInterfacesHelper::getTrel()
{
    ZebD::InterfaceFactory* factory = ZebD::InterfaceManager::instance().getFactory("ITrel");
    if (!factory)
        return nullptr;
    // The root derives from ZebD::Interface first, as the factory hands it out.
    return static_cast<ITrel*>(factory->createInterface());
}

boost::shared_ptr<IWaveformsManager> getWaveformsManager()
{
    ITrel* trel = ITrelInterfacesHelper::getTrel();
    return trel ? trel->getWaveformsManager() : boost::shared_ptr<IWaveformsManager>();
}

} // namespace NHdl
