#include "output/TrelOutput.h"

#include "host/HdlProject.h"
#include "host/Logging.h"
#include "plugin/IAccessor.h"

namespace NHdl {

namespace {

// Every pane lands in this one facility; the pane number only says who
// writes.
const char* const kFacility = "HDL Simulation";

const char* const kGreen = "<!#!><color>green</color>";
const char* const kBlue = "<!#!><color>blue</color>";
const char* const kError = "<!#!><severity>3</severity>";

} // namespace

CTrelOutput::CTrelOutput(IAccessor* accessor) : errorOnceArmed_(true), accessor_(accessor) {}

CTrelOutput::~CTrelOutput() {}

// No project, no output: the host has nowhere to show it.
bool CTrelOutput::isEnabled()
{
    IHdlProject* project = accessor_ ? accessor_->getProject() : nullptr;
    return project && project->isOutputEnabled();
}

void CTrelOutput::send(const std::string& line) { kvr::Logging::CustomMsg(line, kFacility); }

void CTrelOutput::write(int, const std::string& text)
{
    if (isEnabled())
        send(text);
}

void CTrelOutput::writeGreen(int, const std::string& text)
{
    if (isEnabled())
        send(text + kGreen);
}

void CTrelOutput::writeBlue(int, const std::string& text)
{
    if (isEnabled())
        send(text + kBlue);
}

void CTrelOutput::writeError(int, const std::string& text)
{
    if (isEnabled())
        send(text + kError);
}

// Clearing is allowed even while output is off: the host may have switched
// it off after something was shown.
void CTrelOutput::clear(int) { kvr::Logging::ClearFacility(kFacility, false); }

// A message that is lost because output is off does not use up the one
// chance to show it.
void CTrelOutput::writeErrorOnce(int pane, const std::string& text)
{
    if (!isEnabled())
        return;
    if (errorOnceArmed_)
        writeError(pane, text);
    errorOnceArmed_ = false;
}

void CTrelOutput::rearmErrorOnce() { errorOnceArmed_ = true; }

} // namespace NHdl
