// The built-in function table and the lookups over it.
#include "engine/functions/FunctionTable.h"

#include "engine/functions/BuiltIns.h"

#include <algorithm>

namespace vantrel {

// Four names are callable but not reserved: a bare arraymax, chr, delocalize or
// localize is looked up as a variable like any other name. The two counts are the
// fewest and the most arguments each built-in reads; the functions that read none
// (date, now, time, rootpath, valuelist, createtimespan) and concat, which joins
// any number, are not counted.
constexpr std::array<TFunctionRow, kFunctionCount> FunctionTable = {{
    {"arraymax", &Fn_arraymax, false, 1, 2},
    {"asint", &Fn_asint, true, 1, 1},
    {"dbsetfile", &Fn_dbsetfile, true, 2, 2},
    {"ceiling", &Fn_ceiling, true, 1, 1},
    {"cleantext", &Fn_cleantext, true, 1, 1},
    {"chr", &Fn_chr, false, 1, 1},
    {"comparestr", &Fn_comparestr, true, 2, 2},
    {"comparetext", &Fn_comparetext, true, 2, 2},
    {"concat", &Fn_concat, true},
    {"copy", &Fn_copy, true, 3, 3},
    {"createtimespan", &Fn_createtimespan, true},
    {"date", &Fn_date, true},
    {"dateadd", &Fn_dateadd, true, 3, 3},
    {"dateformat", &Fn_dateformat, true, 2, 2},
    {"delete", &Fn_delete, true, 3, 3},
    {"delocalize", &Fn_delocalize, false, 1, 1},
    {"directoryexists", &Fn_directoryexists, true, 1, 1},
    {"dosexec", &Fn_dosexec, true, 1, 1},
    {"dosexechide", &Fn_dosexechide, true, 1, 1},
    {"evaluate", &Fn_evaluate, true, 1, 1},
    {"filecopy", &Fn_filecopy, true, 2, 2},
    {"fileexists", &Fn_fileexists, true, 1, 1},
    {"find", &Fn_find, true, 2, 3},
    {"findoneof", &Fn_findoneof, true, 2, 3},
    {"floor", &Fn_floor, true, 1, 1},
    {"fullupc", &Fn_fullupc, true, 1, 1},
    {"gettoken", &Fn_gettoken, true, 2, 3},
    {"htmleditformat", &Fn_htmleditformat, true, 1, 1},
    {"insert", &Fn_insert, true, 3, 3},
    {"int", &Fn_int, true, 1, 1},
    {"isdate", &Fn_isdate, true, 1, 1},
    {"isdatetime", &Fn_isdatetime, true, 1, 1},
    {"isdefined", &Fn_isdefined, true, 1, 1},
    {"isnumeric", &Fn_isnumeric, true, 1, 1},
    {"istime", &Fn_istime, true, 1, 1},
    {"iswhole", &Fn_iswhole, true, 1, 1},
    {"lcase", &Fn_lcase, true, 1, 1},
    {"left", &Fn_left, true, 2, 2},
    {"len", &Fn_len, true, 1, 1},
    {"listappend", &Fn_listappend, true, 2, 3},
    {"listcontains", &Fn_listcontains, true, 2, 3},
    {"listcontainsnocase", &Fn_listcontainsnocase, true, 2, 3},
    {"listdeleteat", &Fn_listdeleteat, true, 2, 3},
    {"listfind", &Fn_listfind, true, 2, 3},
    {"listfindnocase", &Fn_listfindnocase, true, 2, 3},
    {"listfirst", &Fn_listfirst, true, 1, 2},
    {"listgetat", &Fn_listgetat, true, 2, 3},
    {"listinsertat", &Fn_listinsertat, true, 3, 4},
    {"listlast", &Fn_listlast, true, 1, 2},
    {"listlen", &Fn_listlen, true, 1, 2},
    {"listprepend", &Fn_listprepend, true, 2, 3},
    {"listrest", &Fn_listrest, true, 1, 2},
    {"listsetat", &Fn_listsetat, true, 3, 4},
    {"listtoarray", &Fn_listtoarray, true, 1, 2},
    {"localize", &Fn_localize, false, 1, 1},
    {"mid", &Fn_mid, true, 3, 3},
    {"mod", &Fn_mod, true, 2, 2},
    {"now", &Fn_now, true},
    {"numberformat", &Fn_numberformat, true, 2, 2},
    {"parameterexists", &Fn_parameterexists, true, 1, 1},
    {"pos", &Fn_pos, true, 2, 3},
    {"quoted", &Fn_quoted, true, 1, 1},
    {"randrange", &Fn_randrange, true, 2, 2},
    {"removechars", &Fn_removechars, true, 3, 3},
    {"replace", &Fn_replace, true, 3, 4},
    {"replacenocase", &Fn_replacenocase, true, 3, 4},
    {"right", &Fn_right, true, 2, 2},
    {"rootpath", &Fn_rootpath, true},
    {"round", &Fn_round, true, 1, 1},
    {"safequote", &Fn_safequote, true, 1, 1},
    {"shellexec", &Fn_shellexec, true, 1, 1},
    {"shellexechide", &Fn_shellexechide, true, 1, 1},
    {"spanexcluding", &Fn_spanexcluding, true, 2, 2},
    {"sqlsafe", &Fn_sqlsafe, true, 1, 1},
    {"structdelete", &Fn_structdelete, true, 2, 3},
    {"sqr", &Fn_sqr, true, 1, 1},
    {"time", &Fn_time, true},
    {"trim", &Fn_trim, true, 1, 1},
    {"ucase", &Fn_ucase, true, 1, 1},
    {"urlencodedformat", &Fn_urlencodedformat, true, 1, 1},
    {"urldecodedformat", &Fn_urldecodedformat, true, 1, 1},
    {"validupc", &Fn_validupc, true, 1, 1},
    {"valuelist", &Fn_valuelist, true},
    {"valueof", &Fn_valueof, true, 1, 1},
    {"verifydata", &Fn_verifydata, true, 3, 3},
}};

namespace {

// The table has 85 rows and 4 of them are not reserved, so the count must be 81. A new row with
// the wrong flag stops the build here.
constexpr std::size_t CountReserved() {
  std::size_t n = 0;
  for (const TFunctionRow& row : FunctionTable)
    if (row.Reserved) ++n;
  return n;
}
static_assert(CountReserved() == kReservedFunctionCount, "reserved flags and kReservedFunctionCount disagree");

// An upper-case name would never be found, since FindFunction is given lower-case names. With
// duplicate names, the binary search could land on either row.
constexpr bool NamesAreLowerCaseAndDistinct() {
  for (std::size_t i = 0; i < FunctionTable.size(); ++i) {
    for (char c : FunctionTable[i].Name)
      if (c >= 'A' && c <= 'Z') return false;
    for (std::size_t j = i + 1; j < FunctionTable.size(); ++j)
      if (FunctionTable[i].Name == FunctionTable[j].Name) return false;
  }
  return true;
}
static_assert(NamesAreLowerCaseAndDistinct(), "function names must be lower case and distinct");

// A row must either give both counts or leave both at kAnyArguments. So {1, kAnyArguments} fails,
// as does a fewest above the most; rows without counts pass through their defaults.
constexpr bool ArgumentCountsAreOrdered() {
  for (const TFunctionRow& row : FunctionTable)
    if ((row.MinArguments == kAnyArguments) != (row.MaxArguments == kAnyArguments) ||
        row.MinArguments > row.MaxArguments)
      return false;
  return true;
}
static_assert(ArgumentCountsAreOrdered(), "a row counts both ends of its arguments, the fewest first");

// Row indexes ordered by name, for the binary search of FindFunction.
constexpr std::array<unsigned char, kFunctionCount> kByName = [] {
  // An unsigned char holds every index up to 84. The table would have to stay within 256 rows for
  // this to keep working.
  std::array<unsigned char, kFunctionCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<unsigned char>(i);
  // The table is not in name order ("dbsetfile" comes before "ceiling", "structdelete" before
  // "sqr"), so the indexes are sorted here at compile time rather than the rows being kept sorted
  // by hand.
  std::sort(order.begin(), order.end(),
            [](unsigned char a, unsigned char b) { return FunctionTable[a].Name < FunctionTable[b].Name; });
  return order;
}();

}  // namespace

// The names follow table order, not name order, so "dbsetfile" precedes "ceiling". The
// static_assert on CountReserved guarantees that exactly kReservedFunctionCount slots are filled.
constexpr std::array<std::string_view, kReservedFunctionCount> ReservedFunctionNames = [] {
  std::array<std::string_view, kReservedFunctionCount> names{};
  std::size_t n = 0;
  for (const TFunctionRow& row : FunctionTable)
    if (row.Reserved) names[n++] = row.Name;
  return names;
}();

const TFunctionRow* FindFunction(std::string_view lowerName) {
  // The comparator compares a row index with the sought name, so the search runs over kByName
  // without building a sorted copy of the names.
  auto it = std::lower_bound(kByName.begin(), kByName.end(), lowerName,
                             [](unsigned char row, std::string_view name) { return FunctionTable[row].Name < name; });
  // lower_bound stops at the first name not below the sought one, so a miss such as "Len" or
  // "lengths" needs this equality test to give nullptr.
  if (it == kByName.end() || FunctionTable[*it].Name != lowerName) return nullptr;
  return &FunctionTable[*it];
}

}  // namespace vantrel
