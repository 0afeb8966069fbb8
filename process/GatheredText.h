#pragma once
// The kept text of one reply as it arrives. A small reply grows as one
// text. A large one is gathered in blocks taken straight from the system
// and joined once, when it is taken, into a text of its final size, each
// block given back as soon as it is copied: one text grown by doubling holds
// the old and the new buffer at once at each growth, twice the reply at the
// last.

#include <cstddef>
#include <string>
#include <vector>

namespace NHdl {

class CGatheredText {
public:
    CGatheredText() = default;
    ~CGatheredText();
    CGatheredText(const CGatheredText&) = delete;
    CGatheredText& operator=(const CGatheredText&) = delete;

    std::size_t size() const { return m_size; }
    void append(const char* data, std::size_t size);
    // All that was gathered, in one text; afterwards nothing is.
    std::string take();

private:
    struct SBlock {
        char* data;
        std::size_t used;
    };
    void releaseBlocks();

    std::string m_head;
    std::vector<SBlock> m_blocks;
    std::size_t m_size = 0;
};

} // namespace NHdl
