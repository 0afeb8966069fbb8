#pragma once
// An output window and a command log that remember what they were given,
// in order: every write with its pane and kind, every command and reply.

#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"

#include <ostream>
#include <string>
#include <vector>

namespace NHdl {
namespace support {

enum class EWrite { Plain, Green, Blue, Error };

inline std::ostream& operator<<(std::ostream& out, EWrite kind)
{
    static const char* const names[] = {"plain", "green", "blue", "error"};
    return out << names[static_cast<int>(kind)];
}

struct SWrite {
    int pane;
    EWrite kind;
    std::string text;
};

// writeErrorOnce shows its text until the next rearm, as the real output
// does; clear forgets what was written.
class CRecordingOutput : public ITrelOutput {
public:
    void write(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Plain, text}); }
    void writeGreen(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Green, text}); }
    void writeBlue(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Blue, text}); }
    void writeError(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Error, text}); }
    void clear(int) override { writes.clear(); }
    void writeErrorOnce(int pane, const std::string& text) override
    {
        if (armed)
            writeError(pane, text);
        armed = false;
    }
    void rearmErrorOnce() override { armed = true; }

    // The writes of one kind, texts only.
    std::vector<std::string> texts(EWrite kind) const
    {
        std::vector<std::string> out;
        for (const SWrite& w : writes)
            if (w.kind == kind)
                out.push_back(w.text);
        return out;
    }
    // Every text, one a line, whatever its kind: for failure messages.
    std::string all() const
    {
        std::string out;
        for (const SWrite& w : writes)
            out += w.text + "\n";
        return out;
    }

    std::vector<SWrite> writes;
    bool armed = true;
};

class CRecordingLog : public ITrelLog {
public:
    void logCommand(const std::string& text) override { commands.push_back(text); }
    void logReply(const std::string& reply) override { replies.push_back(reply); }
    void reopen() override { ++reopens; }
    void logUnasked(const std::string& text) override { unasked.push_back(text); }

    std::vector<std::string> commands;
    std::vector<std::string> replies;
    std::vector<std::string> unasked;
    int reopens = 0;
};

} // namespace support
} // namespace NHdl
