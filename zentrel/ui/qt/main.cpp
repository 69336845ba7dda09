// zentrel: the survey workbench's window program.
#include <QApplication>

#include "shared/local_clock.h"
#include "zentrel/ui/qt/zentrel_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  SystemClock clock;
  return RunZentrel(clock);
}
