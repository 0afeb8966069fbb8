// scriptedpeer SCRIPT [TRANSCRIPT|- [WORD...]]: plays a simulator from a script (see
// README.md). Every byte read from standard input goes to the transcript at
// once, so a test sees exactly what the command writer sent.

#include "PeerIo.h"
#include "PeerScript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const int kWaitFileMilliseconds = 60000;

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

class CPeer {
public:
    CPeer(peer::SScript& script, int argc, char** argv)
        : script_(script), argc_(argc), argv_(argv) {}

    // Returns the exit status: the script's number after an exit action, 0 at the end of input, 1
    // when reading fails.
    int run();

private:
    // Runs a block; false when it ended the peer (exit), with code_ set.
    bool runBlock(peer::SBlock& block, const std::string& command);
    bool flush();
    // Runs the interrupt block when a SIGINT is pending; false on exit.
    bool handleInterrupt();
    bool waitInterrupt();
    // Waits until the file exists, taking interrupts meanwhile; false on exit.
    bool waitFile(const std::string& path);
    // An interrupt is pending that the script's interrupt block takes.
    bool stopsOnInterrupt() const
    {
        return peer::io::interruptPending() && !inInterrupt_
               && script_.interruptMode == peer::SScript::InterruptActions;
    }

    // Not a copy: run() marks the used blocks in it, so the script must outlive this object.
    peer::SScript& script_;
    int argc_;
    char** argv_;
    std::string pending_;
    int code_ = 0;
    // Set while the interrupt block runs, so that a further SIGINT stays pending instead of
    // starting the block inside itself.
    bool inInterrupt_ = false;
    int interruptsTaken_ = 0; // SIGINTs handled so far
};

bool CPeer::flush()
{
    bool ok = peer::io::writeOut(pending_.data(), pending_.size());
    // Emptied even when the write failed, so the same bytes are not tried again.
    pending_.clear();
    return ok;
}

bool CPeer::handleInterrupt()
{
    if (!peer::io::interruptPending() || inInterrupt_)
        return true;
    // Taken before the block runs: a SIGINT that arrives during the block is then a new one and is
    // handled after it.
    peer::io::takeInterrupt();
    if (script_.interruptMode == peer::SScript::InterruptActions && !inInterrupt_)
        ++interruptsTaken_;
    if (script_.interruptMode != peer::SScript::InterruptActions)
        return true;
    inInterrupt_ = true;
    bool goOn = runBlock(script_.interrupt, std::string());
    inInterrupt_ = false;
    return goOn;
}

bool CPeer::waitInterrupt()
{
    for (;;) {
        if (peer::io::interruptPending() && !inInterrupt_)
            return handleInterrupt();
        peer::io::waitInterrupt();
    }
}

bool CPeer::waitFile(const std::string& path)
{
    // The test creates the file when it has seen what it waits for: a
    // release that does not depend on how quickly either side runs. A
    // minute at most, so that a test that never makes the file still ends.
    for (int waited = 0; waited < kWaitFileMilliseconds && !fileExists(path); waited += 2) {
        if (!handleInterrupt())
            return false;
        peer::io::sleepMs(2);
    }
    return true;
}

bool CPeer::runBlock(peer::SBlock& block, const std::string& command)
{
    // A SIGINT taken while this block ran already satisfies its waitint:
    // the interrupt may come before the block reaches it.
    const int takenBefore = interruptsTaken_;
    for (const peer::SAction& action : block.actions) {
        switch (action.kind) {
        case peer::SAction::Print:
            pending_ += action.text;
            break;
        case peer::SAction::Echo:
            pending_ += command;
            pending_ += '\n';
            break;
        case peer::SAction::Repeat: {
            if (action.text.empty())
                break;
            const size_t piece = 1u << 20;
            unsigned long long left = action.count;
            while (left > 0) {
                pending_ += action.text;
                --left;
                if (pending_.size() >= piece) {
                    if (!flush())
                        return true; // reader gone: nothing more to say
                    // A program told to stop stops its flood.
                    if (stopsOnInterrupt())
                        break;
                }
            }
            break;
        }
        case peer::SAction::Pause:
            flush();
            peer::io::sleepMs(action.count);
            break;
        case peer::SAction::PrintErr:
            flush();
            peer::io::writeErr(action.text.data(), action.text.size());
            break;
        case peer::SAction::PrintEnv: {
            const char* value = std::getenv(action.text.c_str());
            pending_ += value ? value : "<unset>";
            pending_ += '\n';
            break;
        }
        case peer::SAction::PrintPid:
            pending_ += std::to_string(peer::io::processId());
            pending_ += '\n';
            break;
        case peer::SAction::PrintArgs:
            for (int i = 0; i < argc_; ++i) {
                pending_ += '[';
                pending_ += argv_[i];
                pending_ += "]\n";
            }
            break;
        case peer::SAction::Touch:
            // The output before it has been written when the file appears.
            flush();
            std::ofstream(action.text).close();
            break;
        case peer::SAction::WaitInt:
            flush();
            if (interruptsTaken_ == takenBefore && !waitInterrupt())
                return false;
            break;
        case peer::SAction::WaitFile:
            flush();
            if (!waitFile(action.text))
                return false;
            break;
        case peer::SAction::Exit:
            flush();
            code_ = static_cast<int>(action.count);
            return false;
        }
        if (!handleInterrupt())
            return false;
    }
    if (block.prompt)
        pending_ += script_.prompt;
    flush();
    return true;
}

