#include "apps/dap/DapFraming.h"

#include "apps/common/HostText.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace NHdl {

namespace {

const char kEnd[] = "\r\n\r\n";
const std::size_t kEndSize = 4;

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

// A run of digits as a number; a number past what a size holds is the
// largest size, which is refused like any other too large.
std::size_t saturatedNumber(const std::string& digits)
{
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    std::size_t n = 0;
    for (char c : digits) {
        const std::size_t d = static_cast<std::size_t>(c - '0');
        if (n > (most - d) / 10)
            return most;
        n = n * 10 + d;
    }
    return n;
}

} // namespace

void CDapFrameReader::feed(const char* data, std::size_t size)
{
    if (m_finished)
        return;
    m_buffer.append(data, size);
    parse();
}

void CDapFrameReader::finish()
{
    if (m_finished)
        return;
    parse();
    m_finished = true;
    switch (m_state) {
    case sBody:
        error("the input ended inside a message (Content-Length " + std::to_string(m_length) + ", "
              + std::to_string(m_buffer.size()) + " bytes came)");
        break;
    case sSkipBody:
    case sSkipHeader:
        // What was refused has been said.
        break;
    case sHeader:
        if (m_buffer.find_first_not_of(" \t\r\n") != std::string::npos)
            error("the input ended inside a header: '" + sample(m_buffer) + "'");
        break;
    }
    m_buffer.clear();
    m_state = sHeader;
    SDapIncoming end;
    end.kind = SDapIncoming::End;
    m_ready.push_back(end);
}

bool CDapFrameReader::next(SDapIncoming& out)
{
    if (m_ready.empty())
        return false;
    out = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

void CDapFrameReader::error(const std::string& text)
{
    SDapIncoming item;
    item.kind = SDapIncoming::Error;
    item.error = text;
    m_ready.push_back(item);
}

void CDapFrameReader::parse()
{
    for (;;) {
        bool more = false;
        switch (m_state) {
        case sHeader:
            more = takeHeader();
            break;
        case sSkipHeader:
            more = skipHeader();
            break;
        case sBody:
            more = takeBody();
            break;
        case sSkipBody:
            more = skipBody();
            break;
        }
        if (!more)
            return;
    }
}

bool CDapFrameReader::takeHeader()
{
    // Blank lines between messages are harmless.
    const std::size_t start = m_buffer.find_first_not_of("\r\n");
    m_buffer.erase(0, start == std::string::npos ? m_buffer.size() : start);
    const std::size_t end = m_buffer.find(kEnd);
    // Decided by the bytes alone: a block that has not ended within the
    // limit is refused, whether it came whole or its end has yet to come.
    if (end == std::string::npos ? m_buffer.size() >= m_maxHeader : end + kEndSize > m_maxHeader) {
        // Only bytes that are here however the pieces came are quoted.
        error("a header block longer than " + std::to_string(m_maxHeader) + " bytes: '"
              + sample(m_buffer.substr(0, m_maxHeader)) + "'");
        m_state = sSkipHeader;
        return true;
    }
    if (end == std::string::npos)
        return false;
    // Bytes before a header (left over from a message whose length was
    // given too short) are reported, and reading goes on from the header.
    const std::size_t named = CHostText::lower(m_buffer.substr(0, end)).find("content-length");
    if (named != std::string::npos && named > 0 && m_buffer[named - 1] != '\n') {
        error("bytes outside any message: '" + sample(m_buffer.substr(0, named)) + "'");
        m_buffer.erase(0, named);
        return true;
    }
    const std::string header = m_buffer.substr(0, end);
    m_buffer.erase(0, end + kEndSize);
    readHeader(header);
    return true;
}

// A refused header block ends at its blank line; what follows is read as
// the next message would be.
bool CDapFrameReader::skipHeader()
{
    const std::size_t end = m_buffer.find(kEnd);
    if (end == std::string::npos) {
        // The end's first bytes may be the last ones here.
        if (m_buffer.size() > kEndSize - 1)
            m_buffer.erase(0, m_buffer.size() - (kEndSize - 1));
        return false;
    }
    m_buffer.erase(0, end + kEndSize);
    m_state = sHeader;
    return true;
}

void CDapFrameReader::readHeader(const std::string& header)
{
    bool haveLength = false;
    std::size_t length = 0;
    std::string lengthText;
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
            bad = "a header line without a colon: '" + sample(line) + "'";
            continue;
        }
        if (CHostText::lower(CHostText::trimmed(line.substr(0, colon))) != "content-length")
            continue;
        const std::string value = CHostText::trimmed(line.substr(colon + 1));
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
            bad = "Content-Length is no number: '" + sample(value) + "'";
            continue;
        }
        haveLength = true;
        length = saturatedNumber(value);
        lengthText = value;
    }
    if (!bad.empty()) {
        error(bad);
        return;
    }
    if (!haveLength) {
        error("a message without a Content-Length header: '" + sample(header) + "'");
        return;
    }
    m_length = length;
    if (length > m_maxBody) {
        // Refused before a byte of it is kept: an honest client's next
        // message starts after it.
        error("a message of " + sample(lengthText) + " bytes is larger than the "
              + std::to_string(m_maxBody) + " bytes a request may have; its bytes are skipped");
        m_state = sSkipBody;
        return;
    }
    m_state = sBody;
}

bool CDapFrameReader::takeBody()
{
    if (m_buffer.size() < m_length)
        return false;
    const std::string body = m_buffer.substr(0, m_length);
    m_buffer.erase(0, m_length);
    m_state = sHeader;
    if (dapJsonDepth(body, kMaxDepth) > kMaxDepth) {
        error("a message nested deeper than " + std::to_string(kMaxDepth) + " levels: '" + sample(body) + "'");
        return true;
    }
    SDapIncoming item;
    try {
        item.message = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        // The parser's text quotes the token it stopped at, which may be
        // most of the message.
        error("the message is no valid JSON: " + dapQuoted(e.what(), 200));
        return true;
    }
    if (!item.message.is_object()) {
        error("a message is a JSON object, not '" + sample(body) + "'");
        return true;
    }
    m_ready.push_back(std::move(item));
    return true;
}

bool CDapFrameReader::skipBody()
{
    const std::size_t n = std::min(m_length, m_buffer.size());
    m_buffer.erase(0, n);
    m_length -= n;
    if (m_length > 0)
        return false;
    m_state = sHeader;
    return true;
}

std::size_t dapJsonDepth(const std::string& text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string dapFrame(const nlohmann::json& message)
{
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string dapValidUtf8(const std::string& text)
{
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

std::string dapQuoted(const std::string& text, std::size_t limit) { return CHostText::cut(text, limit); }

} // namespace NHdl
