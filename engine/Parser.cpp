// The template parser: reads the characters of Source one at a time and turns them
// into Children: text runs, comments, tags with their bodies, and the variable and
// function tags that stand for #name# and #name(...)# where ExpandHashes is set.
// A tag with a body parses it in its own constructor, reading on from the same
// stream, so nested tags of the same name match naturally.
#include <exception>

#include "engine/Strings.h"
#include "engine/TagTable.h"
#include "engine/tags/AllTags.h"

namespace vantrel {

namespace {

bool IsMarkupStart(std::string_view lowered3) {
  return lowered3.substr(0, 2) == "cf" || lowered3 == "/cf" || lowered3 == "!--";
}

}  // namespace

bool IsMarkupAhead(std::string_view lowered3) { return IsMarkupStart(lowered3); }

// Parse: until the end of Source, or until one of ClosingTags is met. Any failure
// ends the parse of this object; malformed markup never raises to the caller.
void TPBaseTag::Parse() {
  TDepthGuard guard(*Engine);
  if (!guard.Entered() || Source == nullptr) return;
  MetClosingTag_ = false;
  try {
    while (ParseItem(*Source)) {
    }
  } catch (const std::exception&) {
    // the parse of this object ends here
  }
  // A body that runs to the end of its text without its closing tag (else and elseif
  // bodies end with their if tag, which says so).
  if (!ClosingTags.empty() && !MetClosingTag_ && Source->AtEnd() && Kind != kElse && Kind != kElseIf) {
    const TTagRow* row = FindTagByCode(Kind);
    const std::string name = row != nullptr ? "cf" + std::string(row->Name) : std::string("tag");
    NoteParseFinding(std::string::npos, rules::kUnclosedTag,
                     "<" + name + "> is not closed: its body runs to the end of the file (<" + ClosingTags.front() +
                         "> is missing)");
  }
}

namespace {

// Clears the start of the item the parser is making when it is done with it.
class TItemStart {
 public:
  TItemStart(TTextStream& src, size_t start) : Src_(src) { Src_.ItemStart = start; }
  ~TItemStart() { Src_.ItemStart = std::string::npos; }
  TItemStart(const TItemStart&) = delete;
  TItemStart& operator=(const TItemStart&) = delete;

 private:
  TTextStream& Src_;
};

// The texts of findings show at most this much of what they quote.
std::string Shown(std::string_view text) {
  std::string shown;
  for (char c : text.substr(0, 40)) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (c == '\t') shown += "\\t";
    else shown += c;
  }
  if (text.size() > 40) shown += "...";
  return shown;
}

}  // namespace

