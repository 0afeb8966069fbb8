#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shellgrammar {

const char* const kFileSet = "a-zA-Z0-9@:<>_./\\";
const char* const kBreakpointFileSet = "a-zA-Z0-9:<>_./\\";
const char* const kScopeSet = "a-zA-Z0-9:<>_()\\$";
const char* const kTimeSet = "a-zA-Z0-9";
const char* const kNameSet = "a-zA-Z0-9:_";
const char* const kKindWordSet = "a-z";
const char* const kTypeSet = "a-zA-Z0-9:_() ";
const char* const kDeclaredTypeSet = "a-zA-Z0-9@:()<>_./\\";
const char* const kDeclaredKindSet = "a-zA-Z _()";
const char* const kModeSet = "a-zA-Z";
const char* const kLibraryNameSet = "a-zA-Z0-9_";
const char* const kLibraryPathSet = "a-zA-Z0-9@:<>$_./\\";

} // namespace shellgrammar
} // namespace NHdl
