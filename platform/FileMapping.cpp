/*
 * Open raises the status step by step, from cannot-open through cannot-map to mapped, so each
 * early return already carries the right outcome. A mapped object owns its view, and destruction
 * and move assignment both release it through Reset.
 */
#include "platform/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

FileMapping::~FileMapping() { Reset(); }

FileMapping::FileMapping(FileMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      status_(std::exchange(other.status_, Status::kCannotOpen)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  // Without this test a self-move would unmap the view it is meant to keep.
  if (this != &other) {
    Reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    status_ = std::exchange(other.status_, Status::kCannotOpen);
  }
  return *this;
}

FileMapping FileMapping::Open(const std::string& path) {
  FileMapping m;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return m;
  // Only a regular file is a file to load: a folder or a device opens on
  // POSIX but is no more loadable than a missing file.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return m;
  }
  m.status_ = Status::kCannotMap;
  m.size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a zero length, so an empty file ends here as kCannotMap with size 0.
  if (m.size_ == 0) {
    ::close(fd);
    return m;
  }
  void* addr = ::mmap(nullptr, m.size_, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (addr == MAP_FAILED) return m;
  m.data_ = static_cast<const uint8_t*>(addr);
  m.status_ = Status::kMapped;
  return m;
}

void FileMapping::Reset() {
  // Runs before size_ is cleared, because munmap needs the mapped length.
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  status_ = Status::kCannotOpen;
}

}  // namespace platform
