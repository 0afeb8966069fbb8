#include "output/TrelOutput.h"

#include "host/HdlProject.h"
#include "host/Logging.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"

namespace NHdl {

CTrelOutput::CTrelOutput(IAccessor* accessor) : m_errorOnceArmed(true), m_accessor(accessor) {}

CTrelOutput::~CTrelOutput() {}

// No project, no output: the host has nowhere to show it.
bool CTrelOutput::isEnabled()
{
    IHdlProject* project = m_accessor ? m_accessor->getProject() : nullptr;
    return project && project->isOutputEnabled();
}

void CTrelOutput::send(const std::string& line) { kvr::Logging::CustomMsg(line, kOutputFacility); }

void CTrelOutput::write(int, const std::string& text)
{
    if (isEnabled())
        send(text);
}

void CTrelOutput::writeGreen(int, const std::string& text)
{
    if (isEnabled())
        send(text + kGreenMarkup);
}

void CTrelOutput::writeBlue(int, const std::string& text)
{
    if (isEnabled())
        send(text + kBlueMarkup);
}

void CTrelOutput::writeError(int, const std::string& text)
{
    if (isEnabled())
        send(text + kErrorMarkup);
}

// Clearing is allowed even while output is off: the host may have switched
// it off after something was shown.
void CTrelOutput::clear(int) { kvr::Logging::ClearFacility(kOutputFacility, false); }

// A message that is lost because output is off does not use up the one
// chance to show it.
void CTrelOutput::writeErrorOnce(int pane, const std::string& text)
{
    if (!isEnabled())
        return;
    if (m_errorOnceArmed)
        writeError(pane, text);
    m_errorOnceArmed = false;
}

void CTrelOutput::rearmErrorOnce() { m_errorOnceArmed = true; }

} // namespace NHdl
