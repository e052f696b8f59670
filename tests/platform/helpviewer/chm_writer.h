#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Writes a compiled help file with every object stored uncompressed: enough for chmlib, and a
// way to make the files that other help compilers write (relative #STRINGS paths, for one),
// which chmcmd cannot.
namespace cluewright::helpviewer_test {

// Context number and the path to put in #STRINGS for it.
using ContextPaths = std::map<std::uint32_t, std::string>;

class ChmWriter {
 public:
  void Add(const std::string& name, const std::string& bytes) { objects_[name] = bytes; }
  // Writes another length into the directory entry of an object than the bytes it stores.
  void Claim(const std::string& name, std::uint64_t length) { claimed_[name] = length; }

  // The #IVB and #STRINGS tables for the given numbers.
  void AddContexts(const ContextPaths& paths) {
    std::string ivb = Dword(static_cast<std::uint32_t>(paths.size() * 8));
    std::string strings(1, '\0');
    for (const auto& [context, path] : paths) {
      ivb += Dword(context) + Dword(static_cast<std::uint32_t>(strings.size()));
      strings += path + '\0';
    }
    Add("/#IVB", ivb);
    Add("/#STRINGS", strings);
  }

  // #SYSTEM with the contents file and the title.
  void AddSystem(const std::string& contents_file, const std::string& title) {
    Add("/#SYSTEM", Dword(3) + Record(0, contents_file) + Record(3, title));
  }

  void Write(const std::filesystem::path& path) const {
    std::string entries;
    std::string content;
    for (const auto& [name, bytes] : objects_) {  // std::map keeps them sorted, as chunks are
      const auto claim = claimed_.find(name);
      entries += Encint(name.size()) + name + Encint(0) + Encint(content.size()) +
                 Encint(claim == claimed_.end() ? bytes.size() : claim->second);
      content += bytes;
    }
    const std::uint32_t block =
        std::max<std::uint32_t>(4096, static_cast<std::uint32_t>(entries.size()) + kPmglHeader);

    std::string chunk = "PMGL" +
                        Dword(block - kPmglHeader - static_cast<std::uint32_t>(entries.size())) +
                        Dword(0) + Dword(0xFFFFFFFF) + Dword(0xFFFFFFFF) + entries;
    chunk.resize(block, '\0');

    std::string directory = "ITSP" + Dword(1) + Dword(kItspHeader) + Dword(10) + Dword(block) +
                            Dword(2) + Dword(1) + Dword(0xFFFFFFFF) + Dword(0) + Dword(0xFFFFFFFF) +
                            Dword(1) + Dword(0xFFFFFFFF) + Dword(0x409) + std::string(32, '\0') +
                            chunk;

    const std::uint64_t directory_at = kItsfHeader;
    const std::uint64_t content_at = directory_at + directory.size();
    const std::string header = "ITSF" + Dword(3) + Dword(kItsfHeader) + Dword(1) + Dword(0) +
                               Dword(0x409) + std::string(32, '\0') + Qword(0) + Qword(0) +
                               Qword(directory_at) + Qword(directory.size()) + Qword(content_at);
    std::ofstream(path, std::ios::binary) << header << directory << content;
  }

 private:
  static constexpr std::uint32_t kItsfHeader = 0x60;
  static constexpr std::uint32_t kItspHeader = 0x54;
  static constexpr std::uint32_t kPmglHeader = 0x14;

  static std::string Dword(std::uint32_t value) { return Little(value, 4); }
  static std::string Qword(std::uint64_t value) { return Little(value, 8); }
  static std::string Little(std::uint64_t value, int bytes) {
    std::string result;
    for (int i = 0; i < bytes; ++i) result += static_cast<char>((value >> (8 * i)) & 0xFF);
    return result;
  }
  static std::string Record(std::uint16_t code, const std::string& text) {
    const auto length = static_cast<std::uint16_t>(text.size() + 1);
    return Little(code, 2) + Little(length, 2) + text + '\0';
  }
  // Seven bits a byte, most significant first, the high bit set on all but the last.
  static std::string Encint(std::uint64_t value) {
    std::string result(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) result.insert(0, 1, static_cast<char>(0x80 | (value & 0x7F)));
    return result;
  }

  std::map<std::string, std::string> objects_;
  std::map<std::string, std::uint64_t> claimed_;
};

}  // namespace cluewright::helpviewer_test
