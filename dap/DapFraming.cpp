/*
 * Turns a byte stream into whole JSON messages, and messages back into framed bytes. Input is
 * appended to one buffer, from which a two-state loop, header or body, cuts as many items as the
 * bytes allow. Messages and errors go into the same queue, so they come out in input order, and
 * after a refused header or body the loop goes on with the bytes that follow. finish belongs after
 * the last feed, since it closes the reader and queues the End item. The outgoing half keeps no
 * state.
 */
#include "dap/DapFraming.h"

#include <cctype>
#include <cstdlib>

namespace NHdl {

namespace {

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values, which bytes above 0x7f would be where char is
    // signed, hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What a bad piece of input looked like, short and printable.
std::string sample(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, 40)) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7f ? c : '.';
    }
    return out + (text.size() > 40 ? "..." : "");
}

} // namespace

void CDapFrameReader::feed(const char* data, std::size_t size)
{
    if (finished_)
        return;
    buffer_.append(data, size);
    parse();
}

void CDapFrameReader::finish()
{
    // A second call does nothing, so the queue gets a single End item.
    if (finished_)
        return;
    parse();
    finished_ = true;
    if (inBody_)
        error("the input ended inside a message (Content-Length " + std::to_string(length_) + ", "
              + std::to_string(buffer_.size()) + " bytes came)");
    else if (buffer_.find_first_not_of(" \t\r\n") != std::string::npos)
        error("the input ended inside a header: '" + sample(buffer_) + "'");
    buffer_.clear();
    inBody_ = false;
    SDapIncoming end;
    end.kind = SDapIncoming::End;
    ready_.push_back(end);
}

bool CDapFrameReader::next(SDapIncoming& out)
{
    if (ready_.empty())
        return false;
    out = ready_.front();
    ready_.pop_front();
    return true;
}

void CDapFrameReader::error(const std::string& text)
{
    SDapIncoming item;
    item.kind = SDapIncoming::Error;
    item.error = text;
    ready_.push_back(item);
}

void CDapFrameReader::parse()
{
    for (;;) {
        if (!inBody_) {
            // Blank lines between messages are harmless.
            const std::size_t start = buffer_.find_first_not_of("\r\n");
            buffer_.erase(0, start == std::string::npos ? buffer_.size() : start);
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end == std::string::npos) {
                // Without this limit, input that brings no blank line would grow the buffer
                // without end.
                if (buffer_.size() > kMaxHeader) {
                    error("a header block longer than " + std::to_string(kMaxHeader) + " bytes: '"
                          + sample(buffer_) + "'");
                    buffer_.clear();
                }
                return;
            }
            // Bytes before a header (left over from a message whose length
            // was given too short) are reported, and reading goes on from
            // the header.
            const std::size_t named = lower(buffer_.substr(0, end)).find("content-length");
            // With "xyzContent-Length: 5" the name is found at 3, after a 'z', so three bytes are
            // dropped and the loop starts again with the name at 0. A name right after a line
            // break is an ordinary later header line, and nothing is dropped.
            if (named != std::string::npos && named > 0 && buffer_[named - 1] != '\n') {
                error("bytes outside any message: '" + sample(buffer_.substr(0, named)) + "'");
                buffer_.erase(0, named);
                continue;
            }
            const std::string header = buffer_.substr(0, end);
            // The block is removed, with its four closing bytes, before it is judged, so a refused
            // header cannot be read a second time.
            buffer_.erase(0, end + 4);
            bool haveLength = false;
            std::string bad;
            std::size_t at = 0;
            while (at <= header.size()) {
                std::size_t eol = header.find("\r\n", at);
                if (eol == std::string::npos)
                    eol = header.size();
                const std::string line = header.substr(at, eol - at);
                at = eol + 2;
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos) {
                    // One bad line refuses the whole block, even if another line gave a usable
                    // length; the last fault found is the one reported.
                    bad = "a header line without a colon: '" + sample(line) + "'";
                    continue;
                }
                if (lower(trim(line.substr(0, colon))) != "content-length")
                    continue;
                const std::string value = trim(line.substr(colon + 1));
                // Ten digits at most keep strtoull from overflowing, and a sign is refused because
                // it is no digit.
                if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos) {
                    bad = "Content-Length is no number: '" + sample(value) + "'";
                    continue;
                }
                const unsigned long long n = std::strtoull(value.c_str(), nullptr, 10);
                if (n > kMaxBody) {
                    bad = "Content-Length " + value + " is larger than " + std::to_string(kMaxBody) + " bytes";
                    continue;
                }
                haveLength = true;
                length_ = static_cast<std::size_t>(n);
            }
            if (!bad.empty()) {
                error(bad);
                continue;
            }
            if (!haveLength) {
                error("a message without a Content-Length header: '" + sample(header) + "'");
                continue;
            }
            inBody_ = true;
        }
        // inBody_ and length_ outlive the call, so a body that is still short is taken up again by
        // the next feed.
        if (buffer_.size() < length_)
            return;
        const std::string body = buffer_.substr(0, length_);
        buffer_.erase(0, length_);
        inBody_ = false;
        SDapIncoming item;
        try {
            item.message = nlohmann::json::parse(body);
        } catch (const nlohmann::json::exception& e) {
            error(std::string("the message is no valid JSON: ") + e.what());
            continue;
        }
        if (!item.message.is_object()) {
            error("a message is a JSON object, not '" + sample(body) + "'");
            continue;
        }
        ready_.push_back(item);
    }
}

std::string dapFrame(const nlohmann::json& message)
{
    // The length is counted after bad bytes were replaced, because U+FFFD takes three bytes in
    // UTF-8 and the body may have grown.
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string dapValidUtf8(const std::string& text)
{
    // Dumping as a JSON string does the repair, and parsing it again takes off the quotes and
    // escapes that dumping added.
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

} // namespace NHdl
