#include "process/ReplyReader.h"

#include <algorithm>
#include <cstring>

namespace NHdl {

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The reply without its final line break, CR LF or a lone LF. Texts of
// fewer than three characters are left as they are, so that a reply that is
// nothing but one line break survives.
void removeFinalLineBreak(std::string& text)
{
    if (text.size() < 3 || text.back() != '\n')
        return;
    text.pop_back();
    if (text.back() == '\r')
        text.pop_back();
}

// Where the prompt ends in the text: its end once up to the allowed number
// of trailing line breaks are set aside, or npos.
std::size_t promptMatchEnd(std::string_view text, const std::string& prompt)
{
    if (prompt.empty())
        return std::string_view::npos;
    std::size_t end = text.size();
    for (std::size_t breaks = 0;; ++breaks) {
        if (end >= prompt.size() && text.compare(end - prompt.size(), prompt.size(), prompt) == 0)
            return end;
        if (end == 0 || !isLineBreak(text[end - 1]) || breaks == CReplyReader::kMaxBreaksAfterPrompt)
            return std::string_view::npos;
        --end;
    }
}

} // namespace

EPromptEnd promptEnd(std::string_view text, bool textIsWhole, const std::string& prompt)
{
    const std::size_t end = promptMatchEnd(text, prompt);
    if (end == std::string_view::npos)
        return EPromptEnd::none;
    const std::size_t at = end - prompt.size();
    const bool lineStart = at == 0 ? textIsWhole : isLineBreak(text[at - 1]);
    return lineStart && end == text.size() ? EPromptEnd::unambiguous : EPromptEnd::ambiguous;
}

std::string_view withoutPrompt(std::string_view text, const std::string& prompt)
{
    const std::size_t end = promptMatchEnd(text, prompt);
    return end == std::string_view::npos ? text : text.substr(0, end - prompt.size());
}

bool isEchoLine(std::string_view line, const std::string& command, const std::string& prompt, std::size_t* start)
{
    const std::string_view wanted = trimmed(command);
    if (wanted.empty())
        return false;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (prompt.empty() || line.compare(at, prompt.size(), prompt) != 0)
            break;
        at += prompt.size();
    }
    if (trimmed(line.substr(at)) != wanted)
        return false;
    if (start)
        *start = at;
    return true;
}

CReplyReader::CReplyReader(const SReadRules& rules, std::size_t limit, IReplyListener* listener)
    : m_rules(rules), m_limit(limit), m_listener(listener), m_preEcho(!trimmed(rules.echo).empty()),
      m_found(rules.keepMarkers.size(), false)
{
}

void CReplyReader::take(const char* data, std::size_t size)
{
    const char* end = data + size;
    while (data < end) {
        const char* nul = static_cast<const char*>(std::memchr(data, '\0', end - data));
        const char* stop = nul ? nul : end;
        if (stop > data)
            takePiece(data, static_cast<std::size_t>(stop - data));
        data = nul ? nul + 1 : end;
    }
    if (m_rules.stream && m_listener && !m_preEcho)
        m_listener->chunkDone();
    settle();
}

void CReplyReader::settle()
{
    const std::string& prompt = m_rules.prompt;
    if (m_preEcho) {
        // A prompt before the echo is a second one, printed unasked, when
        // the echo follows; when nothing follows, no echo came.
        m_state = promptEnd(m_pre, true, prompt) == EPromptEnd::none ? more : doneIfQuiet;
        return;
    }
    if (m_rules.stream) {
        // The line being read begins a line.
        const EPromptEnd end = promptEnd(m_line, true, prompt);
        m_state = end == EPromptEnd::unambiguous ? done : end == EPromptEnd::ambiguous ? doneIfQuiet : more;
        return;
    }
    const EPromptEnd end = promptEnd(m_last, m_seen <= m_last.size(), prompt);
    if (m_afterSecond) {
        // The reply has failed already: any prompt ends it, and so does
        // silence.
        m_state = end == EPromptEnd::none ? doneIfQuiet : done;
        return;
    }
    m_state = end == EPromptEnd::unambiguous ? done : end == EPromptEnd::ambiguous ? doneIfQuiet : more;
}

void CReplyReader::takePiece(const char* data, std::size_t size)
{
    if (m_preEcho)
        takePreEcho(data, size);
    else
        takeReply(data, size);
}

