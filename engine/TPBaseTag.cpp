// The page object: construction of pages and fragments, template loading, request
// parameters, the generic render of pages and fragments (with the page framing of
// the page the host builds), and destruction.
#include "engine/TPBaseTag.h"

#include <algorithm>
#include <exception>

#include "engine/Strings.h"
#include "engine/TagTable.h"
#include "engine/tags/TPIncludeTag.h"
#include "platform/FileSystem.h"

namespace vantrel {

namespace {

constexpr std::string_view kPrologue1 =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><head><meta http-equiv=\"Pragma\" "
    "content=\"no-cache\"><meta http-equiv=\"expires\" content=\"0\"><BASE HREF=\"";
constexpr std::string_view kPrologue2 = "\"><link rel=\"stylesheet\" href=\"";
constexpr std::string_view kPrologue3 = "vantrel.css\">";
constexpr std::string_view kClosingHead =
    "<head><meta http-equiv=\"Pragma\" content=\"no-cache\"><meta http-equiv=\"expires\" content=\"0\"></head>";
constexpr std::string_view kRedirect1 = "<html><head><meta HTTP-EQUIV=Refresh CONTENT=\"0; URL=http://";
constexpr std::string_view kRedirect2 = "\"></head><body></body></html>";
constexpr std::string_view kApplicationFile = "application.cfm";
// A body with at most this many children joins their texts in one buffer.
constexpr size_t kJoinedChildren = 16;
constexpr size_t kBytesPerChild = 8;

// Replaces each occurrence of an escape by its character, until none remains.
void DecodeEscape(std::string& v, std::string_view escape, char c) {
  for (size_t p = v.find(escape); p != std::string::npos; p = v.find(escape)) v.replace(p, escape.size(), 1, c);
}

}  // namespace

TPBaseTag::TPBaseTag(TPBaseTag* parent, std::uint8_t kind, std::string_view attributeText)
    : Parent(parent), Kind(kind), AttributeText(attributeText), Engine(parent->Engine) {
  AttachToParent();
}

TPBaseTag::~TPBaseTag() {
  // The page the host built frees the request's result sets; the list stays.
  if (!RunEnded_ && Parent == nullptr && QueryList != nullptr && Kind == kPage) QueryList->Clear();
}

void TPBaseTag::EndRun() {
  if (RunEnded_) return;
  if (Parent == nullptr && QueryList != nullptr && Kind == kPage) QueryList->Clear();
  if (OwnLocalVariables_) OwnLocalVariables_->Clear();
  RunEnded_ = true;
}

void TPBaseTag::ResetRenderState(const TRunBinding& run) {
  if (PrologueInserted_ && !Children.empty()) {
    // The include tag rendering put in front of the children goes aside for the next
    // rendering.
    PrologueTag_ = std::move(Children.front());
    Children.erase(Children.begin());
  }
  PrologueInserted_ = false;
  Engine = run.Engine;
  AppVariables = run.AppVariables;
  Cookies = run.Cookies;
  QueryList = run.QueryList;
  Attributes.Clear();
  Location.clear();
  Suppressed = false;
  for (auto& child : Children) child->ResetRenderState(run);
  if (AttributeFragment) AttributeFragment->ResetRenderState(run);
}

void TPBaseTag::AttachToParent() {
  if (Kind != kPage) {
    Source = Parent->Source;
    FileSource_ = Parent->FileSource_;
    if (FileSource_ && Source != nullptr && Source->ItemStart != std::string::npos)
      SourceOffset_ = static_cast<std::uint32_t>(std::min<size_t>(Source->ItemStart, kNoPlace - 1));
  }
  LocalVariables = Parent->LocalVariables;
  AppVariables = Parent->AppVariables;
  Cookies = Parent->Cookies;
  QueryList = Parent->QueryList;
  Location.clear();
  ExpandHashes = Parent->ExpandHashes;
  QuoteOutput = Parent->QuoteOutput;
  Folder = Parent->Folder;
  FileName = Parent->FileName;
  Attributes.Clear();
  Engine->StopRendering = false;
  ++Engine->Constructions;
}

void TPBaseTag::TakeTagRow() {
  const TTagRow* row = FindTagByCode(Kind);
  if (row == nullptr) return;
  if (row->Hashes == THashes::Expand) ExpandHashes = true;
  ClosingTags.clear();
  for (std::string_view closing : row->ClosingTags)
    if (!closing.empty()) ClosingTags.emplace_back(closing);
}

void TPBaseTag::MakeAttributeFragment() {
  if (!AttributeText.empty()) AttributeFragment = CreateChild(AttributeText, this);
}

bool TPBaseTag::Reusable(const TPBaseTag& kept, const TEngine& engine, const std::string& filePath,
                         const TPBaseTag* parent) {
  if (kept.Parsed_ == nullptr || kept.AttributeText != filePath || kept.Parent != parent ||
      kept.Parsed_->Depth != engine.Depth)
    return false;
  platform::TFileIdentity now;
  return platform::FileExists(filePath) && platform::FileIdentityOf(filePath, now) && now == kept.Parsed_->Identity;
}

std::unique_ptr<TPBaseTag> TPBaseTag::CreatePage(TEngine& engine, std::string_view Path, TPBaseTag* Parent,
                                                 TStringList* AppVariables, TCookieList* Cookies,
                                                 TQueryList* QueryList, std::unique_ptr<TPBaseTag> kept) {
  std::string filePath(Path);
  std::string query;
  size_t q = filePath.find('?');
  if (q != std::string::npos) {
    query = filePath.substr(q + 1);
    filePath.resize(q);
  }
  const bool reuse = kept != nullptr && Reusable(*kept, engine, filePath, Parent);
  std::unique_ptr<TPBaseTag> page;
  if (reuse) {
    page = std::move(kept);
    // An included page shares its parent's run-wide lists.
    page->ResetRenderState(Parent != nullptr ? TRunBinding{&engine, Parent->AppVariables, Parent->Cookies, QueryList}
                                             : TRunBinding{&engine, AppVariables, Cookies, QueryList});
    // What loading the template charges.
    engine.Charge(TEngine::kLoadWork);
    engine.Charge(static_cast<long long>(page->Parsed_->FileBytes));
    if (engine.Diagnostics != nullptr)
      if (page->ParseFindings_ != nullptr)
        for (const TParseFinding& f : *page->ParseFindings_) page->NoteParseFinding(f.Offset, f.Rule, f.Message);
  } else {
    kept.reset();
    page = std::make_unique<TPBaseTag>(&engine);
    page->FileSource_ = true;
    page->AttributeText = filePath;
    size_t slash = page->AttributeText.rfind('\\');
    if (slash != std::string::npos) {
      page->Folder = page->AttributeText.substr(0, slash + 1);
      page->FileName = page->AttributeText.substr(slash + 1);
    } else {
      page->FileName = page->AttributeText;
    }
  }
  TParseRecord record;
  bool identified = false;
  if (!reuse) page->LoadTemplate(record, identified, Parent);
  if (Parent != nullptr) {
    page->Parent = Parent;
    page->AttachToParent();
  } else {
    if (page->OwnLocalVariables_)
      page->OwnLocalVariables_->Clear();
    else
      page->OwnLocalVariables_ = std::make_unique<TStringList>();
    page->LocalVariables = page->OwnLocalVariables_.get();
    page->ExpandHashes = false;
    page->AppVariables = AppVariables;
    page->Cookies = Cookies;
    page->RunEnded_ = false;
  }
  page->QueryList = QueryList;
  try {
    page->SetVariable("Application.Referrer", page->AttributeText);
    page->SetVariable("Application.CGIFormData", query);
    page->ClosingTags.clear();
    page->Kind = kPage;
    page->Attributes.Clear();
    if (!query.empty()) page->DecodeQueryString(query);
    if (reuse) {
      if (page->Parsed_->MadeTags) engine.StopRendering = false;
    } else if (Parent == nullptr && page->SourceSize() > engine.StreamingPageBytes) {
      page->Children.clear();
      page->StartStreamingParse();
    } else {
      page->Children.clear();
      record.Depth = engine.Depth;
      const long long before = engine.Constructions;
      page->ParseFindings_.reset();
      page->Parsing_ = true;
      page->Parse();
      page->Parsing_ = false;
      record.MadeTags = engine.Constructions != before;
      if (identified) page->Parsed_ = std::make_unique<TParseRecord>(record);
    }
  } catch (const std::exception&) {
    // construction ends silently; what was built stays
  }
  return page;
}

void TPBaseTag::StartStreamingParse() {
  TDepthGuard guard(*Engine);
  if (!guard.Entered() || Source == nullptr) return;
  Streaming_ = std::make_unique<TStreamingParse>();
  Streaming_->Depth = Engine->Depth;
  try {
    while (Children.empty()) {
      if (!ParseItem(*Source)) {
        Streaming_->Ended = true;
        break;
      }
    }
  } catch (const std::exception&) {
    Streaming_->Ended = true;
  }
}

void TPBaseTag::ParseNextPart() {
  const int depth = Engine->Depth;
  const bool stopped = Engine->StopRendering;
  Engine->Depth = Streaming_->Depth;
  try {
    if (!ParseItem(*Source)) Streaming_->Ended = true;
  } catch (const std::exception&) {
    Streaming_->Ended = true;
  }
  Engine->Depth = depth;
  Engine->StopRendering = stopped;
}

void TPBaseTag::AppendStreamedChildren(std::string& result) {
  TDepthGuard guard(*Engine);
  if (!guard.Entered()) return;
  size_t next = 0;
  for (;;) {
    for (; next < Children.size(); ++next) {
      AppendChild(*Children[next], result);
      Children[next].reset();
    }
    if (Streaming_->Ended) break;
    ParseNextPart();
  }
  Children.clear();
}

void TPBaseTag::LoadTemplate(TParseRecord& record, bool& identified, const TPBaseTag* includer) {
  OwnSource_ = std::make_unique<TTextStream>();
  Source = OwnSource_.get();
  Engine->Charge(TEngine::kLoadWork);
  if (!platform::FileExists(AttributeText)) {
    const TPBaseTag* at = includer != nullptr ? includer : this;
    at->Warn(rules::kMissingFile, "template file not found: " + AuthorFile(Engine->AppFolder, AttributeText));
    return;
  }
  TTemplateCache::TLoaded loaded;
  std::string error;
  const bool read = Engine->Templates != nullptr ? Engine->Templates->Load(AttributeText, loaded, error)
                                                 : ReadTemplate(AttributeText, loaded, error);
  if (!read) {
    ReportError(error + "  In File: " + AttributeText);
    return;
  }
  Engine->Charge(static_cast<long long>(loaded.FileBytes));
  record.Identity = loaded.Identity;
  record.FileBytes = loaded.FileBytes;
  identified = loaded.Identified;
  *OwnSource_ = TTextStream(std::move(loaded.Text));
}

void TPBaseTag::DecodeQueryString(std::string s) {
  auto split = [](const std::string& pair, std::string& name, std::string& value) {
    size_t eq = pair.find('=');
    if (eq == std::string::npos) {
      name.clear();
      value.clear();
      return;
    }
    name = pair.substr(0, eq);
    value = pair.substr(eq + 1);
  };
  std::string name, value;
  for (size_t amp = s.find('&'); amp != std::string::npos; amp = s.find('&')) {
    split(s.substr(0, amp), name, value);
    s.erase(0, amp + 1);
    for (char& c : value)
      if (c == '+') c = ' ';
    DecodeEscape(value, "%26", '&');
    DecodeEscape(value, "%2B", '+');
    DecodeEscape(value, "%20", ' ');
    DecodeEscape(value, "%2F", '/');
    DecodeEscape(value, "%27", '\'');
    DecodeEscape(value, "%2C", ',');
    DecodeEscape(value, "%5C", '\\');
    DecodeEscape(value, "%22", '"');
    DecodeEscape(value, "%23", '#');
    DecodeEscape(value, "%25", '%');
    DecodeEscape(value, "%3A", ':');
    DecodeEscape(value, "%3E", '>');
    DecodeEscape(value, "%3C", '<');
    DecodeEscape(value, "%3F", '?');
    if (!name.empty()) SetVariable(name, value);
  }
  // The last pair is trimmed between its two decoding rounds and never decodes
  // the colon and angle-bracket escapes.
  split(s, name, value);
  for (char& c : value)
    if (c == '+') c = ' ';
  DecodeEscape(value, "%26", '&');
  DecodeEscape(value, "%2B", '+');
  value = Trim(value);
  DecodeEscape(value, "%20", ' ');
  DecodeEscape(value, "%2F", '/');
  DecodeEscape(value, "%27", '\'');
  DecodeEscape(value, "%2C", ',');
  DecodeEscape(value, "%5C", '\\');
  DecodeEscape(value, "%22", '"');
  DecodeEscape(value, "%23", '#');
  DecodeEscape(value, "%25", '%');
  DecodeEscape(value, "%3F", '?');
  if (!name.empty()) SetVariable(name, value);
}

std::unique_ptr<TPBaseTag> TPBaseTag::CreateChild(std::string_view Text, TPBaseTag* Parent) {
  // The fragment takes QuoteOutput from its parent and always expands hashes.
  return CreateFragment(Text, Parent, true, Parent->QuoteOutput);
}

std::unique_ptr<TPBaseTag> TPBaseTag::CreateFragment(std::string_view Text, TPBaseTag* Parent, bool ExpandHashes,
                                                     bool QuoteOutput) {
  auto f = std::make_unique<TPBaseTag>(Parent->Engine);
  f->AttributeText = std::string(Text);
  f->OwnSource_ = std::make_unique<TTextStream>(std::string(Text));
  f->Source = f->OwnSource_.get();
  f->Parent = Parent;
  f->AttachToParent();
  f->ExpandHashes = ExpandHashes;
  f->QuoteOutput = QuoteOutput;
  f->Parse();
  return f;
}

void TPBaseTag::SetLocation(std::string_view Url) {
  for (TPBaseTag* t = this; t != nullptr; t = t->Parent) t->Location = std::string(Url);
}

std::string TPBaseTag::RenderChildren() {
  std::string result;
  AppendChildren(result);
  return result;
}

void TPBaseTag::AppendChildren(std::string& result, size_t reserveExtra) {
  TDepthGuard guard(*Engine);
  if (!guard.Entered()) return;
  // Speed: a body of a few children (a page, an output tag around a long table)
  // renders its children first, in order, and joins their texts into a buffer of the
  // final size, so a long text is copied once instead of at every growth of the
  // buffer; a single part into an empty result is moved, not copied. A body of many
  // children (mostly short texts) appends each text as it comes.
  if (Children.size() > kJoinedChildren) {
    // A few bytes a child, so that a body of short texts (a table row) grows its
    // buffer once or twice rather than at every doubling.
    result.reserve(result.size() + kBytesPerChild * Children.size());
    for (size_t i = 0; i < Children.size(); ++i) AppendChild(*Children[i], result);
    return;
  }
  if (Children.size() == 1 && result.empty() && reserveExtra == 0) {
    TRenderingScope rendering(*Engine, Children.front().get());
    result = Children.front()->Render();
    Engine->Charge(TEngine::kTagWork + static_cast<long long>(result.size()));
    return;
  }
  std::vector<std::string> parts;
  parts.reserve(Children.size());
  size_t total = result.size() + reserveExtra;
  for (size_t i = 0; i < Children.size(); ++i) {
    TRenderingScope rendering(*Engine, Children[i].get());
    parts.push_back(Children[i]->Render());
    total += parts.back().size();
    Engine->Charge(TEngine::kTagWork + static_cast<long long>(parts.back().size()));
  }
  if (parts.size() == 1 && result.empty() && reserveExtra == 0) {
    result = std::move(parts.front());
    return;
  }
  result.reserve(total);
  for (std::string& part : parts) {
    result += part;
    std::string().swap(part);
  }
}

void TPBaseTag::FramePrologue(std::string& result) {
  // The nearest application.cfm, from the page's folder up to the application
  // folder, runs first through an include tag inserted as the first child.
  std::string d = Folder.Text();
  std::string includeText;
  if (platform::FileExists(d + std::string(kApplicationFile))) {
    includeText = "TEMPLATE=\"application.cfm\"";
  }
  // Speed: a folder already looked at (the page's own, first) is not looked at again.
  bool lookedAt = true;
  while (includeText.empty() && d != Engine->AppFolder) {
    if (!lookedAt && platform::FileExists(d + std::string(kApplicationFile))) {
      // The relative folder begins with the backslash that ends the application folder.
      size_t from = Engine->AppFolder.empty() ? 0 : Engine->AppFolder.size() - 1;
      std::string relative = from < d.size() ? d.substr(from) : std::string();
      includeText = "TEMPLATE=\"" + relative + std::string(kApplicationFile) + "\"";
      break;
    }
    lookedAt = false;
    if (d.empty()) break;
    d.pop_back();
    size_t slash = d.rfind('\\');
    if (slash == std::string::npos) break;
    d.resize(slash + 1);
  }
  if (includeText.empty() && Folder.Text() != Engine->AppFolder &&
      platform::FileExists(Engine->AppFolder + std::string(kApplicationFile))) {
    includeText = "TEMPLATE=\"/application.cfm\"";
  }
  if (!includeText.empty()) {
    // The include tag of an earlier rendering stands for a new one over the same
    // text: both were made at the top of the nesting count.
    std::unique_ptr<TPBaseTag> prologue;
    if (PrologueTag_ != nullptr && PrologueTag_->AttributeText == includeText) {
      prologue = std::move(PrologueTag_);
      prologue->ResetRenderState(TRunBinding{Engine, AppVariables, Cookies, QueryList});
      Engine->StopRendering = false;
    } else {
      PrologueTag_.reset();
      prologue = std::make_unique<TPIncludeTag>(this, includeText);
    }
    Children.insert(Children.begin(), std::move(prologue));
    PrologueInserted_ = true;
  }
  result += kPrologue1;
  result += Folder.Text();
  result += kPrologue2;
  result += Folder.Text();
  result += kPrologue3;
}

std::string TPBaseTag::Render() {
  try {
    std::string result;
    if (Parent == nullptr) Engine->ResetRequest();
    if (!Children.empty() && !Engine->Stopped()) {
      if (Parent == nullptr) FramePrologue(result);
      // The page the host built appends the closing head below: room for it is
      // reserved with the children's text (speed: no second copy of the page).
      if (Streaming_ != nullptr)
        AppendStreamedChildren(result);
      else
        AppendChildren(result, Parent == nullptr ? kClosingHead.size() : 0);
    }
    if (Parent != nullptr) {
      InheritSuppression();
    } else {
      Suppressed = false;
      if (!Location.empty()) return std::string(kRedirect1) + Location + std::string(kRedirect2);
      result += kClosingHead;
    }
    if (QuoteOutput) return "\"" + result + "\"";
    return result;
  } catch (const std::exception&) {
    return std::string();
  }
}

const TPBaseTag* TPBaseTag::PlacedObject() const {
  const TPBaseTag* n = this;
  while (n != nullptr && n->SourceOffset_ == kNoPlace && !(n->Kind == kPage && n->FileSource_)) n = n->Parent;
  return n;
}

const TPBaseTag* TPBaseTag::FilePage() const {
  const TPBaseTag* page = this;
  while (page != nullptr && !(page->Kind == kPage && page->FileSource_)) page = page->Parent;
  return page;
}

bool TPBaseTag::Place(std::string& path, size_t& offset, const std::string*& text) const {
  const TPBaseTag* n = PlacedObject();
  const TPBaseTag* page = n != nullptr ? n->FilePage() : nullptr;
  if (page == nullptr) return false;
  offset = n->SourceOffset_ == kNoPlace ? 0 : n->SourceOffset_;
  path = page->AttributeText;
  text = page->OwnSource_ != nullptr ? &page->OwnSource_->Text() : nullptr;
  return true;
}

namespace {

// A diagnostic at offset of the template file path, whose text (when known) gives
// its line and column.
TDiagnostic DiagnosticAt(const TEngine& engine, std::string_view path, const std::string* text, size_t offset,
                         TSeverity severity, const std::string& message, std::string_view rule) {
  TDiagnostic d;
  d.File = AuthorFile(engine.AppFolder, path);
  if (text != nullptr) LineAndColumn(*text, offset, d.Line, d.Column);
  d.Severity = severity;
  d.Message = message;
  d.Rule = std::string(rule);
  return d;
}

}  // namespace

void TPBaseTag::NoteParseFinding(size_t offset, std::string_view rule, std::string message) {
  // The place: the offset in this object's stream when it is a template file's,
  // else the place of the nearest object of the file (the tag a fragment belongs to).
  std::string path;
  const std::string* text = nullptr;
  if (FileSource_ && offset != std::string::npos) {
    size_t ignored = 0;
    if (!Place(path, ignored, text)) return;
  } else if (!Place(path, offset, text)) {
    return;
  }
  if (Engine->Diagnostics != nullptr)
    Engine->Diagnostics->Report(DiagnosticAt(*Engine, path, text, offset, TSeverity::Warning, message, rule));
  // The page keeps what its first parse finds, to report it whenever its tree is used again.
  auto* page = const_cast<TPBaseTag*>(FilePage());
  if (page != nullptr && page->Parsing_) {
    if (page->ParseFindings_ == nullptr) page->ParseFindings_ = std::make_unique<std::vector<TParseFinding>>();
    page->ParseFindings_->push_back(TParseFinding{offset, rule, std::move(message)});
  }
}

void ReportLocated(const TEngine& engine, const TPBaseTag* tag, TSeverity severity, const std::string& message,
                   std::string_view rule) {
  std::string path;
  size_t offset = 0;
  const std::string* text = nullptr;
  if (tag == nullptr || !tag->Place(path, offset, text)) {
    path = engine.DiagnosticPage;
    text = nullptr;
  }
  engine.Diagnostics->Report(DiagnosticAt(engine, path, text, offset, severity, message, rule));
}

}  // namespace vantrel
