/*
 * A text passes only if the grammar consumes all of it; a refused one is quoted in the error line.
 */
#include "process/RunTimeText.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {

bool isRunTimeText(const std::string& text)
{
    namespace sc = boost::spirit::classic;
    const auto unit = sc::as_lower_d[sc::str_p("fs") | "ps" | "ns" | "us" | "ms" | "sec"];
    // Blanks count only before a unit, so "20 " is not full.
    return sc::parse(text.begin(), text.end(),
                     +sc::digit_p >> !(sc::ch_p('.') >> +sc::digit_p) >> !(*sc::ch_p(' ') >> unit))
        .full;
}

std::string runTimeRefusal(const std::string& text)
{
    return "Command not sent: '" + text + "' is not a time (a number and a unit, as in 20 ns)";
}

} // namespace NHdl