// One step of Parse: one text run, substitution, comment or tag (with its body),
// made into a child or dropped. False when the parse of this object ends.
bool TPBaseTag::ParseItem(TTextStream& src) {
  const size_t start = src.Position();
  char c;
  if (!src.Read(c)) return false;
  TItemStart item(src, start);
  // Substitution: #name# and #name(...)#.
  if (c == '#' && ExpandHashes) {
    char d;
    if (!src.Read(d)) {
      NoteParseFinding(start, rules::kUnclosedHash, "a # at the end of the text opens a substitution that nothing closes");
      return true;
    }
    if (d == '#') return true;  // a pair of "#" met by the parser itself is dropped
    std::string text(1, d);
    bool endedHash = false, endedParen = false;
    char e;
    while (src.Read(e)) {
      text += e;
      if (e == '#') { endedHash = true; break; }
      if (e == '(') { endedParen = true; break; }
    }
    if (endedHash) {
      text.pop_back();
      Children.push_back(std::make_unique<TPVarTag>(this, text));
    } else if (endedParen) {
      int depth = 1;
      while (depth > 0 && src.Read(e)) {
        text += e;
        if (e == '(') ++depth;
        else if (e == ')') --depth;
      }
      std::string shown = "#";
      shown += Shown(text);
      if (depth > 0)
        NoteParseFinding(start, rules::kUnclosedHash, shown + " has no closing parenthesis: the rest of the text is lost");
      Children.push_back(std::make_unique<TPFnTag>(this, text));
      // The character after the call is taken for its closing "#", whatever it is.
      const bool closed = src.Read(e);
      if (depth == 0 && !closed)
        NoteParseFinding(start, rules::kUnclosedHash, shown + " is not closed by a #");
      else if (depth == 0 && e != '#')
        NoteParseFinding(start, rules::kUnclosedHash,
                         shown + " is not closed by a #: the character after it is dropped in its place");
    } else {
      std::string message = "a # opens a substitution that no # closes: the rest of the text (";
      message += std::to_string(text.size());
      message += " bytes) is lost";
      NoteParseFinding(start, rules::kUnclosedHash, std::move(message));
    }
    return true;
  }

  if (c == '<') {
    // Closing tags end this object's body; a prefix match on the stream.
    for (const std::string& t : ClosingTags) {
      if (src.AheadIs(t)) {
        MetClosingTag_ = true;
        if (Kind == kElse || Kind == kElseIf) {
          src.Back(1);  // the enclosing if tag reads "<" and the name again
        } else {
          src.Seek(src.Position() + t.size());
          char gt;
          src.Read(gt);
        }
        return false;
      }
    }
    char lowered[3];
    const size_t ahead = src.PeekLowered3(lowered);
    const std::string_view l3(lowered, ahead);
    if (!IsMarkupStart(l3)) {
      src.Back(1);
      Children.push_back(std::make_unique<TPTextTag>(this));
      return true;
    }
    src.Seek(src.Position() + ahead);
    // The tag text runs to the first ">" outside quotes; "'" and the double
    // quote open a quoted stretch, and either closes it.
    std::string tagText;
    if (l3 != "!--") {
      src.Back(1);
      char quote = 0;
      char t;
      bool closed = false;
      while (src.Read(t)) {
        tagText += t;
        if (quote != 0) {
          if (t == '\'' || t == '"') quote = 0;
        } else if (t == '\'' || t == '"') {
          quote = t;
        } else if (t == '>') {
          closed = true;
          break;
        }
      }
      if (!closed) {
        std::string message = l3 == "/cf" ? "</c" : "<cf";
        message += Shown(tagText.substr(0, tagText.find_first_of(" \t\r\n")));
        message += " has no > outside quotes (a quote opened in it is never closed): the rest of the file is "
                   "taken as its text";
        NoteParseFinding(start, rules::kUnclosedTag, std::move(message));
      }
    }
    std::string name, attributes;
    if (tagText.empty()) {
      name = "comment";
    } else {
      size_t blank = tagText.find(' ');
      if (blank == std::string::npos) {
        name = LowerCase(tagText.substr(0, tagText.size() - 1));
      } else {
        name = LowerCase(tagText.substr(0, blank));
        attributes = tagText.substr(blank + 1);
        if (!attributes.empty()) attributes.pop_back();
      }
    }
    const TTagRow* row = FindTag(name);
    if (row == nullptr) {
      if (l3 == "/cf") {
        NoteParseFinding(start, rules::kStrayClosingTag, "</c" + Shown(name) + "> closes nothing here: it is dropped");
      } else if (name.find_first_of("\r\n\t") != std::string::npos) {
        const std::string shown = name.substr(0, name.find_first_of("\r\n\t"));
        NoteParseFinding(start, rules::kTagNameBreak,
                         "<cf" + Shown(shown) +
                             " is followed by a line break or a tab: only a blank ends a tag name, so the tag is "
                             "not recognised and is dropped");
      } else {
        NoteParseFinding(start, rules::kUnknownTag, "unknown tag <cf" + Shown(name) + ">: it is dropped");
      }
    }
    if (row == nullptr || row->Make == nullptr) return true;  // makes nothing: dropped
    if ((row->Code == kIf || row->Code == kElseIf) && !StartsWith(attributes, "("))
      attributes = "(" + attributes + ")";
    const bool elseOfIf = Kind == kIf || (Kind == kElseIf && Parent != nullptr && Parent->Kind == kIf);
    if (row->Code == kElse && !elseOfIf)
      NoteParseFinding(start, rules::kElseOutsideIf,
                       "<cfelse> outside an if tag: it is dropped with its body (up to </cfif> or the end of the file)");
    if (row->Code == kElseIf && Kind != kIf)
      NoteParseFinding(start, rules::kElseOutsideIf,
                       "<cfelseif> outside an if tag: it is dropped with its body, and it ends the body it stands in");
    std::unique_ptr<TPBaseTag> tag = row->Make(this, attributes);
    if (row->Code == kElse) {
      if (Kind == kIf) {
        static_cast<TPIfTag*>(this)->AddElseTag(std::move(tag));
      } else if (elseOfIf) {
        static_cast<TPIfTag*>(Parent)->AddElseTag(std::move(tag));
      }
      return true;  // an else tag anywhere else is made and dropped
    }
    if (row->Code == kElseIf) {
      if (Kind == kIf) {
        static_cast<TPIfTag*>(this)->AddElseIfTag(std::move(tag));
        return true;
      }
      return false;  // an elseif outside an if tag ends the parse of this object
    }
    Children.push_back(std::move(tag));
    return true;
  }

  src.Back(1);
  Children.push_back(std::make_unique<TPTextTag>(this));
  return true;
}

}  // namespace vantrel
