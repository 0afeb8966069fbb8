#pragma once
// The Debug Adapter Protocol's base protocol: each message is a JSON object
// after a header block ("Content-Length: N\r\n\r\n"). The reader takes bytes
// as they come, in pieces of any size, and hands out whole messages; a
// message it cannot take becomes an error item, after which it reads on.
// What comes out depends only on the bytes, never on where the pieces end.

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
    // A request is a command and its arguments: the largest a client sends
    // (the breakpoints of a file, an expression) is far below this. A larger
    // one is refused by its header, and its body is skipped unread.
    static const std::size_t kMaxRequest = 1024u * 1024u;
    // Bytes up to and including the blank line that ends a header block.
    static const std::size_t kMaxHeader = 8u * 1024u;
    // Copying, comparing and writing out a JSON value recurse once per
    // level: a message nested deeper is refused before it is parsed.
    static const std::size_t kMaxDepth = 100;

    // Other limits: a reader of trel-dap's own output (its tests) takes
    // the larger messages trel-dap may send; the fuzzing reaches the limits
    // with short inputs.
    explicit CDapFrameReader(std::size_t maxBody = kMaxRequest, std::size_t maxHeader = kMaxHeader)
        : m_maxBody(maxBody), m_maxHeader(maxHeader)
    {
    }

    void feed(const char* data, std::size_t size);
    // The input ended: what is left is a message cut short (an error) or
    // nothing; then an End item.
    void finish();
    // The next whole message or error, in input order.
    bool next(SDapIncoming& out);

private:
    enum EState { sHeader, sSkipHeader, sBody, sSkipBody };
    void parse();
    // Each takes what it can from the buffer; false when it needs more.
    bool takeHeader();
    bool skipHeader();
    bool takeBody();
    bool skipBody();
    void readHeader(const std::string& header);
    void error(const std::string& text);

    std::size_t m_maxBody;
    std::size_t m_maxHeader;
    std::string m_buffer;
    EState m_state = sHeader;
    std::size_t m_length = 0;  // the body's length, or what is left to skip of it
    bool m_finished = false;
    std::deque<SDapIncoming> m_ready;
};

// How deeply a JSON text nests its arrays and objects, counted without
// parsing it (brackets in strings do not count); counting stops past
// `limit`, so the result is at most limit + 1.
std::size_t dapJsonDepth(const std::string& text, std::size_t limit);

// One message as it goes out: header and body. Texts that are not UTF-8
// (a simulator's bytes) have U+FFFD in place of the bad sequences.
std::string dapFrame(const nlohmann::json& message);
// The same repair for a single text.
std::string dapValidUtf8(const std::string& text);
// A text of the client's as an error message quotes it: at most
// `limit` bytes (cut at a character's start), then how long it was.
std::string dapQuoted(const std::string& text, std::size_t limit = 80);

} // namespace NHdl
