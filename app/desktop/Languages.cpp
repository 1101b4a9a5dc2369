// The language table; see Languages.h. Texts are UTF-8, as GTK shows them.
#include "app/desktop/Languages.h"

namespace vantrel::desktop {

// A hex escape takes every hex digit that follows it, so the text is split into separate literals
// after "\xB6" and "\xA7" to keep "ffnet" and "ais" out of the escape.
const std::array<TLanguage, 4> kLanguages = {{
    {1, "lblDeutsch", "Deutsch", "Quorvel Auslegung", "Die Datei \"%s\" konnte nicht ge\xC3\xB6" "ffnet werden."},
    {2, "lblFrench", "Fran\xC3\xA7" "ais", "Quorvel S\xC3\xA9lection",
     "Le fichier \"%s\" n'a pas pu \xC3\xAAtre ouvert."},
    {3, "lblItaliano", "Italiano", "Quorvel Selezione", "Impossibile aprire il file \"%s\"."},
    {4, "lblEnglish", "English", "Quorvel Sizer", "The file \"%s\" could not be opened."},
}};

// The match is against the exact decimal text, so "01" or " 1" also falls back to English.
const TLanguage& LanguageOf(std::string_view langId) {
  for (const TLanguage& language : kLanguages)
    if (langId == std::to_string(language.LangID)) return language;
  // Index 3 is the English entry.
  return kLanguages[3];
}

std::string NotOpenedText(const TLanguage& language, std::string_view path) {
  // A path with no separator is used whole as the name.
  const size_t slash = path.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string text = language.NotOpened;
  const size_t mark = text.find("%s");
  // Only the first "%s" is replaced, e.g. "C:\app\b.qsp" puts "b.qsp" into the sentence.
  if (mark != std::string::npos) text.replace(mark, 2, name);
  return text;
}

}  // namespace vantrel::desktop
