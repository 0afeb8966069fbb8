/*
 * Checks a time text by its characters alone, without parsing it, and words the refusal.
 */
#include "process/RunTimeText.h"

namespace NHdl {

bool isRunTimeText(const std::string& text, const std::string& interpreted)
{
    // Looks past leading blanks, so " -all" is refused too.
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '-')
        return false;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f || interpreted.find(c) != std::string::npos)
            return false;
    }
    return true;
}

std::string runTimeRefusal(const std::string& text)
{
    return "Command not sent: '" + text + "' is not a time the simulator can be given as it is (a number and a unit, "
           "as in 20 ns)";
}

} // namespace NHdl
