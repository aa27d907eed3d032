#pragma once

#include "platform/large_buffer.h"

#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

namespace dbase {

// The records a transaction adds to a table, held until its commit. They
// live in large blocks that never move: a copy of a year adds hundreds of
// megabytes, which a growing array would copy again at every doubling and
// fault in page by page. The first block is small (most transactions add a
// few records), the others large and in huge pages. Records are numbered
// from 0 and never cross a block.
class AppendedRecords
{
public:
    void reset(int recordLength);
    void clear();

    quint32 count() const { return m_count; }
    qint64 bytes() const { return qint64(m_count) * m_length; }

    // Room for one more record, at the end; null when no memory is left.
    char* append();
    char* at(quint32 index) { return const_cast<char*>(std::as_const(*this).at(index)); }
    const char* at(quint32 index) const;
    // Copies count records from index on.
    void copyOut(quint32 index, quint32 count, char* into) const;
    // The records in order, as long runs: (bytes, length) per block.
    bool forEachRun(const std::function<bool(const char* bytes, qint64 length)>& write) const;

private:
    // The block of a record and how many records of it follow from there.
    std::pair<const char*, quint32> locate(quint32 index) const;

    int m_length = 1;
    quint32 m_perFirstBlock = 1;
    quint32 m_perBlock = 1;
    quint32 m_capacity = 0;
    quint32 m_count = 0;
    std::vector<platform::LargeBuffer> m_blocks;
};

} // namespace dbase