void CReplyReader::takePreEcho(const char* data, std::size_t size)
{
    // The usual case: the chunk begins with the echo, and goes to the reply
    // as it is.
    if (m_pre.empty()) {
        const std::string_view chunk(data, size);
        const std::size_t lineEnd = chunk.find('\n');
        std::size_t echoAt = 0;
        if (lineEnd != std::string_view::npos
            && isEchoLine(chunk.substr(0, lineEnd), m_rules.echo, m_rules.prompt, &echoAt) && echoAt == 0) {
            m_preEcho = false;
            takeReply(data, size);
            return;
        }
    }
    m_pre.append(data, size);
    for (;;) {
        const std::size_t lineEnd = m_pre.find('\n', m_preScanned);
        if (lineEnd == std::string::npos)
            break;
        std::size_t echoAt = 0;
        if (isEchoLine(std::string_view(m_pre).substr(m_preScanned, lineEnd - m_preScanned), m_rules.echo,
                       m_rules.prompt, &echoAt)) {
            const std::size_t replyStart = m_preScanned + echoAt;
            if (replyStart > 0 && m_listener)
                m_listener->unasked(std::string_view(m_pre).substr(0, replyStart));
            m_preEcho = false;
            std::string pre;
            pre.swap(m_pre);
            takeReply(pre.data() + replyStart, pre.size() - replyStart);
            return;
        }
        m_preScanned = lineEnd + 1;
    }
    // No reply begins with this much before its echo: what is there goes
    // out as unasked, the whole lines first.
    const std::size_t hold = std::max(kPreEchoHoldBytes, 2 * m_rules.echo.size());
    if (m_pre.size() > hold) {
        const std::size_t out = m_preScanned > 0 ? m_preScanned : m_pre.size();
        if (m_listener)
            m_listener->unasked(std::string_view(m_pre).substr(0, out));
        m_pre.erase(0, out);
        m_preScanned = 0;
    }
}

void CReplyReader::takeReply(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    if (m_rules.stream) {
        m_line.append(data, size);
        streamLines();
        return;
    }
    if (!m_afterSecond && !m_rules.secondStopMarker.empty()) {
        const std::size_t markerEnd = secondMarkerEnd(data, size);
        if (markerEnd != std::string::npos) {
            keepWhole(data, markerEnd);
            m_afterSecond = true;
            m_inMarkerLine = true;
            data += markerEnd;
            size -= markerEnd;
        }
    }
    if (m_inMarkerLine) {
        // The marker's line belongs to the reply whole; what follows it is
        // the trailing text.
        const char* lineEnd = static_cast<const char*>(std::memchr(data, '\n', size));
        const std::size_t inLine = lineEnd ? static_cast<std::size_t>(lineEnd - data) + 1 : size;
        keepWhole(data, inLine);
        data += inLine;
        size -= inLine;
        if (!lineEnd)
            return;
        m_inMarkerLine = false;
        m_last.clear();
        m_seen = 0;
    }
    keepWhole(data, size);
}

// How many bytes of the piece lie up to the end of the second stop marker,
// which may have begun in the bytes before; npos when it is not there.
std::size_t CReplyReader::secondMarkerEnd(const char* data, std::size_t size) const
{
    const std::string& marker = m_rules.secondStopMarker;
    const std::size_t length = marker.size();
    if (length > 1 && !m_last.empty()) {
        const std::size_t from = m_last.size() > length - 1 ? m_last.size() - (length - 1) : 0;
        std::string joined = m_last.substr(from);
        const std::size_t before = joined.size();
        joined.append(data, std::min(size, length - 1));
        const std::size_t at = joined.find(marker);
        if (at != std::string::npos)
            return at + length - before;
    }
    const std::size_t at = std::string_view(data, size).find(marker);
    return at == std::string_view::npos ? std::string::npos : at + length;
}

void CReplyReader::keepWhole(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    CGatheredText& target = m_afterSecond && !m_inMarkerLine ? m_trailing : m_text;
    const std::size_t room = m_limit > target.size() ? m_limit - target.size() : 0;
    if (size > room && !m_afterSecond)
        m_cut = true;
    target.append(data, std::min(size, room));
    remember(data, size);
}

