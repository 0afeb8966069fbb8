/*
 * Keeps messages in memory by facility and passes each new one to an optional sink. The map and
 * sink are function-local statics, so they are ready even when another static initializer logs
 * first.
 */
#include "host/Logging.h"

#include <map>

namespace kvr {
namespace Logging {

namespace {

struct SFacility {
    std::vector<std::string> messages;
    int clears = 0;
};

std::map<std::string, SFacility>& facilities()
{
    static std::map<std::string, SFacility> all;
    return all;
}

Sink& sink()
{
    static Sink current;
    return current;
}

} // namespace

void CustomMsg(const std::string& message, const std::string& facility)
{
    // Stored before the sink runs, so a sink calling messages() finds it.
    facilities()[facility].messages.push_back(message);
    if (sink())
        sink()(facility, message);
}

void ClearFacility(const std::string& facility, bool)
{
    SFacility& f = facilities()[facility];
    // The entry itself stays, since it holds the clear count; resetAll drops both.
    f.messages.clear();
    ++f.clears;
}

std::vector<std::string> messages(const std::string& facility)
{
    std::map<std::string, SFacility>::const_iterator it = facilities().find(facility);
    return it == facilities().end() ? std::vector<std::string>() : it->second.messages;
}

int clearCount(const std::string& facility)
{
    std::map<std::string, SFacility>::const_iterator it = facilities().find(facility);
    return it == facilities().end() ? 0 : it->second.clears;
}

void resetAll() { facilities().clear(); }

void setSink(Sink s) { sink() = s; }

} // namespace Logging
} // namespace kvr
