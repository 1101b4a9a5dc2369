// What every host does before its first page: enter the application folder, whose
// engine form becomes the engine's AppFolder, and choose the locale of the user's
// regional settings.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace vantrel {

// Enters appDir (templates name files relative to it) and returns its engine form;
// when it cannot be entered the reason goes to err and nothing is returned.
std::optional<std::string> EnterApplicationFolder(const std::string& appDir, std::ostream& err);

// The application folder used when --app is not given. An installed program (its
// sample application in ../share/vantrel/demo beside its bin folder) runs the user's
// own copy of the sample, made from the installed one at the first start in
// $XDG_DATA_HOME/vantrel/demo (~/.local/share/vantrel/demo), since the application
// writes its local database; the installed folder itself when no copy can be made.
// A program run from its build folder runs the sample of its source tree, sourceDemo.
std::string DefaultApplicationFolder(const std::string& sourceDemo);

// The locale id given on the command line, else the user's from the environment.
std::string ChooseLocaleId(const std::string& given);

}  // namespace vantrel
