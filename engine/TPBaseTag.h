// TPBaseTag: the class of pages, fragments and every template tag. A page is a
// template file being run; a fragment is a piece of text parsed as template (such
// as a tag's attribute text); every tag class derives from this class. Building an
// object parses all of its source at once; Render then walks the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/QueryList.h"
#include "engine/TStringList.h"
#include "engine/TextStream.h"

namespace vantrel {

class TClauseCache;

// Kind codes of the objects; the tag-name table yields the same numbers.
enum TagKind : std::uint8_t {
  kPage = 0,
  kText = 1,
  kInclude = 2,
  kFile = 3,
  kFile2 = 4,
  kSet = 5,
  kSetQ = 6,
  kApplication = 7,
  kCookie = 8,
  kHeader = 9,
  kLocation = 10,
  kSetting = 11,
  kTransaction = 12,
  kQuery = 13,
  kOutput = 14,
  kLoop = 15,
  kIf = 16,
  kElse = 17,
  kElseIf = 18,
  kParam = 19,
  kFunction = 20,
  kVariable = 21,
  kDebug = 23,
  kUnknown = 24,
  kComment = 25,
  kMail = 26,
};

// A text that copies share: assigning a new text replaces it for this holder only.
class TSharedText {
 public:
  TSharedText& operator=(std::string text) {
    Text_ = std::make_shared<const std::string>(std::move(text));
    return *this;
  }
  const std::string& Text() const { return Text_ ? *Text_ : Empty(); }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> Text_;
};

// What a tree's objects share with the run they render for: the engine and the
// run-wide lists. A tree used again in another run is bound to that run's.
struct TRunBinding {
  TEngine* Engine = nullptr;
  TStringList* AppVariables = nullptr;
  TCookieList* Cookies = nullptr;
  TQueryList* QueryList = nullptr;
};

class TPBaseTag {
 public:
  // A page or fragment of the engine's run; CreatePage and CreateFragment fill it.
  explicit TPBaseTag(TEngine* engine) : Engine(engine) {}
  virtual ~TPBaseTag();
  TPBaseTag(const TPBaseTag&) = delete;
  TPBaseTag& operator=(const TPBaseTag&) = delete;

  // Builds and parses a page. Path is the full engine path of a template file,
  // optionally followed by "?" and a query string. The host passes no parent and
  // its run-wide lists; the include tag passes itself and its parent's lists.
  //
  // kept is a page built before for the same parent (in this run or, for a page the
  // host built, in an earlier one), or none. When it was parsed from the same
  // version of the same file at the same nesting depth, its tree is used again
  // instead of a new parse: it is bound to this run and put back into the state its
  // construction left it in (ResetRenderState), and everything else construction
  // does (work charged, the run-wide lists, the request variables, the
  // StopRendering flag) is done as for a new page. Otherwise kept is freed.
  static std::unique_ptr<TPBaseTag> CreatePage(TEngine& engine, std::string_view Path, TPBaseTag* Parent,
                                               TStringList* AppVariables, TCookieList* Cookies,
                                               TQueryList* QueryList, std::unique_ptr<TPBaseTag> kept = nullptr);
  // For the page the host built: does for the run what freeing the page does (the
  // request's result sets are freed, the page's variables dropped) without freeing
  // it, so that the host can keep it for CreatePage.
  void EndRun();
  // The size of the template text the page was parsed from.
  size_t SourceSize() const { return OwnSource_ ? OwnSource_->Text().size() : 0; }
  // Whether CreatePage can use this page's tree again (a page rendered while it was
  // parsed cannot: its parts are freed as they render).
  bool CanBeUsedAgain() const { return Parsed_ != nullptr; }
  // Builds and parses a fragment over Text with ExpandHashes set.
  static std::unique_ptr<TPBaseTag> CreateChild(std::string_view Text, TPBaseTag* Parent);
  // Builds and parses a fragment with the two flags given.
  static std::unique_ptr<TPBaseTag> CreateFragment(std::string_view Text, TPBaseTag* Parent, bool ExpandHashes,
                                                   bool QuoteOutput);

  // The object's output. Pages and fragments render their children; the page the
  // host built also frames its output.
  virtual std::string Render();
  // Appends the output of Render to out (speed: a text run appends its text without
  // a temporary copy).
  virtual void AppendRender(std::string& out) { out += Render(); }
  // Appends child's output to out and charges it to the request's work.
  void AppendChild(TPBaseTag& child, std::string& out) {
    const size_t before = out.size();
    TRenderingScope rendering(*Engine, &child);
    child.AppendRender(out);
    Engine->Charge(TEngine::kTagWork + static_cast<long long>(out.size() - before));
  }
  // Parses from the current position of Source to its end or to one of ClosingTags.
  virtual void Parse();
  // Splits a rendered attribute text into the attribute list.
  virtual void ParseAttributes(std::string_view Text);
  // Resolves the values of the attribute list.
  virtual void EvaluateAttributes();
  // Puts this object and everything below it back into the state its construction
  // left it in, as far as rendering changes it (attribute values, redirect target,
  // suppression, a tag's own rendering state), bound to run; what parsing built
  // stays. Included pages put aside are bound when they are used again.
  virtual void ResetRenderState(const TRunBinding& run);
  // The value of a variable, a column or a clause; the empty text when nothing is found.
  virtual std::string GetValue(std::string_view Name, bool Quoted);
  virtual bool IsDefined(std::string_view Name);
  // Speed: IsDefined and GetValue of a plain variable name (see PlainVariableName,
  // lower-cased) in one lookup, following the same tags to the same lists. False
  // when this lookup cannot answer for them (a tag without page variables): the
  // caller then asks IsDefined and GetValue.
  // rowHint (optional) is where the name was found in the row list last time.
  bool LookupPlainName(std::string_view lower, std::string& value, bool& defined, size_t* rowHint = nullptr);

