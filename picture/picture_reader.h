#pragma once

#include <filesystem>
#include <stop_token>
#include <string>

#include "child_process.h"
#include "clue_reading.h"

// Pictures come from outside: they are decoded and read in a process of its own, with limits,
// so that a crafted one can end or freeze only that process.
namespace cluewright::picture {

struct PictureReader {
  std::filesystem::path program;       // cluewright-picture-reader
  std::filesystem::path model_folder;  // holds latin.traineddata and english.traineddata
  platform::ChildLimits limits;
  WordTest is_word;  // see ReadClue; null: the clue's words are not looked up
};

// The installed reader and its model, found relative to the running program: beside it, then in
// the install's libexec and share folders as seen from it, then where the build installs them.
PictureReader DefaultPictureReader();

enum class ReadStatus {
  kRead,
  kNoText,      // a picture, but no clue text in it
  kUnreadable,  // no ordinary file, not a picture, damaged or too large
  kFailed,      // the reader did not finish: it crashed, ran out of time or memory
};

struct PictureResult {
  ReadStatus status = ReadStatus::kFailed;
  ClueReading reading;
  std::string message;          // one line for the user when status is not kRead
  long peak_kilobytes = 0;      // of the reader process
  double cpu_milliseconds = 0;  // of the reader process
};

// The reading stops, and the reader process is killed, as soon as stop is requested.
PictureResult ReadPicture(const PictureReader& reader, const std::filesystem::path& file,
                          std::stop_token stop = {});

}  // namespace cluewright::picture
