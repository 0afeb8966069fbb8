/*
 * Gives a test its own scratch folder, made by the constructor and deleted with everything in it
 * by the destructor. The script is written there, and the argument text names it together with the
 * transcript path, from which the test later reads what the peer was sent.
 */
#include "PeerFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace processtest {

CPeerFiles::CPeerFiles()
{
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char pattern[] = "/tmp/trel-process-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no scratch folder");
    folder_ = pattern;
}

CPeerFiles::~CPeerFiles()
{
    std::string command = "rm -rf '" + folder_ + "'";
    int ignored = std::system(command.c_str());
    (void)ignored;
}

std::string CPeerFiles::script(const std::string& text, const std::string& extraWords)
{
    const std::string path = folder_ + "/script.txt";
    writeFile(path, text);
    std::string args = "\"" + path + "\" \"" + transcriptPath() + "\"";
    if (!extraWords.empty())
        args += " " + extraWords;
    return args;
}

std::string CPeerFiles::transcript() const { return readFile(transcriptPath()); }

std::string peerProgram() { return SCRIPTED_PEER; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace processtest
