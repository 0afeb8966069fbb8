// The program's standard input and output, and its Ctrl+C.
#pragma once

#include <atomic>
#include <string>

namespace corvanesim {

class Console {
public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // One line without its line end; false at the end of input. An
    // interrupt received before the line is dropped.
    bool readLine(std::string& line);
    // The whole text in one write where the system allows it.
    void write(const std::string& text);
    // Set by SIGINT while a command is being worked on; SIGINT while the
    // program waits for a command is ignored.
    std::atomic<bool>& interruptFlag();
    void clearInterrupt();

private:
    std::string buffer_;
};

// The folder the program was started from (for std-libraries.ini).
std::string programDirectory();
std::string currentDirectory();
bool changeDirectory(const std::string& dir, std::string* error);

} // namespace corvanesim
