// Plain lines only: Windows has no GNU readline, so there is no editing,
// history or completion, and a typed line reaches the host only when the
// console hands it over.

#include "apps/trelhost/LineReader.h"

#include "apps/trelhost/Interrupt.h"

namespace NHdl {

bool CLineReader::readlineBuilt() { return false; }

CLineReader::CLineReader(std::istream& in, bool interactive, const std::string& historyFile, Completer)
    : m_in(in), m_interactive(interactive), m_editing(false), m_historyFile(historyFile),
      m_handledPresses(CInterrupt::count())
{
}

CLineReader::~CLineReader() {}

void CLineReader::remember(const std::string&) {}

bool CLineReader::readEdited(const std::string& prompt, std::string& line) { return readPlain(prompt, line); }

bool CLineReader::takeTypedAhead(std::string&) { return false; }

} // namespace NHdl
