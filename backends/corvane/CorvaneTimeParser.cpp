// The simulation time after "echo $Now $delta":
//   echo $Now $delta
//   # 1500 ns 3
//   >

#include "backends/corvane/CorvaneParsers.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

SCurrentTime parseTime(const std::string& reply)
{
    SCurrentTime result;
    const std::vector<std::string> lines = replyLines(reply);
    if (lines.empty())
        return result;
    const std::string& line = lines.front();

    // Letters, digits, comma and full stop make a token: "1,500", "ns", "3".
    const sc::chset<char> token("a-zA-Z0-9,.");
    // Characters are appended one by one, so whatever matched before a
    // mismatch stays in the record.
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        line.begin(), line.end(),
        sc::str_p("# ")
            >> +token[sc::push_back_a(result.time)] >> *sc::space_p
            >> +token[sc::push_back_a(result.unit)] >> *sc::space_p
            >> +token[sc::push_back_a(result.delta)]
            >> *sc::anychar_p);
    result.valid = info.full;
    return result;
}

} // namespace corvane
} // namespace NHdl
