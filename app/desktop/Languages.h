// The four languages of the header strip: the link a user clicks, the LangID it
// publishes to the templates and the product title it shows. The window starts in
// the language LangID names, English when it names none (no language was chosen).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vantrel::desktop {

struct TLanguage {
  int LangID;
  const char* Link;   // the window member of its link label
  const char* Text;   // the link's text
  const char* Title;  // the product title lblTitle shows
  // What the information bar says when the desktop could not open a file; "%s"
  // stands for the file's name.
  const char* NotOpened;
};

// In the order of the link handlers: German, French, Italian, English.
extern const std::array<TLanguage, 4> kLanguages;

// The language of a LangID text ("1" to "4"); English for any other text.
const TLanguage& LanguageOf(std::string_view langId);

// The information bar's text for a file the desktop could not open: the file's name
// (the last part of its path, "\" or "/" separated) in the language's sentence.
std::string NotOpenedText(const TLanguage& language, std::string_view path);

}  // namespace vantrel::desktop
