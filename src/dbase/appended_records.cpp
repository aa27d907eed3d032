/*
 * Stores fixed-length records in blocks that are never moved. reset sets the record length and how
 * many records fit in each block. append grows the storage one whole block at a time. locate maps
 * a record number to its block and offset, and copyOut and forEachRun walk contiguous runs through
 * locate.
 */
#include "dbase/appended_records.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

// The first block is 256 KiB and each later block is 8 MiB.
constexpr qint64 FirstBlockBytes = qint64(256) << 10;
constexpr qint64 BlockBytes = qint64(8) << 20;

} // namespace

void AppendedRecords::reset(int recordLength)
{
    clear();
    // The length is at least 1 to avoid division by zero. Each block holds at least one record,
    // even one longer than the block size. A length of 1000 gives 262 records in the first block
    // and 8388 in each later one.
    m_length = std::max(1, recordLength);
    m_perFirstBlock = quint32(std::max<qint64>(1, FirstBlockBytes / m_length));
    m_perBlock = quint32(std::max<qint64>(1, BlockBytes / m_length));
}

void AppendedRecords::clear()
{
    m_blocks.clear();
    m_count = 0;
    m_capacity = 0;
}

std::pair<const char*, quint32> AppendedRecords::locate(quint32 index) const
{
    if (index < m_perFirstBlock) {
        return {m_blocks[0].data() + qint64(index) * m_length, m_perFirstBlock - index};
    }
    const quint32 rest = index - m_perFirstBlock;
    const quint32 within = rest % m_perBlock;
    return {m_blocks[1 + rest / m_perBlock].data() + qint64(within) * m_length, m_perBlock - within};
}

const char* AppendedRecords::at(quint32 index) const
{
    return locate(index).first;
}

char* AppendedRecords::append()
{
    if (m_count == m_capacity) {
        const bool first = m_blocks.empty();
        const quint32 records = first ? m_perFirstBlock : m_perBlock;
        // Every block after the first is created with the flag set.
        platform::LargeBuffer block(size_t(qint64(records) * m_length), !first);
        if (!block.data()) {
            // If the allocation fails, null is returned and both count and capacity are left as
            // they were.
            return nullptr;
        }
        m_blocks.push_back(std::move(block));
        m_capacity += records;
    }
    // The slot returned is the one at the old count, which is then incremented.
    return at(m_count++);
}

void AppendedRecords::copyOut(quint32 index, quint32 count, char* into) const
{
    while (count > 0) {
        const auto [bytes, following] = locate(index);
        const quint32 n = std::min(count, following);
        std::memcpy(into, bytes, size_t(qint64(n) * m_length));
        into += qint64(n) * m_length;
        index += n;
        count -= n;
    }
}

bool AppendedRecords::forEachRun(const std::function<bool(const char*, qint64)>& write) const
{
    for (quint32 index = 0; index < m_count;) {
        const auto [bytes, following] = locate(index);
        // The last block may be only partly filled, so each run is capped at m_count.
        const quint32 n = std::min(following, m_count - index);
        if (!write(bytes, qint64(n) * m_length)) {
            return false;
        }
        index += n;
    }
    return true;
}

} // namespace dbase
