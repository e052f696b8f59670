#include "qbx_text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <optional>

#include "ansi.h"
#include "file_error.h"
#include "regular_file.h"

namespace cluewright::textfile {
namespace {

constexpr std::int16_t kSlotCount = 255;
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr off_t kTooBigAbove = 32768;

// A slot stays taken from the stream's creation until its CloseFile, so two live streams never
// share a number.
std::mutex slot_mutex;
std::array<bool, kSlotCount + 1> slot_taken{};  // [0] unused: 0 means "no slot"

std::int16_t TakeSlot() {
  std::lock_guard lock(slot_mutex);
  for (std::int16_t n = 1; n <= kSlotCount; ++n) {
    if (!slot_taken[n]) {
      slot_taken[n] = true;
      return n;
    }
  }
  throw FileError::FromErrno({}, EMFILE);
}

void GiveUpSlot(std::int16_t n) {
  std::lock_guard lock(slot_mutex);
  slot_taken[n] = false;
}

}  // namespace

QBXTextStream::QBXTextStream() : mintFileNum(TakeSlot()) {}

QBXTextStream::~QBXTextStream() {
  // A destructor has no way to report; callers that must know call CloseFile themselves.
  try {
    CloseFile();
  } catch (const FileError&) {
  }
}

bool QBXTextStream::OpenTextFile(const std::string& path, std::int32_t mode, std::int32_t format) {
  if (path.empty()) return false;
  mstrFileName = path;
  mblnAtEndOfStream = false;
  mlngOpenMode = mode;
  mlngFormat = format;
  if (mintFileNum == 0) throw FileError::FromErrno(path, EBADF);
  if (fd_ >= 0) throw FileError(path, "a file is already open on this stream");

  const bool reading = mode == kOpenForReading;
  // Reading waits for nothing: a FIFO or a device is refused rather than read.
  const int fd = reading ? OpenRegularFile(path, read_limit_)
                         : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError::FromErrno(path, errno);
  fd_ = fd;
  access_ = reading ? Access::kRead : Access::kWrite;
  open_path_ = path;
  buffer_.clear();
  read_pos_ = 0;
  bytes_read_ = 0;
  return true;
}

bool QBXTextStream::CloseFile() {
  if (mintFileNum == 0) return false;
  std::optional<FileError> failure;
  if (access_ == Access::kWrite) {
    try {
      Flush();
    } catch (const FileError& e) {
      failure = e;
    }
  }
  // Linux frees the descriptor even when close reports EINTR, so that is no failure.
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR && !failure) {
    failure = FileError::FromErrno(open_path_, errno);
  }
  // The slot is given up even after a failure: the descriptor is gone either way.
  fd_ = -1;
  access_ = Access::kNone;
  buffer_.clear();
  read_pos_ = 0;
  GiveUpSlot(mintFileNum);
  mintFileNum = 0;
  if (failure) throw *failure;
  return true;
}

std::u16string QBXTextStream::ReadLine() {
  if (mintFileNum == 0) {
    mblnAtEndOfStream = true;
    return {};
  }
  if (access_ != Access::kRead) throw FileError::FromErrno(mstrFileName, EBADF);
  if (read_pos_ == buffer_.size() && !FillReadBuffer()) {
    mblnAtEndOfStream = true;
    return {};
  }
  // A line ends at CR LF or a lone CR; a lone LF is part of the text (it keeps a clue whole).
  std::string line;
  for (;;) {
    const std::size_t cr = buffer_.find('\r', read_pos_);
    if (cr == std::string::npos) {
      line.append(buffer_, read_pos_);
      read_pos_ = buffer_.size();
      if (!FillReadBuffer()) break;
      continue;
    }
    line.append(buffer_, read_pos_, cr - read_pos_);
    read_pos_ = cr + 1;
    if ((read_pos_ < buffer_.size() || FillReadBuffer()) && buffer_[read_pos_] == '\n') {
      ++read_pos_;
    }
    break;
  }
  return platform::FromAnsi(line);
}

// Only when every buffered byte is consumed. False at the end of the file.
bool QBXTextStream::FillReadBuffer() {
  // One byte past the limit is enough to tell a file that grew too long.
  const std::uint64_t allowed = read_limit_ - std::min(read_limit_, bytes_read_);
  buffer_.resize(allowed < kBufferSize ? static_cast<std::size_t>(allowed) + 1 : kBufferSize);
  read_pos_ = 0;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data(), buffer_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int error = errno;
    buffer_.clear();
    throw FileError::FromErrno(open_path_, error);
  }
  buffer_.resize(static_cast<std::size_t>(n));
  bytes_read_ += static_cast<std::uint64_t>(n);
  if (bytes_read_ > read_limit_) {
    buffer_.clear();
    throw TooLarge(open_path_, read_limit_);
  }
  return n > 0;
}

void QBXTextStream::FileName(std::string path) { mstrFileName = std::move(path); }

const std::string& QBXTextStream::FileName() const { return mstrFileName; }

bool QBXTextStream::FileTooBig() const {
  struct stat info {};
  if (::stat(mstrFileName.c_str(), &info) != 0) throw FileError::FromErrno(mstrFileName, errno);
  return info.st_size > kTooBigAbove;
}

bool QBXTextStream::WriteLine(const std::u16string& text) {
  if (mintFileNum == 0) return false;
  if (access_ != Access::kWrite) throw FileError::FromErrno(mstrFileName, EBADF);
  buffer_ += platform::ToAnsi(text);
  buffer_ += "\r\n";
  if (buffer_.size() >= kBufferSize) Flush();
  return true;
}

// Keeps what was not written, so a failure loses nothing silently and a retry goes on from there.
void QBXTextStream::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      buffer_.erase(0, done);
      throw FileError::FromErrno(open_path_, error);
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

bool QBXTextStream::AtEndOfStream() const { return mblnAtEndOfStream; }

void QBXTextStream::AtEndOfStream(bool value) { mblnAtEndOfStream = value; }

void QBXTextStream::ReadLimit(std::uint64_t max_bytes) { read_limit_ = max_bytes; }

}  // namespace cluewright::textfile
