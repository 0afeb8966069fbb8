#include "AdapterClient.h"

namespace NHdl {
namespace test {

using nlohmann::json;

long long CAdapterClient::request(const std::string& command, const json& arguments)
{
    write(dapFrame({{"seq", ++m_seq}, {"type", "request"}, {"command", command}, {"arguments", arguments}}));
    return m_seq;
}

bool CAdapterClient::readUntil(const std::function<bool(const json&)>& wanted, std::chrono::seconds deadline)
{
    for (const json& m : m_messages) {
        if (wanted(m))
            return true;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        SDapIncoming item;
        while (m_reader.next(item)) {
            if (item.kind == SDapIncoming::Error) {
                m_garbage.push_back(item.error);
            } else if (item.kind == SDapIncoming::Message) {
                m_messages.push_back(item.message);
                if (wanted(m_messages.back()))
                    return true;
            }
        }
        if (m_outputEnded)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        char buffer[65536];
        const long n = readSome(buffer, sizeof buffer, left);
        if (n < 0) {
            m_outputEnded = true;
            m_reader.finish();
        } else if (n > 0) {
            m_reader.feed(buffer, static_cast<std::size_t>(n));
        }
    }
}

bool CAdapterClient::responseTo(long long seq, std::chrono::seconds deadline)
{
    return readUntil(
        [seq](const json& m) { return m.value("type", "") == "response" && m.value("request_seq", 0LL) == seq; },
        deadline);
}

} // namespace test
} // namespace NHdl
