#include "picture_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cluewright::picture {
namespace {

using platform::ChildFailure;

constexpr const char* kReaderName = "cluewright-picture-reader";
constexpr const char* kModelName = "latin.traineddata";

std::filesystem::path FirstExisting(const std::filesystem::path (&candidates)[3],
                                    const char* name) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate / name, error)) return candidate;
  }
  return candidates[2];
}

// Why the file cannot be handed to the reader, empty when it can: only an ordinary file the
// user may read, so that a FIFO or a device never blocks the reader.
std::string Unfit(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return "not an ordinary file";
  if (::access(file.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
}

PictureResult Failed(ReadStatus status, const std::filesystem::path& file, const std::string& why) {
  PictureResult result;
  result.status = status;
  result.message = file.string() + ": " + why;
  return result;
}

std::string ChildTrouble(ChildFailure failure) {
  switch (failure) {
    case ChildFailure::kNotStarted:
      return "the picture reader could not be started";
    case ChildFailure::kTimeout:
      return "reading the picture took too long";
    case ChildFailure::kSignal:
    case ChildFailure::kExit:
      return "the picture reader failed on it (damaged, or too much for its memory)";
    case ChildFailure::kTooMuch:
    case ChildFailure::kCancelled:  // nothing here asks it to stop
    case ChildFailure::kNone:
      break;
  }
  return "the picture reader gave an answer that makes no sense";
}

}  // namespace

PictureReader DefaultPictureReader() {
  const auto folder = platform::RunningProgramFolder();
  const std::filesystem::path programs[] = {
      folder,
      (folder / CLUEWRIGHT_PICTURE_READER_FROM_BIN).lexically_normal(),
      CLUEWRIGHT_PICTURE_READER_DIR,
  };
  const std::filesystem::path models[] = {
      folder / "tessdata",
      (folder / CLUEWRIGHT_PICTURE_DATA_FROM_BIN / "tessdata").lexically_normal(),
      std::filesystem::path(CLUEWRIGHT_PICTURE_DATA_DIR) / "tessdata",
  };
  return {
      FirstExisting(programs, kReaderName) / kReaderName, FirstExisting(models, kModelName), {}};
}

PictureResult ReadPicture(const PictureReader& reader, const std::filesystem::path& file) {
  if (const auto why = Unfit(file); !why.empty()) {
    return Failed(ReadStatus::kUnreadable, file, why);
  }
  // One thread: the engine's own threads only cost time and memory on pictures this small.
  const auto child = platform::RunLimited({reader.program.string(), reader.model_folder.string(),
                                           std::filesystem::absolute(file).string()},
                                          reader.limits, {"OMP_THREAD_LIMIT=1"});
  PictureResult result;
  result.peak_kilobytes = child.peak_kilobytes;
  const auto answer = child.failure == ChildFailure::kNone && child.output.size() <= kMaxAnswerBytes
                          ? ParseAnswer(child.output)
                          : std::nullopt;
  if (!answer) {
    result = Failed(ReadStatus::kFailed, file,
                    ChildTrouble(child.failure == ChildFailure::kNone ? ChildFailure::kTooMuch
                                                                      : child.failure));
  } else if (answer->error == PictureError::kUnreadable) {
    result = Failed(ReadStatus::kUnreadable, file,
                    "not a picture that can be read (PNG, JPEG, TIFF, GIF, WebP, BMP, PNM), or "
                    "damaged");
  } else if (answer->error == PictureError::kTooLarge) {
    result = Failed(ReadStatus::kUnreadable, file,
                    "the picture is too large (" + std::to_string(answer->width) + " x " +
                        std::to_string(answer->height) + " pixels; at most 50 million)");
  } else {
    result.reading = ReadClue(*answer);
    if (result.reading.clue.empty()) {
      result = Failed(ReadStatus::kNoText, file, "no clue text found in the picture");
    } else {
      result.status = ReadStatus::kRead;
    }
  }
  result.peak_kilobytes = child.peak_kilobytes;
  result.cpu_milliseconds = child.cpu_milliseconds;
  return result;
}

}  // namespace cluewright::picture
