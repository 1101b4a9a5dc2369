// `vantrel check`; see CheckHost.h.
#include "app/CheckHost.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <tuple>

#include "app/Navigation.h"
#include "app/StartUp.h"
#include "data/QDBDatabaseUnit.h"
#include "engine/Diagnostics.h"
#include "engine/Strings.h"
#include "engine/TPBaseTag.h"
#include "engine/TagTable.h"
#include "engine/clause/TClause.h"
#include "engine/functions/FunctionTable.h"
#include "engine/tags/TPIfTag.h"
#include "platform/FileSystem.h"
#include "platform/RegionalSettings.h"

namespace vantrel {

size_t EditDistance(std::string_view a, std::string_view b) {
  const std::string x = LowerCase(a), y = LowerCase(b);
  // d[i][j]: the distance of the first i characters of x and the first j of y.
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  for (size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t replace = d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[x.size()][y.size()];
}

std::string_view ClosestName(std::string_view name, const std::vector<std::string_view>& candidates) {
  std::string_view best;
  size_t bestDistance = 3;
  for (std::string_view candidate : candidates) {
    const size_t distance = EditDistance(name, candidate);
    if (distance == 0) return {};
    if (distance * 3 > std::max(name.size(), candidate.size())) continue;
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

namespace {

namespace fs = std::filesystem;

// The attributes each tag with an attribute list reads (<cf_file> reads those of
// <cffile> and its own for the save dialog). The set tag splits its raw
// text itself, the if and elseif tags take theirs as a condition, and the debug tag
// ignores its attributes: they have no row.
struct TTagAttributes {
  std::uint8_t Kind;
  std::array<std::string_view, 16> Names;
};
constexpr std::array<TTagAttributes, 10> kTagAttributes = {{
    {kInclude, {"template"}},
    {kFile,
     {"action", "file", "destination", "source", "variable", "output", "accept", "addnewline", "fattributes",
      "fcharset", "fmode"}},
    {kFile2,
     {"action", "file", "destination", "source", "variable", "output", "accept", "addnewline", "fattributes",
      "fcharset", "fmode", "ask", "ext", "path"}},
    {kCookie, {"name", "value"}},
    {kLocation, {"url"}},
    {kQuery, {"name", "datasource", "username", "password", "maxrows", "debug", "alias"}},
    {kOutput, {"query", "maxrows", "group", "startrow"}},
    {kLoop,
     {"index", "from", "to", "step", "list", "delimiters", "dir", "mask", "query", "startrow", "endrow", "condition"}},
    {kParam, {"name", "default"}},
    {kMail, {"to", "cc", "bcc", "subject", "attach"}},
}};

const TTagAttributes* AttributesOf(std::uint8_t kind) {
  for (const TTagAttributes& row : kTagAttributes)
    if (row.Kind == kind) return &row;
  return nullptr;
}

std::vector<std::string_view> Names(const TTagAttributes& row) {
  std::vector<std::string_view> names;
  for (std::string_view n : row.Names)
    if (!n.empty()) names.push_back(n);
  return names;
}

// The tag as an author writes it: "<cfquery>".
std::string TagName(std::uint8_t kind) {
  const TTagRow* row = FindTagByCode(kind);
  return row != nullptr ? "<cf" + std::string(row->Name) + ">" : std::string("the tag");
}

// The parse's findings: each loses text or tags, so the check counts them as errors.
bool IsParseRule(std::string_view rule) {
  return rule == rules::kUnknownTag || rule == rules::kUnclosedTag || rule == rules::kStrayClosingTag ||
         rule == rules::kElseOutsideIf || rule == rules::kUnclosedHash || rule == rules::kTagNameBreak;
}

// Collects what the engine reports while it parses.
class TCollectingSink : public TDiagnosticSink {
 public:
  explicit TCollectingSink(std::vector<TDiagnostic>& into) : Into_(into) {}
  void Report(const TDiagnostic& d) override {
    TDiagnostic finding = d;
    if (IsParseRule(d.Rule) || d.Severity != TSeverity::Warning) finding.Severity = TSeverity::Error;
    Into_.push_back(std::move(finding));
  }

 private:
  std::vector<TDiagnostic>& Into_;
};

// The engine's own split of an attribute text into its name=value lines.
class TAttributeSplit : public TPBaseTag {
 public:
  TAttributeSplit(TEngine& engine, std::string_view text) : TPBaseTag(&engine) { ParseAttributes(text); }
  const TStringList& Lines() const { return Attributes; }
};

// The value an attribute gets when nothing in it is computed: quotes removed as the
// tag's evaluation removes them. None for a value the tag looks up or evaluates.
std::optional<std::string> PlainValue(std::string v) {
  if (v.empty() || Contains(v, "#")) return std::nullopt;
  if (v.front() == '\'') {
    v.erase(0, 1);
    if (v.empty()) return std::nullopt;
    if (v.back() == '\'') v.pop_back();
  } else if (v.back() == '\'') {
    v.pop_back();
  }
  if (v.empty()) return std::nullopt;
  if (v.front() == '(') return v;  // taken as one literal: the text as written
  if (v.front() == '"' || !Contains(v, "(")) return StripQuotes(v);
  return std::nullopt;  // evaluated as a clause
}

// Whether the value is evaluated as a clause when the tag resolves its attributes.
bool IsClauseValue(std::string v) {
  if (!v.empty() && v.front() == '\'') v.erase(0, 1);
  if (!v.empty() && v.back() == '\'') v.pop_back();
  return !v.empty() && v.front() != '"' && v.front() != '#' && v.front() != '(' && Contains(v, "(");
}

size_t FindNoCase(std::string_view text, std::string_view part, size_t from, size_t end) {
  if (part.empty() || end > text.size()) return std::string::npos;
  for (size_t i = from; i + part.size() <= end; ++i)
    if (SameText(text.substr(i, part.size()), part)) return i;
  return std::string::npos;
}

// Where an attribute name stands in text[start, end): preferably as a name (at the
// start or after a blank or quote, followed by "="), else wherever it begins a word.
size_t FindAttributeName(std::string_view text, std::string_view name, size_t start, size_t end) {
  size_t loose = std::string::npos;
  for (size_t at = FindNoCase(text, name, start, end); at != std::string::npos;
       at = FindNoCase(text, name, at + 1, end)) {
    const char before = at == start ? ' ' : text[at - 1];
    if (before != ' ' && before != '"' && before != '\'' && before != '\t' && before != '\r' && before != '\n')
      continue;
    if (loose == std::string::npos) loose = at;
    size_t after = at + name.size();
    while (after < end && text[after] == ' ') ++after;
    if (after < end && text[after] == '=') return at;
  }
  return loose;
}

// The rules a "check: ignore" comment names, by the lines they are silenced on.
using TSilenced = std::map<int, std::set<std::string>>;

TSilenced SilencedRules(const std::string& text) {
  TSilenced silenced;
  for (size_t start = text.find("<!---"); start != std::string::npos; start = text.find("<!---", start + 5)) {
    const size_t end = text.find("-->", start + 5);
    std::string body = Trim(text.substr(start + 5, end == std::string::npos ? std::string::npos : end - start - 5));
    while (!body.empty() && body.back() == '-') body.pop_back();
    body = Trim(body);
    if (!SameText(body.substr(0, 6), "check:")) continue;
    body = Trim(body.substr(6));
    if (!SameText(body.substr(0, 6), "ignore") || (body.size() > 6 && body[6] != ' ' && body[6] != '\t')) continue;
    int first = 1, last = 1, column = 1;
    LineAndColumn(text, start, first, column);
    LineAndColumn(text, end == std::string::npos ? text.size() : end, last, column);
    std::string rule;
    for (size_t i = 6; i <= body.size(); ++i) {
      const char c = i < body.size() ? body[i] : ' ';
      if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n') {
        for (int line = first; !rule.empty() && line <= last + 1; ++line) silenced[line].insert(rule);
        rule.clear();
      } else {
        rule += c;
      }
    }
  }
  return silenced;
}

// The length of the valid UTF-8 sequence of two to four bytes at i, or 0.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned int code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and codes beyond the last are no characters.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

// One template file: its parse, and the rules over its tree and its text.
class TTemplateCheck {
 public:
  TTemplateCheck(TEngine& engine, const TDataModule1& data, std::vector<TDiagnostic>& findings)
      : Engine_(engine), Data_(data), Findings_(findings) {}

  // Parses the file (engine path) and checks it.
  void Run(const std::string& enginePath) {
    const size_t first = Findings_.size();
    TCollectingSink sink(Findings_);
    Engine_.Diagnostics = &sink;
    Engine_.DiagnosticPage = enginePath;
    TStringList appVariables;
    TCookieList cookies;
    TQueryList queries;
    std::unique_ptr<TPBaseTag> page =
        TPBaseTag::CreatePage(Engine_, enginePath, nullptr, &appVariables, &cookies, &queries);
    Engine_.Diagnostics = nullptr;
    File_ = AuthorPath(Engine_.AppFolder, enginePath);
    std::string path;
    size_t offset = 0;
    Text_ = nullptr;
    if (page->Place(path, offset, Text_) && Text_ != nullptr) {
      Walk(*page);
      CheckText();
      Silence(first);
    }
  }

 private:
  TEngine& Engine_;
  const TDataModule1& Data_;
  std::vector<TDiagnostic>& Findings_;
  std::string File_;
  const std::string* Text_ = nullptr;

  void Add(TSeverity severity, size_t offset, std::string_view rule, std::string message) {
    TDiagnostic d;
    d.File = File_;
    d.Severity = severity;
    LineAndColumn(*Text_, offset, d.Line, d.Column);
    d.Message = std::move(message);
    d.Rule = std::string(rule);
    Findings_.push_back(std::move(d));
  }

  static size_t OffsetOf(const TPBaseTag& node) {
    std::string path;
    size_t offset = 0;
    const std::string* text = nullptr;
    return node.Place(path, offset, text) ? offset : 0;
  }

  // Where a tag's attribute text begins in the file: after the first blank of the
  // tag text (only a blank ends a tag name). The text of an if or elseif tag may
  // have been wrapped in parentheses; span is the raw text as written.
  std::string_view RawAttributes(const TPBaseTag& node, size_t tagOffset, size_t& start) const {
    const std::string& at = node.GetAttributeText();
    const size_t blank = Text_->find(' ', tagOffset);
    start = blank == std::string::npos ? tagOffset : blank + 1;
    if (Text_->compare(start, at.size(), at) == 0) return at;
    if ((node.GetKind() == kIf || node.GetKind() == kElseIf) && at.size() >= 2) {
      const std::string_view inner = std::string_view(at).substr(1, at.size() - 2);
      if (Text_->compare(start, inner.size(), inner) == 0) return inner;
    }
    start = tagOffset;
    return {};
  }

  void Walk(const TPBaseTag& node) {
    const std::uint8_t kind = node.GetKind();
    const size_t offset = OffsetOf(node);
    if (kind == kSet) {
      CheckSetTag(node, offset);
    } else if (kind == kIf || kind == kElseIf) {
      size_t start = 0;
      const std::string_view raw = RawAttributes(node, offset, start);
      CheckClause(node.GetAttributeText(), raw.empty() ? offset : start, raw.size());
    } else if (kind == kFunction || (kind == kVariable && Contains(node.GetAttributeText(), "("))) {
      // "#f(x)#" and "#(a + b)#": the text between the two "#" is a clause.
      CheckClause(node.GetAttributeText(), offset + 1, node.GetAttributeText().size());
    } else if (const TTagAttributes* known = AttributesOf(kind)) {
      CheckAttributes(node, offset, *known);
    }
    for (const auto& child : node.GetChildren()) Walk(*child);
    if (const auto* ifTag = dynamic_cast<const TPIfTag*>(&node)) {
      for (const auto& branch : ifTag->GetElseIfTags()) Walk(*branch);
      for (const auto& branch : ifTag->GetElseTags()) Walk(*branch);
    }
  }

  // The clause of a set tag is its text after the first "="; a bare name that ends
  // it is stored as that text, since the clause takes its last token as a literal.
  void CheckSetTag(const TPBaseTag& node, size_t offset) {
    size_t start = 0;
    const std::string_view raw = RawAttributes(node, offset, start);
    const std::string& at = node.GetAttributeText();
    const size_t eq = at.find('=');
    const std::string expression = Trim(eq == std::string::npos ? std::string_view(at) : std::string_view(at).substr(eq + 1));
    size_t exprStart = offset;
    if (!raw.empty()) {
      exprStart = start + (eq == std::string::npos ? 0 : eq + 1);
      while (exprStart < Text_->size() && static_cast<unsigned char>((*Text_)[exprStart]) <= ' ') ++exprStart;
    }
    CheckClause(expression, exprStart, raw.empty() ? 0 : expression.size());
    if (eq == std::string::npos || expression.empty()) return;
    TTextStream stream{expression};
    TClause clause(Engine_, stream, nullptr, nullptr);
    if (clause.Elements.Count() == 0) return;
    const TMyStringList::Item& last = clause.Elements[clause.Elements.Count() - 1];
    const std::string& t = last.Text;
    if (last.Clause || t.size() < 3 || t.front() != '"' || t.back() != '"' || t[1] == '"') return;
    const std::string name = t.substr(1, t.size() - 2);
    const std::string lower = LowerCase(name);
    if (!LooksLikeVariableName(name) || IsReservedWord(lower) || IsReservedFunctionName(lower)) return;
    // The name ends the clause's text.
    size_t place = offset;
    const size_t nameStart = exprStart + expression.size() - name.size();
    if (!raw.empty() && nameStart + name.size() <= Text_->size() && Text_->compare(nameStart, name.size(), name) == 0)
      place = nameStart;
    Add(TSeverity::Warning, place, rules::kLiteralName,
        "the clause ends in the bare name " + name + ", which is stored as the text \"" + name + "\": write (" +
            name + ") or \"#" + name + "#\" for the variable's value");
  }

  // Tokenizes a clause as the engine does and checks every call in it. start is
  // where its text stands in the file, length how far it reaches there (0: the
  // findings take the place start).
  void CheckClause(std::string_view text, size_t start, size_t length) {
    if (text.empty()) return;
    TTextStream stream{std::string(text)};
    TClause clause(Engine_, stream, nullptr, nullptr);
    size_t cursor = start;
    CheckCalls(clause, start, length == 0 ? start : start + length + 2, cursor);
  }

  void CheckCalls(const TClause& clause, size_t fallback, size_t end, size_t& cursor) {
    for (size_t i = 0; i < clause.Elements.Count(); ++i) {
      const TMyStringList::Item& item = clause.Elements[i];
      if (!item.Clause) continue;
      if (!item.Text.empty()) {
        size_t at = fallback;
        const size_t found = Text_->find(item.Text + "(", cursor);
        if (found != std::string::npos && found < std::min(end, Text_->size())) {
          at = found;
          cursor = found + item.Text.size() + 1;
        }
        CheckCall(item.Text, *item.Clause, at);
      }
      CheckCalls(*item.Clause, fallback, end, cursor);
    }
  }

  void CheckCall(const std::string& name, const TClause& arguments, size_t at) {
    const TFunctionRow* row = FindFunction(LowerCase(name));
    if (row == nullptr) {
      std::vector<std::string_view> names;
      for (const TFunctionRow& r : FunctionTable) names.push_back(r.Name);
      const char c = name.front();
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) {
        // "(a)+(b)": a parenthesis right after a word makes the word a call.
        Add(TSeverity::Error, at, rules::kUnknownFunction,
            "\"" + name + "(\" is read as a call of a function named " + name +
                ", which gives the empty text: write blanks around an operator");
        return;
      }
      std::string message = "unknown function " + name + "(): the call gives the empty text";
      const std::string_view close = ClosestName(name, names);
      if (!close.empty()) message += "; did you mean " + std::string(close) + "?";
      Add(TSeverity::Error, at, rules::kUnknownFunction, std::move(message));
      return;
    }
    if (row->MinArguments == kAnyArguments) return;
    // The arguments stand between the separators; "f()" passes one empty argument.
    int count = 1;
    for (size_t i = 0; i < arguments.Elements.Count(); ++i)
      if (arguments.Elements[i].Text == "," && !arguments.Elements[i].Clause) ++count;
    if (count >= row->MinArguments && count <= row->MaxArguments) return;
    const int lo = row->MinArguments, hi = row->MaxArguments;
    std::string takes = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
    takes += hi == 1 ? " argument" : " arguments";
    Add(TSeverity::Error, at, rules::kArgumentCount,
        std::string(row->Name) + "() takes " + takes + ", not " + std::to_string(count) +
            (count < lo ? ": the call fails" : ": the rest are never read"));
  }

  void CheckAttributes(const TPBaseTag& node, size_t offset, const TTagAttributes& known) {
    size_t start = 0;
    const std::string_view raw = RawAttributes(node, offset, start);
    const size_t end = raw.empty() ? offset : start + raw.size();
    const std::string& at = node.GetAttributeText();
    if (at.empty()) return;
    // "#f(x)#" in the attribute text: the engine's parse of it as a fragment.
    if (Contains(at, "#")) {
      // The fragment only reads its parent (scopes and flags), as the tag's own does.
      auto fragment = TPBaseTag::CreateFragment(at, const_cast<TPBaseTag*>(&node), true, false);
      size_t cursor = start;
      for (const auto& part : fragment->GetChildren()) {
        const std::string& clause = part->GetAttributeText();
        if (part->GetKind() != kFunction && !(part->GetKind() == kVariable && Contains(clause, "("))) continue;
        const size_t found = raw.empty() ? std::string::npos : Text_->find("#" + clause, cursor);
        if (found != std::string::npos && found < end) {
          cursor = found + 1 + clause.size();
          CheckClause(clause, found + 1, clause.size());
        } else {
          CheckClause(clause, offset, 0);
        }
      }
    }
    const TAttributeSplit split(Engine_, at);
    const std::vector<std::string_view> names = Names(known);
    std::set<std::string> seen;
    for (const TStringList::Line& line : split.Lines().Lines()) {
      const std::string& name = line.Name;
      if (!seen.insert(name).second) continue;
      const size_t found = raw.empty() ? std::string::npos : FindAttributeName(*Text_, name, start, end);
      const size_t place = found == std::string::npos ? offset : found;
      if (!name.empty() && !Contains(name, "#") &&
          std::find(names.begin(), names.end(), name) == names.end()) {
        std::string message = "unknown attribute \"" + name + "\": " + TagName(node.GetKind()) + " does not read it";
        const std::string_view close = ClosestName(name, names);
        if (!close.empty()) message += "; did you mean " + std::string(close) + "?";
        Add(TSeverity::Warning, place, rules::kUnknownAttribute, std::move(message));
        continue;
      }
      if (IsClauseValue(line.Value)) {
        const size_t value = raw.empty() ? std::string::npos : Text_->find(line.Value, place);
        if (value != std::string::npos && value < end)
          CheckClause(line.Value, value, line.Value.size());
        else
          CheckClause(line.Value, place, 0);
      }
      const std::optional<std::string> plain = PlainValue(line.Value);
      if (!plain) continue;
      if (node.GetKind() == kInclude && name == "template") CheckTemplate(node, *plain, place);
      if (node.GetKind() == kLocation && name == "url") CheckLocation(*plain, place);
      if (node.GetKind() == kQuery && name == "datasource") CheckDatasource(*plain, place);
    }
  }

  // The include tag's resolution: "/" or "\" in front names the application
  // folder, each "..\" climbs from the page's folder, anything else is beside the page.
  static std::string ResolveTemplate(std::string t, std::string d, const std::string& appFolder) {
    for (char& c : t)
      if (c == '/') c = '\\';
    std::string path;
    if (StartsWith(t, "\\")) {
      path = StartsWith(t, appFolder) ? t : appFolder + t.substr(1);
    } else {
      while (Contains(t, "..\\")) {
        d = TrimRight(d);
        if (EndsWith(d, "\\")) d.pop_back();
        const size_t slash = d.rfind('\\');
        if (slash != std::string::npos) d.resize(slash + 1);
        t.erase(0, 3);
      }
      path = d + t;
    }
    return path.substr(0, path.find('?'));
  }

  // The page's folder is that of the page the host runs: a template that other pages
  // include resolves its own includes from theirs. So a template counts as found
  // beside the file or beside a folder above it, up to the application folder.
  void CheckTemplate(const TPBaseTag& node, const std::string& t, size_t place) {
    const std::string path = ResolveTemplate(t, node.GetFolder(), Engine_.AppFolder);
    for (std::string d = node.GetFolder();;) {
      if (platform::FileExists(ResolveTemplate(t, d, Engine_.AppFolder))) return;
      if (d.size() <= Engine_.AppFolder.size() || !StartsWith(d, Engine_.AppFolder)) break;
      d.pop_back();
      d.resize(d.rfind('\\') + 1);
    }
    Add(TSeverity::Error, place, rules::kMissingFile,
        "template not found: " + AuthorPath(Engine_.AppFolder, path) + " (the include renders nothing)");
  }

  // The redirect of a location tag navigates to "http://" and its url, which the
  // navigation maps under the application folder; leading "../" are dropped.
  void CheckLocation(std::string url, size_t place) {
    if (Contains(url, ":")) return;  // javascript:..., another scheme: not a file
    if (!StartsWith(url, "/"))
      while (Contains(url, "../")) url.erase(0, 3);
    std::string path = MapNavigationUrl("http://" + url, Engine_.AppFolder);
    path = path.substr(0, path.find('?'));
    if (!platform::FileExists(path))
      Add(TSeverity::Error, place, rules::kMissingFile,
          "page not found: " + AuthorPath(Engine_.AppFolder, path) + " (the redirect leads nowhere)");
  }

  void CheckDatasource(const std::string& name, size_t place) {
    if (Data_.Session.FindDatabase(name) != nullptr) return;
    const std::vector<std::string_view> names = {Data_.VantrelKVT.DatabaseName, Data_.VantrelLocal.DatabaseName,
                                                 Data_.Project.DatabaseName, Data_.ProjectSrc.DatabaseName};
    std::string message = "unknown datasource \"" + name + "\": the databases are ";
    for (size_t i = 0; i < names.size(); ++i)
      message += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    const std::string_view close = ClosestName(name, names);
    if (!close.empty()) message += "; did you mean " + std::string(close) + "?";
    Add(TSeverity::Error, place, rules::kUnknownDatasource, std::move(message));
  }

  // The rules over the template's text itself.
  void CheckText() {
    const std::string& text = *Text_;
    // Posted forms: the navigation handler sees the address alone.
    for (size_t at = FindNoCase(text, "<form", 0, text.size()); at != std::string::npos;
         at = FindNoCase(text, "<form", at + 5, text.size())) {
      const size_t after = at + 5;
      if (after < text.size() && text[after] != ' ' && text[after] != '>' && text[after] != '\t' &&
          text[after] != '\r' && text[after] != '\n')
        continue;
      const size_t close = text.find('>', after);
      const size_t end = close == std::string::npos ? text.size() : close;
      for (size_t m = FindNoCase(text, "method", after, end); m != std::string::npos;
           m = FindNoCase(text, "method", m + 6, end)) {
        size_t v = m + 6;
        while (v < end && (text[v] == ' ' || text[v] == '\t')) ++v;
        if (v >= end || text[v] != '=') continue;
        ++v;
        while (v < end && (text[v] == ' ' || text[v] == '\t')) ++v;
        if (v < end && (text[v] == '"' || text[v] == '\'')) ++v;
        if (FindNoCase(text, "post", v, std::min(end, v + 4)) == v) {
          Add(TSeverity::Warning, m, rules::kPostForm,
              "a form sent with method=\"post\": its fields do not reach the page, only an address's query "
              "string does; use method=\"get\"");
          break;
        }
      }
    }
    // Text saved as UTF-8: the engine reads Windows-1252, one byte a character.
    int lastLine = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) < 0x80) continue;
      const size_t length = Utf8SequenceAt(text, i);
      if (length == 0) continue;
      int line = 0, column = 0;
      LineAndColumn(text, i, line, column);
      if (line != lastLine) {
        lastLine = line;
        const std::string bytes = text.substr(i, length);
        Add(TSeverity::Warning, i, rules::kUtf8Text,
            "UTF-8 text \"" + bytes + "\": templates are read as Windows-1252, so it shows as \"" +
                platform::AnsiToUtf8(bytes) + "\"");
      }
      i += length - 1;
    }
  }

