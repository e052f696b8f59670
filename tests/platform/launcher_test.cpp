#include "launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "temp_folder.h"

namespace cluewright::platform {
namespace {

using namespace std::chrono_literals;

// Waits for a file to hold a whole line, as written by a started script.
std::string WaitForLine(const std::string& path) {
  for (int tries = 0; tries < 200; ++tries) {
    std::ifstream in(path);
    std::string line;
    if (std::getline(in, line) && in.good()) return line;
    std::this_thread::sleep_for(25ms);
  }
  return {};
}

TEST(ProcessLauncher, StartsWithoutArgumentsWaitingOrLeavingAChild) {
  const test::TempFolder folder;
  const std::string marker = folder.Path("marker");
  // Reports its process id and argument count, then outlives the call by far.
  folder.Write("bin/tool", "#!/bin/sh\necho \"$$ $#\" > '" + marker + "'\nexec sleep 30\n", 0755);

  const auto started = std::chrono::steady_clock::now();
  ProcessLauncher().Start(folder.Path() + "\\bin\\tool");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);

  const std::string line = WaitForLine(marker);
  ASSERT_FALSE(line.empty());
  const pid_t tool = std::stoi(line.substr(0, line.find(' ')));
  EXPECT_EQ(line.substr(line.find(' ') + 1), "0");
  // Neither the tool nor a helper is our child, so nothing is left to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  kill(tool, SIGTERM);
}

struct FailCase {
  std::string name;
  std::string path;  // "{}" stands for the test's folder
};

class ProcessLauncherFails : public testing::TestWithParam<FailCase> {};

TEST_P(ProcessLauncherFails, ThrowsNamingThePath) {
  const test::TempFolder folder;
  folder.Write("data.txt", "not a program", 0644);
  folder.Write("noshebang", "touch '" + folder.Path("ran") + "'\n", 0755);
  folder.MakeFolder("folder");
  std::string path = GetParam().path;
  if (const auto at = path.find("{}"); at != std::string::npos) path.replace(at, 2, folder.Path());

  try {
    ProcessLauncher().Start(path);
    FAIL() << "started " << path;
  } catch (const LaunchError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  // No shell ever read the path or the file.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("ran")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessLauncherFails,
                         testing::Values(FailCase{"Missing", "{}/missing"}, FailCase{"Empty", ""},
                                         FailCase{"Folder", "{}/folder"},
                                         FailCase{"NotExecutable", "{}/data.txt"},
                                         FailCase{"ScriptWithoutInterpreter", "{}/noshebang"},
                                         FailCase{"ShellCommand", "/bin/true; touch {}/ran"}),
                         [](const testing::TestParamInfo<FailCase>& row) {
                           return row.param.name;
                         });

}  // namespace
}  // namespace cluewright::platform
