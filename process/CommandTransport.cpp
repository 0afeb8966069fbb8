#include "process/CommandTransport.h"

#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "plugin/IAccessor.h"


namespace NHdl {

namespace {

const int kDialoguePane = 1;

// The text with its control characters spelled out, so that the user sees
// what was refused: "lib\nquit" rather than a broken line.
std::string visible(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

CCommandTransport::CCommandTransport(IAccessor* accessor, const std::string& prompt,
                                     const std::string& secondStopMarker)
    : accessor_(accessor), prompt_(prompt), child_(secondStopMarker)
{
}

bool CCommandTransport::admit(const std::string& text)
{
    if (child_.isBusy() || !child_.isRunning())
        return false;
    if (text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos)
        return true;
    if (accessor_) {
        if (boost::shared_ptr<ITrelOutput> out = accessor_->getOutput())
            out->writeError(kDialoguePane, "Command not sent, it holds a line break or NUL: " + visible(text));
    }
    return false;
}

void CCommandTransport::send(const std::string& text)
{
    if (accessor_) {
        if (boost::shared_ptr<ITrelLog> log = accessor_->getLog())
            log->logCommand(text);
    }
    child_.write(text + "\n");
}

std::string CCommandTransport::receive()
{
    std::string reply = child_.readUntil(prompt_);
    if (accessor_) {
        if (boost::shared_ptr<ITrelLog> log = accessor_->getLog())
            log->logReply(reply);
    }
    return reply;
}

} // namespace NHdl
