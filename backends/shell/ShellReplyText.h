#pragma once
// Plain text handling of the shell's replies that is not a grammar of its
// own: cutting the prompt off a reply and reading the leading digits of
// the process-id reply.

#include <string>

namespace NHdl {

extern const char* const kShellPrompt; // "shl> "

// A reply without the prompt that ends it and without the line breaks
// around that prompt: "78.25\r\nshl> " gives "78.25". Text before the
// last line break stays as the shell printed it.
std::string cutShellPrompt(const std::string& reply);

// The leading decimal digits of a text as an int; 0 when it starts with
// no digit or the digits do not fit an int. "1234\nshl> " gives 1234.
int parseLeadingNumber(const std::string& text);

} // namespace NHdl
