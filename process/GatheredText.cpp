#include "process/GatheredText.h"

#include "process/ChildProcessPlatform.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace NHdl {

namespace {

// Up to this size a reply is one growing text; past it, blocks of this size
// follow it. Both bound what the join holds beside the reply.
const std::size_t kHeadBytes = std::size_t(1) << 20;
const std::size_t kBlockBytes = std::size_t(1) << 20;

} // namespace

CGatheredText::~CGatheredText() { releaseBlocks(); }

void CGatheredText::append(const char* data, std::size_t size)
{
    m_size += size;
    if (m_blocks.empty()) {
        const std::size_t toHead = std::min(size, kHeadBytes > m_head.size() ? kHeadBytes - m_head.size() : 0);
        m_head.append(data, toHead);
        data += toHead;
        size -= toHead;
    }
    while (size > 0) {
        if (m_blocks.empty() || m_blocks.back().used == kBlockBytes) {
            char* block = childplatform::allocateBlock(kBlockBytes);
            if (!block) {
                m_size -= size;
                throw std::bad_alloc();
            }
            m_blocks.push_back(SBlock{block, 0});
        }
        SBlock& last = m_blocks.back();
        const std::size_t piece = std::min(size, kBlockBytes - last.used);
        std::memcpy(last.data + last.used, data, piece);
        last.used += piece;
        data += piece;
        size -= piece;
    }
}

std::string CGatheredText::take()
{
    std::string text;
    if (m_blocks.empty()) {
        text.swap(m_head);
    } else {
        // Reserved, the text's pages are taken only as the copies reach
        // them, while the blocks already copied go back.
        text.reserve(m_size);
        text.append(m_head);
        std::string().swap(m_head);
        for (SBlock& block : m_blocks) {
            text.append(block.data, block.used);
            childplatform::releaseBlock(block.data, kBlockBytes);
            block.data = nullptr;
        }
        m_blocks.clear();
    }
    m_size = 0;
    return text;
}

void CGatheredText::releaseBlocks()
{
    for (const SBlock& block : m_blocks)
        childplatform::releaseBlock(block.data, kBlockBytes);
    m_blocks.clear();
}

} // namespace NHdl
