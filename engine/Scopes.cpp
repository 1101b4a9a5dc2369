// Variables and scopes: how names are resolved. "session." and "application." name
// the run-wide AppVariables, "cookie." the Cookies, queryname.column a column of a
// result set, and a plain name a page variable (or a column of the current row).
#include <exception>
#include <stdexcept>

#include "engine/Failure.h"
#include "engine/Messages.h"
#include "engine/Strings.h"
#include "engine/TPBaseTag.h"
#include "engine/clause/TClause.h"

namespace vantrel {

namespace {

// One leading and one trailing "#" are removed.
void StripHashes(std::string& n) {
  if (!n.empty() && n.front() == '#') n.erase(0, 1);
  if (!n.empty() && n.back() == '#') n.pop_back();
}

// Embedded expressions in a variable name are expanded at most this many times, so
// a value that names itself ("#x#" stored in x) cannot expand forever.
constexpr int kMaxNameExpansions = 64;

// The scope a variable name names, recognised in one place: a name that contains
// "session." or "application." (the run-wide AppVariables) or "cookie." (the
// Cookies), tested in this order anywhere in the name; the name within the scope is
// what follows the first Prefix characters of the name (the prefix's length,
// whether or not the name begins with it). Any other name is plain.
enum class TScope { Plain, Session, Application, Cookie };

struct TScopedName {
  TScope Scope = TScope::Plain;
  size_t Prefix = 0;
};

TScopedName ScopeOf(std::string_view n) {
  if (Contains(n, "session.")) return {TScope::Session, 8};
  if (Contains(n, "application.")) return {TScope::Application, 12};
  if (Contains(n, "cookie.")) return {TScope::Cookie, 7};
  return {};
}

// A scope the host has not created yet is a failure of the lookup, not a crash.
template <class T>
T* Need(T* scope) {
  if (scope == nullptr) throw TEngineFailure("Variable scope not available");
  return scope;
}

}  // namespace

std::string TPBaseTag::GetValue(std::string_view Name, bool Quoted) {
  return LookupValue(Name, Quoted, Engine->CurrentRow.get());
}

bool TPBaseTag::IsDefined(std::string_view Name) { return LookupIsDefined(Name, Engine->CurrentRow.get()); }

std::string PlainVariableName(std::string_view Name) {
  if (Name.empty()) return std::string();
  for (char c : Name)
    if (static_cast<unsigned char>(c) <= ' ' || c == '.' || c == '(' || c == '#' || c == '"' || c == '\'')
      return std::string();
  return LowerCase(Name);
}

// Pages, fragments, output and loop tags answer names themselves (GetValue and
// IsDefined through LookupValue and LookupIsDefined); every other tag hands them to
// its parent, and a tag without a parent knows none. For a plain name LookupValue
// and LookupIsDefined read only the row list and the page variables.
bool TPBaseTag::LookupPlainName(std::string_view lower, std::string& value, bool& defined, size_t* rowHint) {
  TPBaseTag* t = this;
  while (t != nullptr && t->Kind != kPage && t->Kind != kOutput && t->Kind != kLoop) t = t->Parent;
  value.clear();
  defined = false;
  if (t == nullptr) return true;
  if (t->LocalVariables == nullptr) return false;
  const TStringList* row = t->NameRow();
  int i = -1;
  if (row != nullptr) {
    // The row lists are built by SetValue alone: their names are unique, so a line
    // with the name is the one IndexOfName finds.
    if (rowHint != nullptr && *rowHint < row->Count() && (*row)[*rowHint].Name == lower) {
      i = static_cast<int>(*rowHint);
    } else {
      i = row->IndexOfName(lower);
      if (rowHint != nullptr && i >= 0) *rowHint = static_cast<size_t>(i);
    }
  }
  if (i >= 0) value = (*row)[static_cast<size_t>(i)].Value;
  // A column of the row hides a page variable unless its value is empty.
  if (i < 0 || value.empty()) {
    const int j = t->LocalVariables->IndexOfName(lower);
    if (j >= 0) value = (*t->LocalVariables)[static_cast<size_t>(j)].Value;
    defined = i >= 0 || j >= 0;
  } else {
    defined = true;
  }
  return true;
}

std::string TPBaseTag::ParentGetValue(std::string_view Name, bool Quoted) {
  try {
    return Parent != nullptr ? Parent->GetValue(Name, Quoted) : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

bool TPBaseTag::ParentIsDefined(std::string_view Name) {
  try {
    return Parent != nullptr && Parent->IsDefined(Name);
  } catch (const std::exception&) {
    return false;
  }
}

std::string TPBaseTag::LookupValue(std::string_view Name, bool Quoted, const TStringList* rowList) {
  std::string n = LowerCase(Name);
  if (n.empty()) return std::string();
  if (Contains(n, "(")) {
    // A clause; its literals arrive lower-cased like the rest of the name.
    try {
      return EvaluateClause(*Engine, n, Parent);
    } catch (const std::exception&) {
      return std::string();
    }
  }
  std::string result;
  if (Quoted) result += '"';
  try {
    n = vantrel::StripQuotes(n);
    StripHashes(n);
    // Speed: a name without "." is none of the scoped or query names below.
    if (n.find('.') == std::string::npos) {
      // A column of the current row hides a page variable unless its value is empty.
      std::string rowValue;
      if (rowList != nullptr) rowValue = rowList->Value(n);
      result += rowValue;
      if (rowValue.empty()) result += Need(LocalVariables)->Value(n);
    } else if (const TScopedName scoped = ScopeOf(n); scoped.Scope != TScope::Plain) {
      n.erase(0, scoped.Prefix);
      result += scoped.Scope == TScope::Cookie ? Need(Cookies)->Value(n) : Need(AppVariables)->Value(n);
    } else {
      size_t dot = n.find('.');
      std::string query = n.substr(0, dot);
      std::string column = n.substr(dot + 1);
      TQDBQuery* rs = QueryList != nullptr && QueryList->Count() > 0 ? QueryList->Find(query) : nullptr;
      if (rs != nullptr) {
        try {
          if (column == "recordcount") {
            result += std::to_string(rs->RecordCount());
          } else {
            result += rs->FieldByName(column).Text();
          }
        } catch (const std::exception& e) {
          ReportQueryError(messages::InQuery(e.what(), query, ", Looking for variable " + column));
        }
      }
    }
  } catch (const std::exception&) {
    ReportError(messages::GetVariable(Name));
  }
  if (Quoted) result += '"';
  return result;
}

bool TPBaseTag::LookupIsDefined(std::string_view Name, const TStringList* rowList) {
  try {
    std::string n = vantrel::StripQuotes(LowerCase(Name));
    if (n.empty()) return false;
    StripHashes(n);
    // Speed: a name without "." is none of the scoped or query names below.
    if (n.find('.') == std::string::npos) {
      if (rowList != nullptr && rowList->HasName(n)) return true;
      return Need(LocalVariables)->HasName(n);
    }
    if (const TScopedName scoped = ScopeOf(n); scoped.Scope != TScope::Plain) {
      const std::string inScope = n.substr(scoped.Prefix);
      return scoped.Scope == TScope::Cookie ? Need(Cookies)->HasName(inScope) : Need(AppVariables)->HasName(inScope);
    }
    return QueryList != nullptr && QueryList->Count() > 0 && QueryList->IndexOf(n.substr(0, n.find('.'))) >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

void TPBaseTag::SetVariable(std::string_view Name, std::string_view Value) {
  if (Name.empty()) return;
  try {
    std::string n = vantrel::StripQuotes(LowerCase(Name));
    if (!n.empty() && n.front() == '#') {
      // An indirect name: the variable between the two "#" holds the name used.
      n = n.size() >= 2 ? n.substr(1, n.size() - 2) : std::string();
      n = GetValue(n, false);
    }
    // Embedded expressions: row#i# with i holding 3 is row3; a lone "#" is dropped.
    for (int round = 0; Contains(n, "#"); ++round) {
      if (round == kMaxNameExpansions) {
        std::string cleaned;
        for (char c : n)
          if (c != '#') cleaned += c;
        n = cleaned;
        break;
      }
      size_t p = n.find('#');
      std::string a = n.substr(0, p);
      n.erase(0, p + 1);
      std::string b;
      size_t q = n.find('#');
      if (q != std::string::npos) {
        b = n.substr(0, q);
        n.erase(0, q + 1);
      }
      n = a + GetValue(b, false) + n;
    }
    switch (const TScopedName scoped = ScopeOf(n); scoped.Scope) {
      case TScope::Session:
      case TScope::Application:
        Need(AppVariables)->SetValue(n.erase(0, scoped.Prefix), Value);
        break;
      case TScope::Cookie:
        break;  // cookies are written only by the cookie tag
      case TScope::Plain:
        Need(LocalVariables)->SetValue(n, Value);
        break;
    }
  } catch (const std::exception&) {
    // failures are ignored
  }
}

bool TPBaseTag::DeleteVariable(std::string_view Name) {
  try {
    std::string n = LowerCase(Name);
    if (n.empty()) return false;
    n = vantrel::StripQuotes(n);
    switch (const TScopedName scoped = ScopeOf(n); scoped.Scope) {
      case TScope::Session:
      case TScope::Application:
        return Need(AppVariables)->Remove(n.erase(0, scoped.Prefix));
      case TScope::Cookie:
        return Need(Cookies)->Remove(n.erase(0, scoped.Prefix));
      case TScope::Plain:
        break;
    }
    // Only here may a page variable be named with a prefix of its own.
    if (Contains(n, "local.")) return Need(LocalVariables)->Remove(n.erase(0, 6));
    return false;
  } catch (const std::exception&) {
    ReportError(messages::DeleteVariable(Name));
    return false;
  }
}

std::string TPBaseTag::GetCookie(std::string_view Name) {
  std::string n(Name.size() > 7 ? Name.substr(7) : std::string_view());
  return Need(Cookies)->Value(n);
}

std::string TPBaseTag::IsParamDefined(std::string_view Name) {
  try {
    std::string n = LowerCase(vantrel::StripQuotes(Name));
    if (Contains(n, "cookie.") && Need(Cookies)->Count() > 0 && !Trim(GetCookie(n)).empty()) return "true";
    if (Contains(n, "session.") && Need(AppVariables)->Count() > 0 && !Trim(GetValue(n, false)).empty()) return "true";
    if (Need(LocalVariables)->Count() > 0 && !Trim(GetValue(n, false)).empty()) return "true";
    if (Attributes.Count() > 0 && !Trim(Attributes.Value(n)).empty()) return "true";
    return "false";
  } catch (const std::exception&) {
    return "false";
  }
}

}  // namespace vantrel
