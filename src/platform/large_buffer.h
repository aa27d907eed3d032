#pragma once

#include <cstddef>

namespace platform {

// A block of memory of fixed size taken straight from the system, in huge
// pages where asked and where the system gives them: filling hundreds of
// megabytes of new records then costs a few hundred page faults instead of
// tens of thousands. Its content starts as zeros.
class LargeBuffer
{
public:
    LargeBuffer(std::size_t size, bool hugePages);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Null when the system refused the memory.
    char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release();

    void* m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform
