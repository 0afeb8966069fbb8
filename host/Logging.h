#pragma once
/// @file
/// kvr::Logging: the host's logging service, named output-window facilities.
// The stand-in keeps every message in memory, readable by tests, and passes
// each one to an optional sink as it arrives.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kvr {
/// The host's logging service: named facilities of its output window. The
/// plug-in writes everything the user is to see to the facility
/// "HDL Simulation". Main thread only.
namespace Logging {

/// Writes @p message to the facility named @p facility; the plug-in's
/// markup in the message is the output window's to render.
void CustomMsg(const std::string& message, const std::string& facility);
/// Empties the facility named @p facility. The flag is the host's own; the
/// plug-in passes false.
void ClearFacility(const std::string& facility, bool flag);

/// Of the stand-in only: how much of a facility it keeps, as a terminal's
/// scrollback: the newest messages, at most this many and this many bytes.
/// A long simulation run prints without end; the window must not grow
/// with it.
constexpr std::size_t kScrollbackMessages = 20000;
/// The scrollback's size in bytes (see kScrollbackMessages).
constexpr std::size_t kScrollbackBytes = 4 * 1024 * 1024;
/// Of the stand-in only, never called by the plug-in: the messages written
/// to @p facility since it was last emptied, in order, as far as its
/// scrollback keeps them.
std::vector<std::string> messages(const std::string& facility);
/// Of the stand-in only: how often ClearFacility() was called for
/// @p facility.
int clearCount(const std::string& facility);
/// Of the stand-in only: forgets every facility's messages and counts.
void resetAll();
/// Of the stand-in only: a function given each message as it is written.
typedef std::function<void(const std::string& facility, const std::string& message)> Sink;
/// Of the stand-in only: @p sink gets every message from now on (an empty
/// one gets nothing).
void setSink(Sink sink);

} // namespace Logging
} // namespace kvr
