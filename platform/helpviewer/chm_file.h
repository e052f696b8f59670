#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct chmFile;

// A compiled HTML Help file read through chmlib. Plain C++, so the tables can be tested
// without a windowing toolkit. Object names are as stored: "/folder/topic.htm".
namespace cluewright::platform::helpviewer {

// What the help compiler put in the file's #SYSTEM object.
struct ChmSystem {
  std::string title;
  std::string contents_file;
  std::string default_topic;
};
ChmSystem ParseSystem(std::string_view system);

// The #STRINGS text that #IVB gives for the context number, as the compiler wrote it.
std::optional<std::string> ContextPath(std::string_view ivb, std::string_view strings,
                                       std::uint32_t context);

// The stored object a #STRINGS path stands for, "#anchor" kept. Compilers write that path
// relative to the project or as an absolute path of the machine that compiled the file, with
// either slash: the longest stored name that ends the path, compared without case, wins.
std::optional<std::string> ResolveTopic(std::string_view path,
                                        const std::vector<std::string>& objects);

class ChmFile {
 public:
  // Null when the file cannot be read or is no compiled help file.
  static std::unique_ptr<ChmFile> Open(const std::filesystem::path& path);
  ~ChmFile();
  ChmFile(const ChmFile&) = delete;
  ChmFile& operator=(const ChmFile&) = delete;

  // Null when the object is missing, cannot be read, or claims to be longer than the file.
  std::optional<std::string> Read(const std::string& object) const;
  // Every ordinary file stored, without the compiler's own "#" and "$" tables.
  const std::vector<std::string>& Objects() const { return objects_; }
  const ChmSystem& System() const { return system_; }
  std::optional<std::string> TopicForContext(std::uint32_t context) const;

 private:
  ChmFile(chmFile* handle, std::uintmax_t size);

  chmFile* handle_;
  std::uintmax_t size_;  // of the file on disk, which no stored object can honestly exceed
  std::vector<std::string> objects_;
  ChmSystem system_;
};

}  // namespace cluewright::platform::helpviewer
