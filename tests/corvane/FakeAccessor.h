#pragma once
// The smallest accessor a back end needs: an output window and a command
// log that remember what they were given. Every other sibling is absent.

#include "output/ITrelOutput.h"
#include "tests/support/FakeAccessor.h"

#include <string>
#include <vector>

namespace NHdl {
namespace test {

struct SOutputLine {
    int pane;
    std::string style; // "plain", "green", "blue", "error"
    std::string text;
};

class CRecordingOutput : public ITrelOutput {
public:
    void write(int pane, const std::string& text) override { lines.push_back({pane, "plain", text}); }
    void writeGreen(int pane, const std::string& text) override { lines.push_back({pane, "green", text}); }
    void writeBlue(int pane, const std::string& text) override { lines.push_back({pane, "blue", text}); }
    void writeError(int pane, const std::string& text) override { lines.push_back({pane, "error", text}); }
    void clear(int) override { lines.clear(); }
    void writeErrorOnce(int pane, const std::string& text) override
    {
        if (armed)
            writeError(pane, text);
        armed = false;
    }
    void rearmErrorOnce() override { armed = true; }

    // The texts of one style, in order.
    std::vector<std::string> texts(const std::string& style) const;
    // Every text, in order, whatever its style.
    std::string all() const;

    std::vector<SOutputLine> lines;
    bool armed = true;
};

using support::CRecordingLog;

// No managers and no project; output and log record.
using CFakeAccessor = support::TRecordingAccessor<CRecordingOutput>;

} // namespace test
} // namespace NHdl
