#pragma once

#include <streambuf>
#include <string>

namespace cluewright::cli {

// Passes text on to another buffer with its control characters written out ("\x1b", "\u009b"),
// so that a clue, an id or a file name cannot steer the terminal. Line breaks, tabs and carriage
// returns (the progress bar's) pass as they are. A failed write of the buffer behind fails this
// one.
class EscapingBuffer : public std::streambuf {
 public:
  explicit EscapingBuffer(std::streambuf* to) : to_(to) {}
  ~EscapingBuffer() override;
  EscapingBuffer(const EscapingBuffer&) = delete;
  EscapingBuffer& operator=(const EscapingBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Put(unsigned char c);
  bool Write(const std::string& text);

  std::streambuf* to_;
  bool held_lead_ = false;  // a UTF-8 lead byte 0xC2 waits for the byte after it
};

}  // namespace cluewright::cli
