// readVhdl and the entries both readers share; the VHDL grammar itself is
// read by VhdlUnitParser and the levels below it.
#include "substitutes/hdlmodel/VhdlUnitParser.h"

namespace hdlmodel {

bool ReadResult::hasErrors() const
{
    // Entries whose error flag is clear do not count, so a list holding only those, or an empty
    // list, gives false.
    for (const Diagnostic& d : diagnostics)
        if (d.error)
            return true;
    return false;
}

const char* unitKindWord(UnitKind kind)
{
    switch (kind) {
    case UnitKind::Entity: return "entity";
    case UnitKind::Architecture: return "architecture";
    case UnitKind::Package: return "package";
    case UnitKind::PackageBody: return "package body";
    case UnitKind::Configuration: return "configuration";
    case UnitKind::Module: return "module";
    }
    return "unit";
}

Language languageOfPath(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // Only the text after the last dot counts: "top.tb.sv" gives "sv" and so Verilog. Without a
    // dot the extension is empty and the file is taken as VHDL.
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "v" || ext == "sv" || ext == "vl" || ext == "V")
        return Language::Verilog;
    return Language::Vhdl;
}

ReadResult readVhdl(const std::string& path, const std::string& text)
{
    ReadResult result;
    result.file.path = path;
    result.file.language = Language::Vhdl;
    // The parser fills result by reference while run() goes. A SyntaxError raised during run() is
    // caught there, so the caller still gets the units read before it, with complete set to false.
    detail::VhdlUnitParser parser(path, tokenize(text, Language::Vhdl), result);
    parser.run();
    return result;
}

ReadResult readSource(const std::string& path, const std::string& text, Language language)
{
    return language == Language::Verilog ? readVerilog(path, text) : readVhdl(path, text);
}

} // namespace hdlmodel
