// Small readers of reply texts that need no grammar.

#include "backends/corvane/CorvaneParsers.h"

#include "host/TrelUtils.h"

namespace NHdl {
namespace corvane {

// What the installation's own copy prints after the load command's echo.
const char* const kStartNotice =
    "# //  Corvane, the copy installed with the host\r\n"
    "# //  This copy serves the host's own simulation commands.\r\n"
    "# //  Start it from the host; it keeps no settings of its own.\r\n";

std::vector<std::string> replyLines(const std::string& reply)
{
    std::vector<std::string> lines = splitOutputLines(reply);
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

std::vector<std::string> refusalLines(const std::string& reply)
{
    std::vector<std::string> lines = replyLines(reply);
    std::vector<std::string> refusals;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("** Error") != std::string::npos)
            refusals.push_back(lines[i]);
    }
    return refusals;
}

CReplyLines replyLineReader(const std::string& reply)
{
    CReplyLines lines(reply);
    std::string_view echo;
    lines.next(echo);
    return lines;
}

std::string_view firstReplyLine(const std::string& reply)
{
    CReplyLines lines = replyLineReader(reply);
    std::string_view line;
    return lines.next(line) ? line : std::string_view();
}

// "examine {/top/count }" -> "# 42"; a value the program cannot read is
// reported with "can't read" or "** Error".
SObjectValue parseValue(const std::string& reply)
{
    SObjectValue value;
    if (reply.find("can't read") != std::string::npos || reply.find("** Error") != std::string::npos)
        return value;
    const std::vector<std::string> lines = replyLines(reply);
    if (lines.empty() || lines.front().empty() || lines.front()[0] != '#')
        return value;
    value.valid = true;
    value.text = lines.front().size() > 2 ? lines.front().substr(2) : std::string();
    return value;
}

// "describe {/top/state }" -> "# Enum state_t" and "# (idle, busy)" give
// "Enum state_t(idle, busy)".
SObjectType parseDescription(const std::string& reply)
{
    SObjectType type;
    if (reply.find("** Error") != std::string::npos)
        return type;
    std::string text;
    const std::vector<std::string> lines = replyLines(reply);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("# ") != std::string::npos)
            text += lines[i].substr(2);
    type.valid = true;
    type.kind = text;
    type.type = text;
    return type;
}

// "echo $PathSeparator" -> "# / ".
std::string parsePathSeparator(const std::string& reply)
{
    const std::vector<std::string> lines = replyLines(reply);
    if (lines.empty())
        return std::string();
    const std::string& line = lines.front();
    const std::string::size_type hash = line.find("# ");
    const std::string::size_type blank = line.rfind(' ');
    if (hash == std::string::npos || blank == std::string::npos || blank <= hash + 2)
        return std::string();
    return line.substr(hash + 2, blank - (hash + 2));
}

// "pwd" -> "# /work/sim": only the directory, without the line break and
// the prompt that follow it. The reply may be long (the program's own
// output before the prompt); only the line is copied.
std::string parseWorkingDirectory(const std::string& reply)
{
    const std::string::size_type hash = reply.find("# ");
    if (hash == std::string::npos)
        return std::string();
    const std::string::size_type start = hash + 2;
    const std::string::size_type end = reply.find_first_of("\r\n", start);
    return reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string filterStartNotice(const std::string& reply)
{
    const std::string::size_type lineFeed = reply.find('\n');
    if (lineFeed == std::string::npos)
        return reply;
    const std::string::size_type start = reply.find_first_not_of("\r\n", lineFeed);
    if (start == std::string::npos)
        return reply;
    const std::string notice = kStartNotice;
    if (reply.compare(start, notice.size(), notice) != 0)
        return reply;
    return reply.substr(0, start) + reply.substr(start + notice.size());
}

} // namespace corvane
} // namespace NHdl
