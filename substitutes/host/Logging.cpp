/*
 * Keeps a capped log of messages in memory for each facility name and hands every new message to a
 * sink, if one is set. Writing or clearing creates the facility's entry on first use, while the
 * query functions only look it up and report an unknown name as empty or zero.
 */
#include "host/Logging.h"

#include <deque>
#include <map>

namespace kvr {
namespace Logging {

namespace {

struct SFacility {
    std::deque<std::string> messages;
    // Sum of the sizes of the held messages; every push, pop and clear must adjust it, or trimming
    // works from a wrong total.
    std::size_t bytes = 0;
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
    SFacility& f = facilities()[facility];
    f.messages.push_back(message);
    f.bytes += message.size();
    // The oldest go first, as a terminal's scrollback does; the newest
    // stays even when it alone is larger.
    while (f.messages.size() > 1 && (f.messages.size() > kScrollbackMessages || f.bytes > kScrollbackBytes)) {
        f.bytes -= f.messages.front().size();
        f.messages.pop_front();
    }
    // Runs after storing and trimming, so a sink that calls messages() already finds this message.
    if (sink())
        sink()(facility, message);
}

void ClearFacility(const std::string& facility, bool)
{
    SFacility& f = facilities()[facility];
    f.messages.clear();
    f.bytes = 0;
    ++f.clears;
}

std::vector<std::string> messages(const std::string& facility)
{
    std::map<std::string, SFacility>::const_iterator it = facilities().find(facility);
    return it == facilities().end() ? std::vector<std::string>()
                                    : std::vector<std::string>(it->second.messages.begin(), it->second.messages.end());
}

int clearCount(const std::string& facility)
{
    std::map<std::string, SFacility>::const_iterator it = facilities().find(facility);
    return it == facilities().end() ? 0 : it->second.clears;
}

// Drops the clear counts along with the messages; the sink stays set.
void resetAll() { facilities().clear(); }

void setSink(Sink s) { sink() = s; }

} // namespace Logging
} // namespace kvr