// The last bytes read, enough to see the prompt with the line breaks after
// it and the byte before it, and a second stop marker begun in them.
void CReplyReader::remember(const char* data, std::size_t size)
{
    m_seen += size;
    const std::size_t keep =
        std::max(m_rules.prompt.size(), m_rules.secondStopMarker.size()) + kMaxBreaksAfterPrompt + 1;
    if (size >= keep) {
        m_last.assign(data + size - keep, keep);
        return;
    }
    m_last.append(data, size);
    if (m_last.size() > 2 * keep)
        m_last.erase(0, m_last.size() - keep);
}

void CReplyReader::streamLines()
{
    const std::string& prompt = m_rules.prompt;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = m_line.find_first_of("\r\n", at);
        if (end == std::string::npos)
            break;
        // A CR at the end may be the first half of a CR LF.
        if (m_line[end] == '\r' && end + 1 == m_line.size())
            break;
        const std::size_t next = m_line[end] == '\r' && m_line[end + 1] == '\n' ? end + 2 : end + 1;
        // A line that ends with the prompt, with only line breaks after it,
        // may be the prompt line: it stays until what follows shows which.
        const std::string_view line = std::string_view(m_line).substr(at, end - at);
        if (withoutPrompt(line, prompt).size() != line.size()
            && m_line.find_first_not_of("\r\n", next) == std::string::npos
            && m_line.size() - next < kMaxBreaksAfterPrompt)
            break;
        emitLine(at, end, next);
        at = next;
    }
    if (at > 0)
        m_line.erase(0, at);
    // A line without end is cut into pieces of a bound size.
    while (m_line.size() > kStreamLineBytes && m_line.find_first_of("\r\n") == std::string::npos) {
        emitLine(0, kStreamLineBytes, kStreamLineBytes);
        m_line.erase(0, kStreamLineBytes);
    }
}

void CReplyReader::emitLine(std::size_t start, std::size_t end, std::size_t next)
{
    const std::string_view line = std::string_view(m_line).substr(start, end - start);
    const std::string_view withEnd = std::string_view(m_line).substr(start, next - start);
    if (m_listener)
        m_listener->replyLine(line);
    if (m_lines++ == 0) {
        m_kept.append(withEnd);
        return;
    }
    bool needed = false;
    for (std::size_t i = 0; i < m_rules.keepMarkers.size(); ++i) {
        if (!m_found[i] && line.compare(0, m_rules.keepMarkers[i].size(), m_rules.keepMarkers[i]) == 0) {
            m_found[i] = true;
            needed = true;
        }
    }
    if (!needed) {
        keepTail(withEnd);
        return;
    }
    m_kept += m_tail;
    std::string().swap(m_tail);
    m_kept.append(withEnd);
}

void CReplyReader::keepTail(std::string_view text)
{
    m_tail.append(text);
    // Trimmed now and then, not at every line: each trim moves the tail.
    if (m_tail.size() <= 2 * kStreamTailBytes)
        return;
    const std::size_t cut = m_tail.size() - kStreamTailBytes;
    const std::size_t lineStart = m_tail.find('\n', cut);
    m_tail.erase(0, lineStart == std::string::npos ? cut : lineStart + 1);
}

SReply CReplyReader::finish(bool programEnded)
{
    if (m_preEcho) {
        // No echo came: what was read is the reply.
        m_preEcho = false;
        std::string pre;
        pre.swap(m_pre);
        takeReply(pre.data(), pre.size());
        settle();
    }
    SReply reply;
    if (m_rules.stream) {
        if (m_listener)
            m_listener->replyEnd(m_line);
        reply.text.reserve(m_kept.size() + m_tail.size() + m_line.size());
        reply.text.append(m_kept).append(m_tail).append(m_line);
        reply.end = programEnded ? EReplyEnd::programEnded : EReplyEnd::prompt;
    } else {
        reply.text = m_text.take();
        reply.trailing = m_trailing.take();
        if (m_afterSecond)
            reply.end = EReplyEnd::secondMarker;
        else if (programEnded)
            reply.end = EReplyEnd::programEnded;
        else
            reply.end = m_cut ? EReplyEnd::cut : EReplyEnd::prompt;
    }
    removeFinalLineBreak(reply.text);
    return reply;
}

} // namespace NHdl