  void SetVariable(std::string_view Name, std::string_view Value);
  bool DeleteVariable(std::string_view Name);
  std::string GetCookie(std::string_view Name);
  // "true" when the variable has a value that is not blank, else "false".
  std::string IsParamDefined(std::string_view Name);

  std::string StripQuotes(std::string_view Text);
  std::string GetAttribute(std::string_view Name, std::string_view Default) const;
  bool HasAttribute(std::string_view Name) const;

  // Records the redirect target on this object and every ancestor.
  void SetLocation(std::string_view Url);

  // Read access to the parsed tree.
  TPBaseTag* GetParent() const { return Parent; }
  const std::vector<std::unique_ptr<TPBaseTag>>& GetChildren() const { return Children; }
  std::uint8_t GetKind() const { return Kind; }
  // The tag's attribute text; a page's file path.
  const std::string& GetAttributeText() const { return AttributeText; }
  // The folder of the page the object belongs to (of the including page, for an
  // included page), ending in "\".
  const std::string& GetFolder() const { return Folder.Text(); }
  const std::string& GetFileName() const { return FileName.Text(); }
  // The page variables the object reads and writes (none before it is attached).
  const TStringList* GetLocalVariables() const { return LocalVariables; }

  // Where the object stands in its template file: the file's engine path, the byte
  // offset of the tag's "<" or the substitution's "#" (of the owning tag, for a
  // fragment; 0 for a page) and the file's text. False for an object outside any
  // template file (a fragment of evaluate()).
  bool Place(std::string& path, size_t& offset, const std::string*& text) const;
  // A warning for the author at this object's place (see Diagnostics.h).
  void Warn(std::string_view rule, const std::string& message) const {
    if (Engine->Diagnostics != nullptr) ReportLocated(*Engine, this, TSeverity::Warning, message, rule);
  }
  // A page's warnings from its parse, reported again whenever its tree is used again.
  struct TParseFinding {
    size_t Offset = 0;
    std::string_view Rule;
    std::string Message;
  };

  void ReportError(const std::string& Message) const { Engine->ReportError(Message); }
  void ReportQueryError(const std::string& Message) const { Engine->ReportQueryError(Message); }

 protected:
  // Fields, in the order the engine describes them.
  TPBaseTag* Parent = nullptr;
  std::vector<std::unique_ptr<TPBaseTag>> Children;
  std::uint8_t Kind = kPage;
  std::unique_ptr<TPBaseTag> IncludedPage;
  TQueryList* QueryList = nullptr;
  bool ExpandHashes = false;
  bool QuoteOutput = false;
  TStringList* AppVariables = nullptr;
  TStringList* LocalVariables = nullptr;
  TCookieList* Cookies = nullptr;
  TStringList Attributes;
  std::unique_ptr<TPBaseTag> AttributeFragment;
  std::string AttributeText;
  TTextStream* Source = nullptr;
  // The page's file name and folder, shared by all its tags (speed: a tag copies a
  // reference, not the text).
  TSharedText FileName;
  TSharedText Folder;
  std::vector<std::string> ClosingTags;
  std::string Location;
  bool Suppressed = false;

  TEngine* Engine = nullptr;

