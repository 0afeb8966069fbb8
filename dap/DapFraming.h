#pragma once
// The Debug Adapter Protocol's base protocol: each message is a JSON object
// after a header block ("Content-Length: N\r\n\r\n"). The reader takes bytes
// as they come, in pieces of any size, and hands out whole messages; a
// message it cannot take becomes an error item, after which it reads on.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <string>

namespace NHdl {

struct SDapIncoming {
    enum EKind { Message, Error, End };
    EKind kind = Message;
    nlohmann::json message;  // a JSON object, for Message
    std::string error;       // what was wrong, for Error
};

class CDapFrameReader {
public:
    // Larger bodies and header blocks are refused: no client sends them,
    // and a wrong length must not make the adapter hold gigabytes.
    static const std::size_t kMaxBody = 64u * 1024u * 1024u;
    static const std::size_t kMaxHeader = 8u * 1024u;

    void feed(const char* data, std::size_t size);
    // The input ended: what is left is a message cut short (an error) or
    // nothing; then an End item.
    void finish();
    // The next whole message or error, in input order.
    bool next(SDapIncoming& out);

private:
    void parse();
    void error(const std::string& text);

    std::string buffer_;
    bool inBody_ = false;
    std::size_t length_ = 0;
    bool finished_ = false;
    std::deque<SDapIncoming> ready_;
};

// One message as it goes out: header and body. Texts that are not UTF-8
// (a simulator's bytes) have U+FFFD in place of the bad sequences.
std::string dapFrame(const nlohmann::json& message);
// The same repair for a single text.
std::string dapValidUtf8(const std::string& text);

} // namespace NHdl
