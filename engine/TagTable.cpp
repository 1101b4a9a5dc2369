// The tag-name table; see TagTable.h.
#include "engine/TagTable.h"

#include <array>

#include "engine/tags/AllTags.h"

namespace vantrel {

namespace {

// One instantiation per tag class gives a plain function with the TTagFactory signature, so each
// row can hold its factory as a constant pointer.
template <class T>
std::unique_ptr<TPBaseTag> Make(TPBaseTag* parent, std::string_view text) {
  return std::make_unique<T>(parent, text);
}

// Closing tags are written with their "cf" prefix and "/", as they stand in a template. "set" and
// "setq" make the same class under different codes, and the body of "elseif" also ends at the next
// "cfelseif" or "cfelse", not only at "/cfif".
constexpr std::array<TTagRow, 23> kTagTable{{
    {"include", kInclude, &Make<TPIncludeTag>},
    {"file", kFile, &Make<TPFileTag>},
    {"_file", kFile2, &Make<TPFileTag2>, {"/cf_file"}},
    {"set", kSet, &Make<TPSetTag>},
    {"setq", kSetQ, &Make<TPSetTag>},
    {"application", kApplication, nullptr},
    {"cookie", kCookie, &Make<TPCookieTag>},
    {"header", kHeader, nullptr},
    {"location", kLocation, &Make<TPLocationTag>},
    {"setting", kSetting, nullptr},
    {"transaction", kTransaction, nullptr},
    {"query", kQuery, &Make<TPQueryTag>, {"/cfquery"}, THashes::Expand},
    {"output", kOutput, &Make<TPOutputTag>, {"/cfoutput"}, THashes::Expand},
    {"loop", kLoop, &Make<TPLoopTag>, {"/cfloop"}, THashes::Expand},
    {"if", kIf, &Make<TPIfTag>, {"/cfif"}},
    {"else", kElse, &Make<TPElseTag>, {"/cfif"}},
    {"elseif", kElseIf, &Make<TPElseIfTag>, {"/cfif", "cfelseif", "cfelse"}, THashes::Expand},
    {"param", kParam, &Make<TPParamTag>},
    {"function", kFunction, nullptr},
    {"variable", kVariable, nullptr},
    {"debug", kDebug, &Make<TPDebugTag>, {"/cfdebug"}, THashes::Expand},
    {"comment", kComment, &Make<TPCommentTag>},
    {"_mail", kMail, &Make<TPMailTag>, {"/cf_mail"}},
}};

}  // namespace

// A linear scan with exact comparison, so a name in upper or mixed case is not found and the
// caller must lower-case it first.
const TTagRow* FindTag(std::string_view name) {
  for (const TTagRow& row : kTagTable)
    if (row.Name == name) return &row;
  return nullptr;
}

const TTagRow* FindTagByCode(std::uint8_t code) {
  for (const TTagRow& row : kTagTable)
    if (row.Code == code) return &row;
  return nullptr;
}

}  // namespace vantrel
