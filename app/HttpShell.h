// What the HTTP host sends besides the application's own files: the shell page (the
// main window's header strip above the page area), its script, the routing script
// that every delivered page carries, the logo, and the preparation of a delivered
// page for the browser. Pages are Windows-1252 text, as the engine writes them.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::http {

// One language link of the header strip.
struct TLanguageLink {
  const char* Name;   // element id, e.g. "lblDeutsch"
  const char* Text;   // link text, Windows-1252
  int LangId;
  const char* Title;  // the title label's text once chosen, Windows-1252
};

// The four links in the order they stand in the header: Deutsch, English,
// Français, Italiano.
const TLanguageLink* LanguageLinks();
constexpr int LanguageLinkCount = 4;
// The link with this LangID, or none.
const TLanguageLink* LanguageLinkById(int langId);

// The language the header strip shows before one is chosen: its title, and its link
// marked as the active one (LangID itself stays unset; the templates decide what a
// missing LangID means, and the sample's pages show English).
constexpr int kInitialLangId = 4;

// The shell page (Windows-1252), for the session's chosen language (langId, 0 when
// none is chosen): the title label shows that language's title and its link is
// marked. diagnostics: the page carries the folding panel that shows the author's
// diagnostics of the last page (vantrel serve --diagnostics).
std::string ShellPage(int langId, bool diagnostics = false);

// The Content-Security-Policy of the shell page: its own scripts, styles, images
// and frames only, no plugins, no forms, framed by no other site.
const std::string& ShellContentSecurityPolicy();

// Static assets of the host (ASCII text).
const std::string& ShellScript();
const std::string& PageScript();
const std::string& LogoSvg();

// Readies a page the navigation handler delivered for the browser: a refresh
// meta element whose address is a pseudo-URL of a page is pointed at the host's
// navigation endpoint (the same frame), and the routing script is put first,
// told the application folder, the URL text the page was requested with, and the
// frame it is shown in. scriptSrc: the address of the routing script.
// backInHistory: the page's back step is the browser's Back (the shell's history has
// an entry before this page's).
std::string PreparePage(const std::string& html, const std::string& appFolder, const std::string& url,
                        const std::string& target, const std::string& scriptSrc, bool backInHistory = false);

// The content type for a file the host serves as it is, chosen by its extension;
// empty for kinds it does not serve (templates, databases, anything unknown).
std::string StaticContentType(std::string_view fileName);

// Escapes &, <, > and double quotes for an HTML attribute or text.
std::string HtmlEscape(std::string_view text);

// The URL classes of the navigation handler, on the URL text.
bool IsTemplateUrl(std::string_view url);
bool IsRoutedUrl(std::string_view url);

}  // namespace vantrel::http