  // Drops the file's findings that a "check: ignore" comment silences.
  void Silence(size_t first) {
    const TSilenced silenced = SilencedRules(*Text_);
    if (silenced.empty()) return;
    auto quiet = [&](const TDiagnostic& d) {
      auto it = silenced.find(d.Line);
      return d.File == File_ && it != silenced.end() && it->second.count(d.Rule) > 0;
    };
    Findings_.erase(std::remove_if(Findings_.begin() + static_cast<std::ptrdiff_t>(first), Findings_.end(), quiet),
                    Findings_.end());
  }
};

bool IsTemplateFile(const fs::path& file) {
  const std::string ext = LowerCase(file.extension().string());
  return ext == ".qsp" || ext == ".cfm" || ext == ".htm" || ext == ".html";
}

// The templates under folder; the application's Database folder is skipped.
void CollectTemplates(const fs::path& folder, const fs::path& app, std::vector<fs::path>& files) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) {
      if (SameText(it->path().filename().string(), "Database") && it->path().parent_path() == app)
        it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec) && IsTemplateFile(it->path())) files.push_back(it->path());
  }
}

std::string Plural(size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

}  // namespace

int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(options.AppDir, ec)) {
    err << "vantrel: application folder not found: " << options.AppDir << "\n";
    return 2;
  }
  fs::path app = fs::absolute(options.AppDir).lexically_normal();
  if (!app.has_filename()) app = app.parent_path();
  // Paths are relative to where the command was given, not to the application folder.
  std::vector<fs::path> given;
  for (const std::string& p : options.Paths) {
    if (!fs::exists(p, ec)) {
      err << "vantrel: no such file or folder: " << p << "\n";
      return 2;
    }
    given.push_back(fs::absolute(p).lexically_normal());
  }
  const std::optional<std::string> entered = EnterApplicationFolder(options.AppDir, err);
  if (!entered) return 2;

  std::vector<fs::path> files;
  if (given.empty()) {
    CollectTemplates(app, app, files);
  } else {
    for (const fs::path& p : given) {
      if (fs::is_directory(p, ec))
        CollectTemplates(p, app, files);
      else
        files.push_back(p);
    }
  }
  TEngine engine(*entered, platform::RegionalSettings::FromLocale("en-US"));
  engine.StreamingPageBytes = SIZE_MAX;
  TDataModule1 data;
  // Each file once, in the order of the names it is reported under.
  std::vector<std::pair<std::string, std::string>> pages;  // author path, engine path
  for (const fs::path& f : files) {
    std::string enginePath = platform::EngineFolderFromHost(f.parent_path()) + f.filename().string();
    pages.emplace_back(AuthorPath(engine.AppFolder, enginePath), enginePath);
  }
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

  std::vector<TDiagnostic> findings;
  for (const auto& page : pages) TTemplateCheck(engine, data, findings).Run(page.second);
  std::stable_sort(findings.begin(), findings.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
    return std::tie(a.File, a.Line, a.Column) < std::tie(b.File, b.Line, b.Column);
  });
  size_t errors = 0, warnings = 0;
  for (const TDiagnostic& d : findings) {
    (d.Severity == TSeverity::Warning ? warnings : errors) += 1;
    out << FormatDiagnostic(d) << "\n";
  }
  out << "checked " << Plural(pages.size(), "file") << ": " << Plural(errors, "error") << ", "
      << Plural(warnings, "warning") << "\n";
  out.flush();
  return errors > 0 ? 1 : 0;
}

}  // namespace vantrel
