// The loop tag; see TPLoopTag.h.
#include "engine/tags/TPLoopTag.h"

#include <charconv>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/Messages.h"
#include "engine/Strings.h"
#include "platform/FileSystem.h"
#include "platform/FolderList.h"

namespace vantrel {

namespace {

// Takes the whole trimmed text as a decimal integer with an optional leading plus: "12" gives 12,
// "+7" gives 7, "-3" gives -3, while an empty text, "12a" or a number out of range fails.
bool ParseInteger(const std::string& text, long long& value) {
  const std::string t = Trim(text);
  const char* first = t.data();
  if (!t.empty() && t[0] == '+') ++first;
  auto [end, error] = std::from_chars(first, t.data() + t.size(), value);
  return !t.empty() && error == std::errc() && end == t.data() + t.size();
}

}  // namespace

TPLoopTag::TPLoopTag(TPBaseTag* parent, std::string_view attributeText) : TPBaseTag(parent, kLoop, attributeText) {
  TakeTagRow();
  MakeAttributeFragment();
  Parse();
}

std::string TPLoopTag::GetValue(std::string_view Name, bool Quoted) {
  return LookupValue(Name, Quoted, LoopRow.get());
}

bool TPLoopTag::IsDefined(std::string_view Name) { return LookupIsDefined(Name, LoopRow.get()); }

// Render keeps its mode and texts from one rendering to the next; clearing them here starts a new
// run in count mode with empty bounds, which Bound turns into 0.
void TPLoopTag::ResetRenderState(const TRunBinding& run) {
  TPBaseTag::ResetRenderState(run);
  LoopRow.reset();
  Mode = TMode::Count;
  for (std::string* kept : {&IndexName, &FromText, &ToText, &StepText, &ListText, &Delimiter, &FolderText, &Mask})
    kept->clear();
}

std::string TPLoopTag::Attribute(std::string_view name, std::string_view def) const {
  std::string v = GetAttribute(name, def);
  if (!v.empty() && v.front() == '"') v.erase(0, 1);
  if (!v.empty() && v.back() == '"') v.pop_back();
  // Only spaces are trimmed: "\" 5 \"" becomes "5", but a tab stays.
  size_t b = v.find_first_not_of(' ');
  size_t e = v.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
}

// A bound that is not an integer names a variable holding one; anything else counts 0.
long long TPLoopTag::Bound(const std::string& text) {
  // For example "10" gives 10, and "n" gives the value of the variable n when that is an integer,
  // otherwise 0.
  long long value = 0;
  if (text.empty()) return 0;
  if (ParseInteger(text, value)) return value;
  if (ParseInteger(GetValue(text, false), value)) return value;
  return 0;
}

std::string TPLoopTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed || !AttributeFragment) return std::string();
  PrepareAttributes();

  // Without an index the loop runs over a result set, or is in condition mode, which renders
  // nothing below. Any field not set here keeps its value from the previous rendering.
  if (!HasAttribute("index")) {
    if (HasAttribute("query")) return RenderQuery(GetAttribute("query", ""));
    if (HasAttribute("condition")) Mode = TMode::Condition;
  } else {
    IndexName = Attribute("index", "");
    if (HasAttribute("list")) {
      Mode = TMode::List;
      Delimiter = Attribute("delimiters", ";");
      ListText = Attribute("list", "");
    } else if (HasAttribute("from")) {
      Mode = TMode::Count;
      FromText = Attribute("from", "");
      ToText = Attribute("to", "0");
      StepText = Attribute("step", "1");
    } else if (HasAttribute("dir")) {
      Mode = TMode::Folder;
      FolderText = ResolveFolder(Attribute("dir", ""));
      Mask = Attribute("mask", "*.*");
    }
  }
  const long long from = Bound(FromText);
  const long long to = Bound(ToText);
  long long step = Bound(StepText);
  // A zero or unreadable step becomes 1, so the counter always moves.
  if (step == 0) step = 1;

  std::string result;
  try {
    switch (Mode) {
      case TMode::Count:
        // The loop counts upward only; a negative step renders no pass.
        if (step < 0) break;
        // With from 1, to 10 and step 3 the index takes 1, 4, 7 and 10: four passes.
        for (long long i = from; i <= to && Pass(); ) {
          SetVariable(IndexName, std::to_string(i));
          result += RenderChildren();
          // Ends the loop before adding the step would overflow past the largest long long.
          if (i > std::numeric_limits<long long>::max() - step) break;
          i += step;
        }
        break;
      case TMode::List: {
        // The delimiter is matched as a whole text; each cut removes the item and
        // the delimiter's first character only.
        std::string rest = ListText;
        for (size_t p; !Delimiter.empty() && (p = rest.find(Delimiter)) != std::string::npos && Pass();) {
          SetVariable(IndexName, rest.substr(0, p));
          // With the list "a;;b" and the delimiter ";;" the first pass gets "a", rest becomes
          // ";b", and the last pass below gets ";b".
          rest.erase(0, p + 1);
          result += RenderChildren();
        }
        // The text after the last cut, or the whole list when no delimiter is found, gets a final
        // pass; an empty list still renders once with an empty index.
        if (!Pass()) break;
        SetVariable(IndexName, rest);
        result += RenderChildren();
        break;
      }
      case TMode::Folder: {
        if (!platform::DirectoryExists(FolderText)) break;
        const std::vector<std::string> files = platform::ListFiles(FolderText, Mask);
        for (size_t p = 0; p < files.size() && Pass(); ++p) {
          // The index is the file's zero-based position in the listing; loopfilename holds its
          // name.
          SetVariable(IndexName, std::to_string(p));
          SetVariable("loopfilename", files[p]);
          result += RenderChildren();
        }
        break;
      }
      case TMode::Query:
      case TMode::Condition:
        break;
    }
  } catch (const std::exception&) {
    // the passes rendered so far are the output
  }
  return result;
}

