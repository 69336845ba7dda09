// SPDX-License-Identifier: BSD-3-Clause
#include "shared/qt/window_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// The options QApplication takes from the command line (with one dash or
// two), those followed by a value first; generous rather than exact, since
// the arguments are checked again once Qt has taken its own.
constexpr std::string_view QT_OPTIONS_WITH_VALUE[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "display", "session", "style", "stylesheet",
    "name", "visual", "ncols", "cmap", "fn", "font", "bg", "background", "fg", "foreground",
    "btn", "button", "im", "inputstyle"};
constexpr std::string_view QT_FLAGS[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                         "qmljsdebugger", "testability"};

template <size_t N>
bool Lists(const std::string_view (&names)[N], std::string_view name) {
  for (const std::string_view listed : names) {
    if (listed == name) return true;
  }
  return false;
}

}  // namespace

std::optional<int> RefuseUnknownOptions(Workbench workbench, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-' || argument == USER_FOLDER_ARGUMENT) continue;
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    const size_t equals = name.find('=');
    const bool valueGiven = equals != std::string_view::npos;
    name = name.substr(0, equals);
    if (Lists(QT_OPTIONS_WITH_VALUE, name)) {
      if (!valueGiven) ++i;
      continue;
    }
    if (Lists(QT_FLAGS, name)) continue;
    std::fprintf(stderr, "%s: unknown option %s; %s\n",
                 workbench == Workbench::Zentrel ? "zentrel" : "vorlix", argv[i],
                 StartUsage(workbench).c_str());
    return 2;
  }
  return std::nullopt;
}

std::optional<int> EnterWindowStartFolder(Workbench workbench, const char* title,
                                          std::string* trainingSetFile) {
  // Qt has taken its own options; what is left goes back to the file
  // system's encoding, as the user typed it.
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) {
    arguments.push_back(QFile::encodeName(all[i]).toStdString());
  }
  const StartFolder start =
      EnterStartFolder(workbench, arguments, ProcessStartEnvironment(workbench));
  if (!start.ok) {
    std::fprintf(stderr, "%s\n", start.message.c_str());
    QMessageBox::critical(nullptr, title, QString::fromLocal8Bit(start.message.c_str()));
    return 2;
  }
  if (trainingSetFile != nullptr) *trainingSetFile = start.trainingSetFile;
  return std::nullopt;
}
