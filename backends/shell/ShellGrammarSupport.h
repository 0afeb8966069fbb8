#pragma once
// What the shell's reply grammars share: the character sets of the shell's
// texts and the small actors that fill records. Only the grammar
// translation units include this (Spirit compiles slowly).

#include <boost/spirit/include/classic.hpp>
#include <boost/spirit/include/classic_actor.hpp>
#include <boost/spirit/include/phoenix1.hpp>

#include <string>

namespace NHdl {
namespace shell {

// Character-set definitions in chset notation: x-y is a range, every
// other character stands for itself. Names of files, folders and libraries
// have no set: they are texts (textSet) that their form's own punctuation
// ends.
extern const char* const kScopeSet;         // a-zA-Z0-9:<>_()$ and backslash
extern const char* const kTimeSet;          // a-zA-Z0-9
extern const char* const kNameSet;          // a-zA-Z0-9:_
extern const char* const kKindWordSet;      // a-z
extern const char* const kTypeSet;          // a-zA-Z0-9:_() and blank
extern const char* const kDeclaredTypeSet;  // a-zA-Z0-9@:()<>_./ backslash and blank
extern const char* const kDeclaredKindSet;  // a-zA-Z _()
extern const char* const kModeSet;          // a-zA-Z

// Every character but the control characters, the bytes of UTF-8
// sequences among them: what a file, folder or library name may hold
// ("50% done", "O'Brien's", "a,b", "my-lib", "%TEMP%" are names too).
boost::spirit::classic::chset<char> textSet();

// Appends the matched text to a string field.
struct SAppendText {
    explicit SAppendText(std::string& target) : m_target(target) {}
    template <typename IteratorT>
    void operator()(IteratorT first, IteratorT last) const { m_target.append(first, last); }

private:
    std::string& m_target;
};

inline SAppendText append_text(std::string& target) { return SAppendText(target); }

// Any remaining text; always matches.
inline boost::spirit::classic::kleene_star<boost::spirit::classic::anychar_parser> rest()
{
    return *boost::spirit::classic::anychar_p;
}

// Zero or more control or white-space characters.
inline boost::spirit::classic::kleene_star<
    boost::spirit::classic::alternative<boost::spirit::classic::space_parser,
                                        boost::spirit::classic::cntrl_parser> >
line_space()
{
    using namespace boost::spirit::classic;
    return *(space_p | cntrl_p);
}

// Matches the whole text from its first character.
template <typename ParserT>
bool parseWhole(const std::string& text, const ParserT& parser)
{
    return boost::spirit::classic::parse(text.begin(), text.end(), parser).full;
}

// Matches from the first character as far as the parser goes.
template <typename ParserT>
bool parsePrefix(const std::string& text, const ParserT& parser)
{
    return boost::spirit::classic::parse(text.begin(), text.end(), parser).hit;
}

} // namespace shell
} // namespace NHdl
