// The web build's float to_chars (web/compat/charconv, libc++ 13 has none) writes the very text
// the desktop build's libstdc++ writes, for the values a save or a state dump holds and for the
// edges of the float range; the expected texts are libstdc++'s.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace {

TEST(ToCharsOnTheWeb, FloatsAreWrittenAsTheDesktopBuildWritesThem) {
  struct Case {
    float value;
    const char* desktop;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {-0.25f, "-0.25"},
      {50.0f, "50"},  // whole numbers stay whole, not 5e+01
      {100.0f, "100"},
      {250.0f, "250"},
      {1000.0f, "1000"},
      {123456.0f, "123456"},
      {100000.0f, "1e+05"},  // scientific where it is shorter
      {1e7f, "1e+07"},
      {0.001f, "0.001"},  // as long either way: fixed
      {0.0001f, "1e-04"},
      {2.5e-3f, "0.0025"},
      {240823472.0f, "240823472"},  // a whole number beyond 2^24 written out exactly
      {-1486424576.0f, "-1486424576"},
      {0x1.8b43e2p+34f, "26525796352"},
      {3.4e38f, "3.4e+38"},
      {1e-45f, "1e-45"},
      {0x1.fffffep+127f, "3.4028235e+38"},
      {0x1.99999ap-4f, "0.1"},
      {0x1.5p-1f, "0.65625"},
  };
  for (const Case& c : cases) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, c.value);
    ASSERT_EQ(error, std::errc()) << c.desktop;
    EXPECT_EQ(std::string(text, end), c.desktop);
  }
}

TEST(ToCharsOnTheWeb, ARoomTooSmallIsReported) {
  char text[4];
  auto [end, error] = std::to_chars(text, text + sizeof text, 12.34567f);
  EXPECT_EQ(error, std::errc::value_too_large);
  EXPECT_EQ(end, text + sizeof text);
}

}  // namespace
