#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// Where a KeyValueStore keeps its image: a file on desktop, the browser's storage on the web, memory in
// tests. The store only ever moves whole images, so a backend knows nothing about keys or JSON.
class StorageBackend {
 public:
  struct ReadResult {
    enum class Status { Nothing, Image, Failed };
    Status status = Status::Nothing;
    std::string text;  // the image when Status::Image, the reason when Status::Failed

    static ReadResult NothingStored() { return {}; }
    static ReadResult Found(std::string image) { return {Status::Image, std::move(image)}; }
    static ReadResult Error(std::string reason) { return {Status::Failed, std::move(reason)}; }
  };

  virtual ~StorageBackend() = default;

  // The whole stored image, or "nothing stored yet", or why it cannot be read.
  virtual ReadResult Read() = 0;
  // Replaces the stored image; all or nothing. On failure sets *error to the reason.
  virtual bool Write(std::string_view image, std::string* error) = 0;
  // Moves the stored image out of the way, keeping it, so that a fresh one can be written without
  // destroying it. Sets *keptAs to where it went, or *error to why it could not be moved.
  virtual bool KeepAside(std::string* keptAs, std::string* error) = 0;
  // Where the image lives, for log lines.
  virtual std::string Describe() const = 0;
};

}  // namespace Engine