  // Takes the parent's suppression: a tag in a suppressed part renders nothing.
  void InheritSuppression() { Suppressed = Parent->Suppressed; }
  // The condition of an if or elseif tag (its attribute text, evaluated through its
  // parent): true only for the result "true"; a failure counts as false.
  bool EvaluateCondition(TClauseCache& kept);
  // Tag classes: records the parent, the kind and the attribute text, and attaches.
  TPBaseTag(TPBaseTag* parent, std::uint8_t kind, std::string_view attributeText);
  // Shares the parent's source (tags only), scopes, flags, folder and file name.
  void AttachToParent();
  // Builds the AttributeFragment from a non-empty AttributeText.
  void MakeAttributeFragment();
  // A tag with a body takes its closing tags and its "#...#" policy from its row of
  // the tag-name table.
  void TakeTagRow();
  // The first three steps of most tags' Render: render the attribute fragment,
  // split it and evaluate it. False when the tag has no attribute fragment.
  bool PrepareAttributes();
  // The row list that stands in front of the page variables for the names this
  // tag answers: the current row; a loop's own row for a loop tag.
  virtual const TStringList* NameRow() const { return Engine->CurrentRow.get(); }
  // The name lookup of pages, fragments and output tags; rowList stands in front of
  // the page variables (the current row, or a loop's row).
  std::string LookupValue(std::string_view Name, bool Quoted, const TStringList* rowList);
  bool LookupIsDefined(std::string_view Name, const TStringList* rowList);
  // The delegation of every other tag class: the parent resolves the name.
  std::string ParentGetValue(std::string_view Name, bool Quoted);
  bool ParentIsDefined(std::string_view Name);
  // Renders every child in order and joins their texts.
  std::string RenderChildren();
  // Renders every child in order and appends their texts to result, which grows
  // once to the joined size plus reserveExtra (room for what the caller adds after).
  void AppendChildren(std::string& result, size_t reserveExtra = 0);

 private:
  std::unique_ptr<TTextStream> OwnSource_;
  // A page: what its first parse found (none until it finds something).
  std::unique_ptr<std::vector<TParseFinding>> ParseFindings_;
  // The nearest object, from this one up, that has a place in a template file (a tag
  // parsed from it, or the page itself), and the page loaded from the file this
  // object belongs to; none for an object outside any template file.
  const TPBaseTag* PlacedObject() const;
  const TPBaseTag* FilePage() const;
  // Reports a finding of the parse at offset of this object's stream (npos: at the
  // object's place) and keeps it on the page while the page is parsed.
  void NoteParseFinding(size_t offset, std::string_view rule, std::string message);
  std::unique_ptr<TStringList> OwnLocalVariables_;
  // A page's parse, for using its tree again: the version of the file it was parsed
  // from, the nesting depth of the parse and whether the parse constructed any tag
  // or fragment (each construction clears StopRendering).
  struct TParseRecord {
    platform::TFileIdentity Identity;
    size_t FileBytes = 0;
    int Depth = 0;
    bool MadeTags = false;
  };
  std::unique_ptr<TParseRecord> Parsed_;
  // The page the host built: the include tag of the nearest application.cfm that
  // rendering put in front of the children (kept for the next rendering), and
  // whether the run has ended (EndRun).
  std::unique_ptr<TPBaseTag> PrologueTag_;
  bool PrologueInserted_ = false;
  bool RunEnded_ = false;
  // The object was parsed from a template file's text (a page and its tags, not a
  // fragment); the parse of its body ended at one of ClosingTags (not at the end of
  // the text); a page: it is being parsed for the first time (its findings are kept).
  bool FileSource_ = false;
  bool MetClosingTag_ = false;
  bool Parsing_ = false;
  // Where in its file the object begins (kNoPlace for an object made otherwise);
  // places beyond 4 GiB are not told apart. (Small: every tag has one.)
  static constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;
  std::uint32_t SourceOffset_ = kNoPlace;
  // A page the host built over a large template renders while it is parsed: the
  // parse before rendering stops once the first child is made (every construction
  // after it would only clear StopRendering again), and rendering parses each
  // further part when it comes to it, at the nesting depth of the parse and leaving
  // StopRendering as it finds it, then renders and frees it. Depth is the nesting
  // depth inside the parse; Ended says that the parse has ended.
  struct TStreamingParse {
    int Depth = 0;
    bool Ended = false;
  };
  std::unique_ptr<TStreamingParse> Streaming_;

  // One step of Parse; false when the parse of this object ends.
  bool ParseItem(TTextStream& src);
  // The first part of a streaming parse (see TStreamingParse), and the next one.
  void StartStreamingParse();
  void ParseNextPart();
  // AppendChildren for a page rendered while it is parsed.
  void AppendStreamedChildren(std::string& result);
  // Reads the template; the identity of the version read is recorded for reuse.
  // A missing file is reported at the place of includer (the include tag), or of
  // the page itself for the page the host builds.
  void LoadTemplate(TParseRecord& record, bool& identified, const TPBaseTag* includer);
  // Whether kept can stand for a new page over filePath with these lists.
  static bool Reusable(const TPBaseTag& kept, const TEngine& engine, const std::string& filePath,
                       const TPBaseTag* parent);
  void DecodeQueryString(std::string query);
  void FramePrologue(std::string& result);
  friend class TParserAccess;
};

// Removes blanks and control characters at both ends, then the runs of single
// quotes at both ends, then the runs of double quotes. Never fails.
std::string StripQuotes(std::string_view Text);
// StripQuotes written into target (speed: target keeps its buffer).
void AssignStripped(std::string& target, std::string_view Text);

// The name lower-cased when GetValue and IsDefined read it as a page variable or a
// column of the row as it stands: not empty, and without ".", "(", "#", quotes,
// blanks or control characters. The empty text for any other name.
std::string PlainVariableName(std::string_view Name);

}  // namespace vantrel
