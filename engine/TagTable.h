// The tag-name table: a tag is written "<cf" followed by its name, compared after
// lower-casing, exactly. Each row yields a code (also the Kind of the object made)
// and the factory that makes the tag, or none for names that make nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vantrel {

class TPBaseTag;

using TTagFactory = std::unique_ptr<TPBaseTag> (*)(TPBaseTag* parent, std::string_view attributeText);

// Whether a tag's body turns "#...#" into variable and function tags: always, or as
// its parent's body does.
enum class THashes : std::uint8_t { AsParent, Expand };

struct TTagRow {
  std::string_view Name;
  std::uint8_t Code;
  TTagFactory Make;  // nullptr: the tag is consumed and dropped
  // The tags that end the body of a tag that has one (without "<"); none for tags
  // without a body.
  std::array<std::string_view, 3> ClosingTags{};
  THashes Hashes = THashes::AsParent;
};

// The row of a lower-cased tag name; nullptr for any other name (code 24).
const TTagRow* FindTag(std::string_view name);
// The row of a tag code; nullptr for codes no tag name has.
const TTagRow* FindTagByCode(std::uint8_t code);

}  // namespace vantrel