int CPeer::run()
{
    if (script_.hasStart) {
        if (!runBlock(script_.start, std::string()))
            return code_;
    } else {
        pending_ = script_.prompt;
        flush();
    }

    std::string line;
    char buffer[65536];
    for (;;) {
        // An interrupt that ends readInput() comes back here through "continue" and is handled
        // before reading resumes.
        if (!handleInterrupt())
            return code_;
        std::size_t n = 0;
        const peer::io::EInput input = peer::io::readInput(buffer, sizeof buffer, n);
        if (input == peer::io::InputInterrupt)
            continue;
        if (input == peer::io::InputError)
            return 1;
        // A last line without a line break is in the transcript but gets no answer.
        if (input == peer::io::InputEnd)
            return 0;
        peer::io::writeTranscript(buffer, n);
        // A read may end anywhere. If "ru" is followed by "n\nst", the command is "run" and "st"
        // waits here for its rest.
        line.append(buffer, n);
        std::string::size_type end;
        while ((end = line.find('\n')) != std::string::npos) {
            // Only the '\n' is removed. A sender that ends lines with "\r\n" leaves a '\r' on the
            // command, which the pattern must then include.
            std::string command = line.substr(0, end);
            line.erase(0, end + 1);
            peer::SBlock* chosen = nullptr;
            peer::SBlock* fallback = nullptr;
            for (peer::SBlock& block : script_.replies) {
                // A spent "once" block is passed over, so a later block with the same pattern
                // answers the next time.
                if (block.once && block.used)
                    continue;
                if (block.kind == peer::SBlock::Default) {
                    // The first default is only remembered, wherever it stands, and is used when
                    // no other block fits. Among the others the first hit in file order wins.
                    if (!fallback)
                        fallback = &block;
                    continue;
                }
                // regex_match needs the whole command to fit: the expression "run" does not take
                // "run 10".
                bool hit = block.kind == peer::SBlock::Exact
                               ? block.pattern == command
                               : std::regex_match(command, block.regex);
                if (hit) {
                    chosen = &block;
                    break;
                }
            }
            if (!chosen)
                chosen = fallback;
            // A command nobody answers still gets the prompt, so a sender waiting for it does not
            // hang.
            if (!chosen) {
                pending_ = script_.prompt;
                flush();
                continue;
            }
            chosen->used = true;
            if (!runBlock(*chosen, command))
                return code_;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "scriptedpeer: usage: scriptedpeer SCRIPT [TRANSCRIPT|- [WORD...]]\n");
        return 2;
    }
    // Opened as binary to get the bytes unchanged; parseScript() removes the '\r' of CRLF lines
    // itself.
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "scriptedpeer: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    peer::SScript script;
    std::string error;
    if (!peer::parseScript(text.str(), script, error)) {
        std::fprintf(stderr, "scriptedpeer: %s\n", error.c_str());
        return 2;
    }

    // Without a name, or with "-", no transcript is opened and writeTranscript() does nothing.
    if (argc >= 3 && std::strcmp(argv[2], "-") != 0 && !peer::io::openTranscript(argv[2])) {
        std::fprintf(stderr, "scriptedpeer: cannot write %s\n", argv[2]);
        return 2;
    }
    // Needs the interrupt mode, so it follows the parsing, and it must precede run(), whose waits
    // rely on what it creates.
    if (!peer::io::setUp(script.interruptMode))
        return 2;

    CPeer peerProgram(script, argc, argv);
    int code = peerProgram.run();
    peer::io::closeTranscript();
    return code;
}