// Each call while the engine is not exhausted adds one to the request's counter, including the
// failing check that ends a loop.
bool TPLoopTag::Pass() { return !Engine->Exhausted && ++Engine->LoopPasses <= Engine->MaxLoopPasses; }

// Slashes become backslashes. A leading backslash roots the path at the application folder;
// otherwise each "..\" drops one folder from the page's folder and three characters from the
// front, so "c:\site\pages\" with "..\img" gives "c:\site\img".
std::string TPLoopTag::ResolveFolder(std::string folder) const {
  for (char& c : folder)
    if (c == '/') c = '\\';
  if (StartsWith(folder, "\\"))
    return StartsWith(folder, Engine->AppFolder) ? folder : Engine->AppFolder + folder.substr(1);
  std::string d = Folder.Text();
  while (Contains(folder, "..\\")) {
    d = TrimRight(d);
    if (EndsWith(d, "\\")) d.pop_back();
    size_t slash = d.rfind('\\');
    if (slash != std::string::npos) d.resize(slash + 1);
    folder.erase(0, 3);
  }
  return d + folder;
}

std::string TPLoopTag::RenderQuery(const std::string& queryName) {
  Mode = TMode::Query;
  LoopRow = std::make_unique<TStringList>();
  std::string result;
  try {
    TQDBQuery* rs = QueryList->Find(queryName);
    if (rs == nullptr) throw EQDBError("Query not found: " + queryName);
    const int count = rs->RecordCount();
    // The row is copied into LoopRow first and the cursor then moves on, except after the last
    // record, so the body sees the current row while the result set is already on the next one.
    if (count > 0) rs->First();
    for (int i = 0; i < count && Pass(); ++i) {
      const int n = rs->FieldCount();
      for (int c = 0; c < n; ++c) {
        // Names are lower-cased and kept by column position, so each record overwrites the
        // previous one's values.
        LoopRow->SetValueAt(static_cast<size_t>(c), LowerCase(rs->FieldName(c)), rs->Field(c).Text());
      }
      Suppressed = false;
      if (i < count - 1) rs->Next();
      result += RenderChildren();
    }
  } catch (const std::exception& e) {
    // A missing query or any other failure goes to the query error hook and drops the output of
    // earlier passes, unlike the other modes, which keep it.
    ReportQueryError(messages::InQuery(e.what(), queryName));
    result.clear();
  }
  // Once the loop ends, names resolved through this tag no longer see the last record's fields.
  LoopRow.reset();
  return result;
}

}  // namespace vantrel
