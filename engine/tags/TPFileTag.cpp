// The file tags' shared action and <cffile>; see TPFileTag.h.
#include "engine/tags/TPFileTag.h"

#include "engine/Strings.h"
#include "platform/FileOps.h"
#include "platform/FileSystem.h"

namespace vantrel {

void PerformFileAction(TPBaseTag& tag, const TFileAction& a) {
  // A missing file or attribute skips the action; a failing operation ends it and
  // goes to the error hook, and the page goes on.
  std::string error;
  // done starts true, so an unknown action, or one skipped for a missing file or attribute,
  // reports no error; only a platform call returning false reaches the error hook below.
  bool done = true;
  if (a.Action == "append") {
    // Append needs the file to exist already and the save to be confirmed, while write below needs
    // only the confirmation and does not check that the file exists.
    if (!a.File.empty() && a.Confirmed && platform::FileExists(a.File))
      done = platform::AppendToFile(a.File, a.Output, error);
  } else if (a.Action == "copy") {
    if (!a.Source.empty() && !a.Destination.empty() && platform::FileExists(a.Source))
      done = platform::CopyFile(a.Source, a.Destination, error);
  } else if (a.Action == "delete") {
    if (!a.File.empty() && platform::FileExists(a.File)) done = platform::DeleteFile(a.File, error);
  } else if (a.Action == "move" || a.Action == "rename") {
    if (!a.Source.empty() && !a.Destination.empty() && platform::FileExists(a.Source))
      done = platform::MoveFileNoReplace(a.Source, a.Destination, error);
  } else if (a.Action == "read") {
    std::string content;
    if (!a.File.empty() && !a.Variable.empty() && platform::FileExists(a.File)) {
      // Only a successful read sets the variable, to the read prefix followed by the file's bytes;
      // a failed read leaves the variable as it was.
      done = platform::ReadFileBytes(a.File, content, error);
      if (done) tag.SetVariable(a.Variable, a.ReadPrefix + content);
    }
  } else if (a.Action == "write") {
    if (!a.File.empty() && a.Confirmed) done = platform::WriteFileBytes(a.File, a.Output, error);
  }
  if (!done) tag.ReportError("File Error: Action = " + a.Action + "; " + error);
}

TFileAction ReadFileAttributes(const TPBaseTag& tag) {
  TFileAction a;
  // Action, file and destination are lower-cased; source, variable and output keep their case.
  a.Action = LowerCase(tag.GetAttribute("action", ""));
  a.File = LowerCase(tag.GetAttribute("file", ""));
  a.Destination = LowerCase(tag.GetAttribute("destination", ""));
  a.Source = tag.GetAttribute("source", "");
  a.Variable = tag.GetAttribute("variable", "");
  a.Output = tag.GetAttribute("output", "");
  // These attributes are read and their values dropped; no action uses them.
  for (const char* unused : {"accept", "addnewline", "fattributes", "fcharset", "fmode"})
    (void)tag.GetAttribute(unused, "");
  return a;
}

TPFileTag::TPFileTag(TPBaseTag* parent, std::string_view attributeText) : TPBaseTag(parent, kFile, attributeText) {
  MakeAttributeFragment();
}

std::string TPFileTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  if (!PrepareAttributes()) return std::string();
  // For this tag ReadPrefix stays empty and Confirmed stays true, so a read stores just the file's
  // content and append and write never wait on a dialog.
  PerformFileAction(*this, ReadFileAttributes(*this));
  return std::string();
}

}  // namespace vantrel
