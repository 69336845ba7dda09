// zentrel: the survey workbench's window program.
#include <QApplication>

#include "shared/local_clock.h"
#include "shared/qt/window_start.h"
#include "shared/standard_options.h"
#include "zentrel/ui/qt/zentrel_app.h"

int main(int argc, char** argv) {
  if (const auto status = AnswerStandardOptions(argc, argv, StartHelpText(Workbench::Zentrel))) {
    return *status;
  }
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("io.github.zentrelvorlix.zentrel");
  if (const auto status = EnterWindowStartFolder(Workbench::Zentrel, "Zentrel")) return *status;
  SystemClock clock;
  return RunZentrel(clock);
}
