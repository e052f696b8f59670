#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The objects of a compiled HTML Help file, once read, and the tables the viewer needs from them.
// Plain C++ with no file access: the file itself is read in another process (help_reader.h).
// Object names are as stored: "/folder/topic.htm".
namespace cluewright::helpfile {

// What the help compiler put in the file's #SYSTEM object.
struct ChmSystem {
  std::string title;
  std::string contents_file;
  std::string index_file;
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

class HelpFile {
 public:
  // Every object by its stored name, the compiler's own "#" tables among them.
  explicit HelpFile(std::map<std::string, std::string> objects);

  // Null when the file holds no such object.
  std::optional<std::string> Read(const std::string& object) const;
  // Every ordinary file stored, without the compiler's own "#" and "$" tables, sorted.
  const std::vector<std::string>& Objects() const { return files_; }
  const ChmSystem& System() const { return system_; }
  std::optional<std::string> TopicForContext(std::uint32_t context) const;

 private:
  std::map<std::string, std::string> objects_;
  std::vector<std::string> files_;
  ChmSystem system_;
};

}  // namespace cluewright::helpfile
