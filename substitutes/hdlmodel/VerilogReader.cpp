// readVerilog: the preprocessor over the text, then the grammar read by
// VerilogModuleParser and the levels below it.
#include "substitutes/hdlmodel/VerilogModuleParser.h"
#include "substitutes/hdlmodel/VerilogPreprocessor.h"

namespace hdlmodel {

void setVerilogIncludeFolders(const std::vector<std::string>& folders)
{
    detail::VerilogPreprocessor::setIncludeFolders(folders);
}

ReadResult readVerilog(const std::string& path, const std::string& text)
{
    ReadResult result;
    result.file.path = path;
    result.file.language = Language::Verilog;
    detail::VerilogPreprocessor pre(result.diagnostics);
    const std::string expanded = pre.run(path, text, 0);
    detail::VerilogModuleParser parser(path, tokenize(expanded, Language::Verilog), result);
    parser.run();
    return result;
}

} // namespace hdlmodel
