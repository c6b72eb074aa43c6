// Reading a kept GPU program: what is not one is refused, and a huge file is refused by its size
// before any of it is read. Writing one: nothing in the way is written through or waited on.
#include "platform/sdl/program_binary_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "tests/engine/prefs/temp_folder.h"

namespace platform::sdl {
namespace {

std::string Header(std::uint32_t format) {
  std::string header(ProgramBinaryFile::kMagic, sizeof ProgramBinaryFile::kMagic);
  header.append(reinterpret_cast<const char*>(&format), sizeof format);
  return header;
}

// Bytes this process has read from files so far (the kernel's count).
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:")
      return value;
  }
  return -1;
}

class ProgramBinaryFileTest : public ::testing::Test {
 protected:
  engine::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "0123456789abcdef.program";
};

TEST_F(ProgramBinaryFileTest, ReadsWhatWasKeptAndRefusesWhatIsNotOne) {
  EXPECT_FALSE(ReadProgramBinaryFile(file_)) << "missing";
  engine::WriteBytes(file_, Header(0x8741) + "binary");
  const std::optional<ProgramBinaryFile> kept = ReadProgramBinaryFile(file_);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->format, 0x8741u);
  EXPECT_EQ(std::string(kept->binary.begin(), kept->binary.end()), "binary");

  for (const std::string& text :
       {Header(1), "SBPROG02" + Header(1).substr(8) + "x", std::string("short")}) {
    engine::WriteBytes(file_, text);
    EXPECT_FALSE(ReadProgramBinaryFile(file_)) << text;
  }
  std::filesystem::remove(file_);
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  EXPECT_FALSE(ReadProgramBinaryFile(file_)) << "a pipe is never waited on";
}

TEST_F(ProgramBinaryFileTest, AHugeFileIsRefusedBeforeItIsRead) {
  engine::WriteBytes(file_, Header(1));
  std::filesystem::resize_file(file_, 1ull << 30);  // sparse: costs the disk nothing
  const long long before = BytesRead();
  EXPECT_FALSE(ReadProgramBinaryFile(file_));
  EXPECT_LT(BytesRead() - before, 1 << 20);

  std::filesystem::resize_file(file_, 12 + kMaxProgramBinaryBytes);
  EXPECT_TRUE(ReadProgramBinaryFile(file_)) << "the largest binary taken";
}

TEST_F(ProgramBinaryFileTest, WritesPastAPipeAtItsPartialNameAndSaysWhatBlocksIt) {
  const std::filesystem::path partial = file_.string() + ".partial";
  // A pipe nobody reads, where the file is first written: opening it to write would wait for ever.
  ASSERT_EQ(::mkfifo(partial.c_str(), 0600), 0);
  ASSERT_EQ(WriteProgramBinaryFile(file_, 0x8741, "binary"), "");
  const std::optional<ProgramBinaryFile> kept = ReadProgramBinaryFile(file_);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->format, 0x8741u);
  EXPECT_EQ(std::string(kept->binary.begin(), kept->binary.end()), "binary");
  EXPECT_FALSE(std::filesystem::exists(partial));

  std::filesystem::remove(file_);
  std::filesystem::create_directories(file_ / "inside");
  EXPECT_NE(WriteProgramBinaryFile(file_, 1, "binary").find("cannot rename"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(partial)) << "nothing is left behind";
}

}  // namespace
}  // namespace platform::sdl
