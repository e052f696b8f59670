#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "chm_writer.h"

// Help files damaged in the ways that used to end the program inside chmlib: each one maps
// context 1001 to a topic, so that only the damage stands between it and a help window.
namespace cluewright::test {

struct DamagedFile {
  std::string name;
  ChmWriter writer;
};

inline ChmWriter WithTopic() {
  ChmWriter writer;
  writer.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  writer.AddContexts({{1001, "start.htm"}});
  writer.AddSystem("", "Damaged Help");
  return writer;
}

// The topic is in the compressed section, so that showing it decompresses.
inline ChmWriter Compressed(const LzxSettings& settings) {
  ChmWriter writer;
  writer.AddCompressed("/start.htm", 0x100);
  writer.AddContexts({{1001, "start.htm"}});
  writer.Compression(settings);
  return writer;
}

inline std::vector<DamagedFile> DamagedFiles() {
  std::vector<DamagedFile> files;
  const auto add = [&files](std::string name, ChmWriter writer) {
    files.push_back({std::move(name), std::move(writer)});
  };
  // A window of one: its half, zero, divides the reset interval.
  add("window_size_1", Compressed({.version = 1, .reset_interval = 2, .window_size = 1}));
  add("zero_windows_per_reset", Compressed({.windows_per_reset = 0}));
  add("reset_block_length_0", Compressed({.block_length = 0}));
  // 2^22 is past the largest window the decompressor knows.
  add("lzx_window_2_22",
      Compressed({.version = 1, .reset_interval = 1u << 22, .window_size = 1u << 22}));
  {
    ChmWriter writer = WithTopic();
    writer.Shape({.pages = 2, .last_next = 0});
    add("looping_page_chain", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Shape({.pages = 3, .last_next = 1, .empty_pages = true});
    add("looping_chain_of_empty_pages", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Shape({.last_next = 0});
    add("page_naming_itself", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Add("", "nameless");
    add("empty_object_name", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Shape({.block_length = 16});
    add("page_shorter_than_its_header", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Shape({.free_space = 0xFFFF'FF00});
    add("page_claiming_more_free_space_than_it_has", std::move(writer));
  }
  {
    ChmWriter writer = WithTopic();
    writer.Claim("/start.htm", std::uint64_t{1} << 40);
    add("object_longer_than_the_file", std::move(writer));
  }
  return files;
}

}  // namespace cluewright::test
