// trel-dap's framing under arbitrary bytes: what comes out depends on the
// bytes alone, never on the pieces they arrive in.

#include "FuzzTarget.h"

#include "apps/dap/DapFraming.h"

#include <algorithm>
#include <cstdint>

namespace NHdl {
namespace fuzz {

namespace {

// What a reader gave: one line per item, a message as its JSON text.
std::vector<std::string> readInPieces(const std::string& stream, std::size_t maxBody, std::size_t maxHeader,
                                      std::uint32_t seed, bool whole)
{
    CDapFrameReader reader(maxBody, maxHeader);
    std::vector<std::string> out;
    auto drain = [&]() {
        SDapIncoming item;
        while (reader.next(item)) {
            if (item.kind == SDapIncoming::Message) {
                // Taken only when shallow enough to copy and write out.
                TREL_FUZZ_CHECK(item.message.is_object());
                const std::string text = item.message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                TREL_FUZZ_CHECK(dapJsonDepth(text, CDapFrameReader::kMaxDepth) <= CDapFrameReader::kMaxDepth);
                out.push_back("m " + text);
            } else if (item.kind == SDapIncoming::Error) {
                TREL_FUZZ_CHECK(!item.error.empty());
                out.push_back("e " + item.error);
            } else {
                out.push_back("end");
            }
        }
    };
    std::size_t at = 0;
    while (at < stream.size()) {
        // Pieces from 1 byte to a little past the header limit.
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = whole ? stream.size() : 1 + (seed >> 8) % (maxHeader + 8);
        const std::size_t n = std::min(piece, stream.size() - at);
        reader.feed(stream.data() + at, n);
        at += n;
        drain();
    }
    reader.finish();
    drain();
    return out;
}

// The first byte picks the limits (small ones reach every refusal with a
// short input), the next four seed the piece sizes, the rest is the stream.
void framingTarget(const std::string& input)
{
    if (input.size() < 5)
        return;
    const unsigned char pick = static_cast<unsigned char>(input[0]);
    const std::size_t maxHeader = pick & 1 ? CDapFrameReader::kMaxHeader : 16 + (pick >> 1) % 64;
    const std::size_t maxBody = pick & 2 ? CDapFrameReader::kMaxRequest : (pick >> 2) % 200;
    std::uint32_t seed = 0;
    for (int i = 1; i < 5; ++i)
        seed = (seed << 8) | static_cast<unsigned char>(input[i]);
    const std::string stream = input.substr(5);
    const std::vector<std::string> whole = readInPieces(stream, maxBody, maxHeader, seed, true);
    TREL_FUZZ_CHECK(!whole.empty() && whole.back() == "end");
    TREL_FUZZ_CHECK(readInPieces(stream, maxBody, maxHeader, seed, false) == whole);
    TREL_FUZZ_CHECK(readInPieces(stream, maxBody, maxHeader, ~seed, false) == whole);
    // A message read is written out and read back the same.
    for (const std::string& item : whole) {
        if (item.compare(0, 2, "m ") != 0)
            continue;
        const std::string frame = dapFrame(nlohmann::json::parse(item.substr(2)));
        CDapFrameReader again(frame.size(), CDapFrameReader::kMaxHeader);
        again.feed(frame.data(), frame.size());
        SDapIncoming back;
        TREL_FUZZ_CHECK(again.next(back) && back.kind == SDapIncoming::Message);
        TREL_FUZZ_CHECK("m " + back.message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == item);
    }
}

} // namespace

const std::vector<SFuzzTarget>& dapTargets()
{
    static const std::vector<SFuzzTarget> targets = {
        {"dap_framing", framingTarget},
    };
    return targets;
}

} // namespace fuzz
} // namespace NHdl
