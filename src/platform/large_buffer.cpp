/*
 * Reserves an anonymous private mapping and, when huge pages are asked for, moves the usable start
 * up to the next 2 MiB boundary inside it. The object owns the mapping alone: moves hand it over
 * and leave the source empty, and release() unmaps the whole mapping, slack included, on
 * destruction or before a move assignment.
 */
#include "platform/large_buffer.h"

#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

} // namespace

LargeBuffer::LargeBuffer(std::size_t size, bool hugePages)
{
    // Mapped one huge page larger, so that the block can start on one.
    const std::size_t mappingSize = hugePages ? size + HugePage : size;
    void* mapping = ::mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    m_mapping = mapping;
    m_mappingSize = mappingSize;
    m_data = static_cast<char*>(mapping);
    m_size = size;
    if (hugePages) {
        // Rounds up to a multiple of 2 MiB. A mapping at 0x7f0000001000 gives a start of
        // 0x7f0000200000, 0x1ff000 bytes in, so size bytes still end within the extra page mapped.
        const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + HugePage - 1) & ~(HugePage - 1);
        m_data = reinterpret_cast<char*>(start);
#ifdef MADV_HUGEPAGE
        // Only advice: without huge pages the block works the same, slower.
        ::madvise(m_data, size, MADV_HUGEPAGE);
#endif
    }
}

LargeBuffer::~LargeBuffer()
{
    release();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : m_mapping(std::exchange(other.m_mapping, nullptr)),
      m_mappingSize(std::exchange(other.m_mappingSize, 0)), m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_mappingSize = std::exchange(other.m_mappingSize, 0);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void LargeBuffer::release()
{
    if (m_mapping) {
        ::munmap(m_mapping, m_mappingSize);
    }
    m_mapping = nullptr;
    m_mappingSize = 0;
    m_data = nullptr;
    m_size = 0;
}

} // namespace platform
