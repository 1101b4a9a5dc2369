// Tests of what `vantrel check` suggests for a misspelt name: the edit distance and
// the choice of the closest name. The rules themselves are tested through the real
// binary (tests/check/).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CheckHost.h"

namespace vantrel {
namespace {

TEST(CheckEditDistance, CountsEachEdit) {
  struct Case {
    std::string_view A, B;
    size_t Distance;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"name", "name", 0},
      {"NAME", "name", 0},          // letter case is no edit
      {"nam", "name", 1},           // one missing
      {"names", "name", 1},         // one too many
      {"nane", "name", 1},          // one replaced
      {"nmae", "name", 1},          // two neighbours swapped count once
      {"tempalte", "template", 1},
      {"abc", "ca", 3},             // a swap is not combined with further edits of the same letters
      {"datasource", "source", 4},
      {"trimm", "trim", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + std::string(c.B));
    EXPECT_EQ(EditDistance(c.A, c.B), c.Distance);
    EXPECT_EQ(EditDistance(c.B, c.A), c.Distance);
  }
}

TEST(CheckClosestName, SuggestsOnlyLikelyMisspellings) {
  const std::vector<std::string_view> query = {"name", "datasource", "username", "password", "maxrows", "debug",
                                               "alias"};
  struct Case {
    std::string_view Name;
    std::string_view Suggested;  // empty: no suggestion
  };
  const Case cases[] = {
      {"nam", "name"},
      {"NAEM", "name"},
      {"datsource", "datasource"},
      {"maxrow", "maxrows"},
      {"name", ""},        // a known name is no misspelling
      {"x", ""},           // one letter: every short name is two edits away
      {"usrname", "username"},
      {"passwd", "password"},  // two edits on eight letters
      {"pass", ""},            // four edits: too far
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ClosestName(c.Name, query), c.Suggested);
  }
  // Two edits on two letters is no likeness.
  EXPECT_EQ(ClosestName("to", {"cc"}), "");
  // Of two names equally close, the first one listed.
  EXPECT_EQ(ClosestName("ab", {"abc", "abd"}), "abc");
}

}  // namespace
}  // namespace vantrel
