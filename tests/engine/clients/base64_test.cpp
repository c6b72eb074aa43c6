// Base64 as a run's record travels in JSON: what is written reads back, and only the canonical
// padded spelling is read.
#include <gtest/gtest.h>

#include "engine/clients/base64.h"

namespace engine {
namespace {

TEST(Base64, ReadsBackWhatItWritesAndRefusesOtherSpellings) {
  for (const std::string& bytes : {std::string(""), std::string("a"), std::string("ab"),
                                   std::string("abc"), std::string("\0\xFF\x10\x80", 4)}) {
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
  }
  EXPECT_EQ(EncodeBase64("Man"), "TWFu");
  for (const char* bad : {"TWF", "TW=u", "T===", "TWFu!", "TWE=x===", "TWF=" /* stray bits */})
    EXPECT_FALSE(DecodeBase64(bad)) << bad;
  EXPECT_EQ(DecodeBase64("TWE="), "Ma");
}

}  // namespace
}  // namespace engine
