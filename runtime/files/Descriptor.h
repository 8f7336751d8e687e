/*
 * Owns a single descriptor, with -1 meaning none. Moving hands it over so that only one owner
 * closes it, and copying is not allowed.
 */
#pragma once

// An open file descriptor that closes itself.

#include <unistd.h>
#include <utility>

namespace runtime {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Swapping gives the previously held descriptor to other, which closes it when other is
        // destroyed.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace runtime
