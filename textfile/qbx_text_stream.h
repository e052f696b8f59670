#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace cluewright::textfile {

// The open modes that callers pass: reading, and the one they use for writing. Every value other
// than kOpenForReading opens for writing.
enum OpenMode : std::int32_t { kOpenForReading = 1, kOpenForWriting = 8 };

// A line-oriented text file: Windows-1252 bytes on disk, each line ended by CR LF.
// Reports what it checks itself through its results; file-layer failures throw FileError.
class QBXTextStream {
 public:
  QBXTextStream();   // takes a free file slot
  ~QBXTextStream();  // CloseFile, result ignored
  QBXTextStream(const QBXTextStream&) = delete;
  QBXTextStream& operator=(const QBXTextStream&) = delete;

  bool OpenTextFile(const std::string& path, std::int32_t mode, std::int32_t format);
  bool CloseFile();
  std::u16string ReadLine();
  void FileName(std::string path);
  const std::string& FileName() const;
  bool FileTooBig() const;
  bool WriteLine(const std::u16string& text);
  bool AtEndOfStream() const;
  void AtEndOfStream(bool value);

  // Files opened for reading from now on: anything but a regular file is refused, as always,
  // and so is one longer than max_bytes, before any byte is read; one that grows past it while
  // it is read fails that read. Both with FileError.
  void ReadLimit(std::uint64_t max_bytes);

 private:
  enum class Access { kNone, kRead, kWrite };

  void Flush();
  bool FillReadBuffer();

  std::int16_t mintFileNum = 0;
  std::string mstrFileName;
  std::int32_t mlngOpenMode = 0;
  std::int32_t mlngFormat = 0;
  bool mblnAtEndOfStream = false;

  int fd_ = -1;
  Access access_ = Access::kNone;
  std::string open_path_;  // the file actually open, for errors; FileName may have moved on
  std::string buffer_;     // bytes not yet written, or bytes read and not yet consumed
  std::size_t read_pos_ = 0;
  std::uint64_t read_limit_ = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t bytes_read_ = 0;
};

}  // namespace cluewright::textfile
