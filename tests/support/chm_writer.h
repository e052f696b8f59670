#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Writes a compiled help file by hand: enough for chmlib, a way to make the files that other
// help compilers write (relative #STRINGS paths, for one), which chmcmd cannot, and a way to
// make damaged ones that a compiler never would.
namespace cluewright::test {

// Context number and the path to put in #STRINGS for it.
using ContextPaths = std::map<std::uint32_t, std::string>;

// The settings of the compressed section, as its control data and reset table state them.
struct LzxSettings {
  std::uint32_t version = 2;  // version 2 counts the two sizes below in units of 0x8000
  std::uint32_t reset_interval = 2;
  std::uint32_t window_size = 2;
  std::uint32_t windows_per_reset = 1;
  std::uint64_t block_length = 0x8000;  // of the reset table
};

// How the directory's listing pages are laid out.
struct DirectoryShape {
  std::uint32_t pages = 1;                      // the entries spread over this many pages
  std::int32_t last_next = -1;                  // the page after the last one; -1 ends the chain
  bool empty_pages = false;                     // every page holds no entry at all
  std::optional<std::uint32_t> block_length{};  // the page size the header states
  std::optional<std::uint32_t> free_space{};    // what every page claims to have left
};

class ChmWriter {
 public:
  void Add(const std::string& name, const std::string& bytes) { objects_[name] = bytes; }
  // Writes another length into the directory entry of an object than the bytes it stores.
  void Claim(const std::string& name, std::uint64_t length) { claimed_[name] = length; }
  // An object of the compressed section. What the section holds is no LZX data: such a file is
  // read only as far as its compression settings.
  void AddCompressed(const std::string& name, std::uint64_t length) { compressed_[name] = length; }
  void Compression(const LzxSettings& settings) { lzx_ = settings; }
  void Shape(const DirectoryShape& shape) { shape_ = shape; }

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
    std::map<std::string, std::string> stored = objects_;
    if (lzx_) AddSection(stored);
    std::vector<std::string> entries;
    std::string content;
    for (const auto& [name, bytes] : stored) {  // std::map keeps them sorted, as chunks are
      const auto claim = claimed_.find(name);
      entries.push_back(Encint(name.size()) + name + Encint(0) + Encint(content.size()) +
                        Encint(claim == claimed_.end() ? bytes.size() : claim->second));
      content += bytes;
    }
    std::uint64_t unpacked = 0;
    for (const auto& [name, length] : compressed_) {
      entries.push_back(Encint(name.size()) + name + Encint(1) + Encint(unpacked) + Encint(length));
      unpacked += length;
    }

    const std::uint32_t pages = std::max<std::uint32_t>(1, shape_.pages);
    std::vector<std::string> listed(pages);
    for (std::size_t i = 0; i < entries.size() && !shape_.empty_pages; ++i) {
      listed[i * pages / entries.size()] += entries[i];
    }
    std::uint32_t block = 4096;
    for (const auto& page : listed) {
      block = std::max(block, static_cast<std::uint32_t>(page.size()) + kPmglHeader);
    }
    std::string chunks;
    for (std::uint32_t p = 0; p < pages; ++p) {
      const auto free = static_cast<std::uint32_t>(block - kPmglHeader - listed[p].size());
      const std::uint32_t next =
          p + 1 < pages ? p + 1 : static_cast<std::uint32_t>(shape_.last_next);
      std::string chunk = "PMGL" + Dword(shape_.free_space.value_or(free)) + Dword(0) +
                          Dword(p == 0 ? 0xFFFFFFFF : p - 1) + Dword(next) + listed[p];
      chunk.resize(block, '\0');
      chunks += chunk;
    }

    std::string directory = "ITSP" + Dword(1) + Dword(kItspHeader) + Dword(10) +
                            Dword(shape_.block_length.value_or(block)) + Dword(2) + Dword(1) +
                            Dword(0xFFFFFFFF) + Dword(0) + Dword(0xFFFFFFFF) + Dword(pages) +
                            Dword(0xFFFFFFFF) + Dword(0x409) + std::string(32, '\0') + chunks;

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

  // The control data, reset table and content of the compressed section.
  void AddSection(std::map<std::string, std::string>& stored) const {
    const std::string section = "::DataSpace/Storage/MSCompressed/";
    stored[section + "ControlData"] = Dword(6) + "LZXC" + Dword(lzx_->version) +
                                      Dword(lzx_->reset_interval) + Dword(lzx_->window_size) +
                                      Dword(lzx_->windows_per_reset) + Dword(0);
    std::uint64_t unpacked = 0;
    for (const auto& [name, length] : compressed_) unpacked += length;
    const std::string packed(0x1000, '\x5A');
    stored[section + "Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable"] =
        Dword(2) + Dword(1) + Dword(8) + Dword(0x28) + Qword(unpacked) + Qword(packed.size()) +
        Qword(lzx_->block_length) + Qword(0);
    stored[section + "Content"] = packed;
  }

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
  std::map<std::string, std::uint64_t> compressed_;
  std::optional<LzxSettings> lzx_;
  DirectoryShape shape_;
};

}  // namespace cluewright::test
