#pragma once
// A whole file mapped read-only into memory. The view stays valid while the
// object lives; moving it hands the view over, destroying it unmaps.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileMapping {
 public:
  // How an Open ended: the file could not be opened at all, or it opened but
  // could not be mapped (an empty file cannot be mapped either).
  enum class Status { kMapped, kCannotOpen, kCannotMap };

  FileMapping() = default;
  ~FileMapping();
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Maps the whole file at path (UTF-8) read-only. The descriptor is closed
  // as soon as the mapping exists; the mapping alone keeps the view alive.
  static FileMapping Open(const std::string& path);

  Status status() const { return status_; }
  bool IsMapped() const { return data_ != nullptr; }
  // First byte of the view, null when nothing is mapped.
  const uint8_t* Data() const { return data_; }
  // Size of the file in bytes as fstat reported it; 0 when it could not be
  // opened. A file that opened but could not be mapped keeps its size here.
  std::size_t Size() const { return size_; }

  // Unmaps now; afterwards the object holds nothing.
  void Reset();

 private:
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  Status status_ = Status::kCannotOpen;
};

}  // namespace platform
