/*
 * Has a picture read by a separate program and turns what comes of it into a PictureResult.
 * ReadPicture checks the picture and the model files, runs the reader, parses its output and
 * passes a good answer on to ReadClue. Failures on the way become a status and a message for the
 * user, built by Failed or ModelFault. DefaultPictureReader finds the program and the model folder
 * that a PictureReader needs.
 */
#include "picture_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "picture_answer.h"

namespace cluewright::picture {
namespace {

using platform::ChildFailure;

constexpr const char* kReaderName = "cluewright-picture-reader";

// Returns the folder that holds the name, not the file itself. When none does, the last folder is
// returned all the same, so that a later message can name a place where the file was expected.
std::filesystem::path FirstExisting(const std::filesystem::path (&candidates)[3],
                                    const char* name) {
  for (const auto& candidate : candidates) {
    // With an error code a folder that cannot be looked into counts as a miss instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate / name, error)) return candidate;
  }
  return candidates[2];
}

// Why the file cannot be handed to the reader, empty when it can: only an ordinary file the
// user may read, so that a FIFO or a device never blocks the reader.
std::string Unfit(const std::filesystem::path& file) {
  struct stat status {};
  // stat follows links, so a link to an ordinary file is accepted.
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

// Why a model file cannot be handed to the reader, empty when it can. A FIFO or a device would
// hold the reader until its time ran out; an empty file is no model.
std::string UnfitModel(const std::filesystem::path& file, bool needed) {
  struct stat status {};
  // A model that is not needed may be missing, but one that is there must still pass the checks
  // below.
  if (::stat(file.c_str(), &status) != 0) return needed ? std::strerror(errno) : std::string();
  if (!S_ISREG(status.st_mode)) return "not an ordinary file";
  if (status.st_size == 0) return "empty";
  if (::access(file.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
}

PictureResult ModelFault(const std::filesystem::path& file, const std::string& why) {
  PictureResult result;
  result.status = ReadStatus::kFailed;
  result.message = file.string() + ": the model for reading pictures cannot be used (" + why +
                   "); install Cluewright again";
  return result;
}

std::string ChildTrouble(const platform::ChildResult& child) {
  switch (child.failure) {
    case ChildFailure::kNotStarted:
      return "the picture reader could not be started";
    case ChildFailure::kTimeout:
      return "reading the picture took too long";
    case ChildFailure::kSignal:
      // Its CPU limit: the soft one sends SIGXCPU, the hard one SIGKILL.
      if (child.signal == SIGXCPU || child.signal == SIGKILL) {
        return "reading the picture took too long";
      }
      // Other signals, such as that of a crash, get the same message as a failed exit.
      [[fallthrough]];
    case ChildFailure::kExit:
      return "the picture reader failed on it (damaged, or too much for its memory)";
    case ChildFailure::kCancelled:
      return "reading the picture was stopped";
    case ChildFailure::kTooMuch:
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
  // Program and models are looked for separately and may come from different places, and the
  // clue's model alone decides the model folder. The limits keep their defaults and the word test
  // stays null until the caller sets them.
  return {FirstExisting(programs, kReaderName) / kReaderName,
          FirstExisting(models, kClueModelFile),
          {},
          {}};
}

PictureResult ReadPicture(const PictureReader& reader, const std::filesystem::path& file,
                          std::stop_token stop) {
  if (const auto why = Unfit(file); !why.empty()) {
    return Failed(ReadStatus::kUnreadable, file, why);
  }
  const struct {
    const char* name;
    bool needed;  // the word model is only asked for when the clue is in doubt
  } models[] = {{kClueModelFile, true}, {kWordModelFile, false}};
  for (const auto& model : models) {
    const auto path = reader.model_folder / model.name;
    // A model at fault ends the reading before a process is started, and the message names the
    // model, not the picture.
    if (const auto why = UnfitModel(path, model.needed); !why.empty()) return ModelFault(path, why);
  }
  // One thread: the engine's own threads only cost time and memory on pictures this small.
  const auto child = platform::RunLimited({reader.program.string(), reader.model_folder.string(),
                                           std::filesystem::absolute(file).string()},
                                          reader.limits, {"OMP_THREAD_LIMIT=1"}, stop);
  PictureResult result;
  result.peak_kilobytes = child.peak_kilobytes;
  // Output is parsed only when the child ended without failure: what a killed one had written by
  // then is not looked at.
  const auto answer = child.failure == ChildFailure::kNone && child.output.size() <= kMaxAnswerBytes
                          ? ParseAnswer(child.output)
                          : std::nullopt;
  // Must come before the test for a missing answer, which this exit meets too: the user would
  // otherwise be told that the picture is damaged.
  if (child.failure == ChildFailure::kExit && child.exit_status == kReaderNoModel) {
    result = ModelFault(reader.model_folder / kClueModelFile, "damaged, or not a model");
  } else if (!answer) {
    platform::ChildResult trouble = child;
    // A child that ended well but sent too much, or something malformed, is reported as giving an
    // answer that makes no sense.
    if (trouble.failure == ChildFailure::kNone) trouble.failure = ChildFailure::kTooMuch;
    result = Failed(ReadStatus::kFailed, file, ChildTrouble(trouble));
  } else if (answer->error == PictureError::kUnreadable) {
    result = Failed(ReadStatus::kUnreadable, file,
                    "not a picture that can be read (PNG, JPEG, TIFF, GIF, WebP, BMP, PNM), or "
                    "damaged");
  } else if (answer->error == PictureError::kTooLarge) {
    result = Failed(ReadStatus::kUnreadable, file,
                    "the picture is too large (" + std::to_string(answer->width) + " x " +
                        std::to_string(answer->height) + " pixels; at most 50 million)");
  } else {
    result.reading = ReadClue(*answer, reader.is_word);
    // Without a clue the page's other lines are dropped too, as Failed starts a fresh result.
    if (result.reading.clue.empty()) {
      result = Failed(ReadStatus::kNoText, file, "no clue text found in the picture");
    } else {
      result.status = ReadStatus::kRead;
    }
  }
  // Set after the branches, since Failed and ModelFault return new results in which both figures
  // are zero.
  result.peak_kilobytes = child.peak_kilobytes;
  result.cpu_milliseconds = child.cpu_milliseconds;
  return result;
}

}  // namespace cluewright::picture
