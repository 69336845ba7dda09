// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/tables/import_choices.h"

enum class MessageIcon { Error, Warning, Information };

// Everything the plane workbench's core asks of its window. The window
// program, the batch tool and the tests each fill it in.
class PlaneSurface {
 public:
  virtual ~PlaneSurface() = default;

  // Repaint the whole plane now, from classGrid and the points, before returning.
  virtual void RepaintPlane() = 0;
  // Whether a repaint shows the plane to anyone; when not, a run need not
  // draw into classGrid what only its repaints between steps would show.
  virtual bool ShowsPlane() const { return true; }
  // Repaint the whole main window (every pane) now, before returning.
  virtual void RepaintMainWindow() = 0;
  // Grow the main window, keeping its place and z-order, by the difference
  // between this plane size and the present one, and show it. May return
  // before the window has its new size (a window manager answers later). The
  // window then reports the plane's size through PlaneWorkbench::OnSize if it
  // changed, and calls PlaneWorkbench::OnWindowGrown exactly once, also when it
  // got less than asked or nothing; the command that asked goes on there.
  virtual void GrowWindowForPlane(int planeWidth, int planeHeight) = 0;
  // Show a modal message box with an OK button; returns when it is closed.
  virtual void ShowMessageBox(const std::string& text, MessageIcon icon) = 0;
  // Ask for the name of a file to open (it need not exist); empty = cancelled.
  virtual std::string AskOpenFileName() = 0;
  // Ask for the name of a file to save to, confirming the replacement of an
  // existing one; empty = cancelled.
  virtual std::string AskSaveFileName() = 0;
  // Ask which columns and classes of a table to import, showing its first
  // rows; `options` holds the import's defaults and takes the choice.
  // False when cancelled. Without a dialog the defaults are taken.
  virtual bool AskImportOptions(const ImportChoices& /*choices*/, PlaneImportOptions* /*options*/) {
    return true;
  }
  // Set the document's title, which the main window's caption shows.
  virtual void SetDocumentTitle(const std::string& title) = 0;
  // Show this whole text in the log pane, from its first line. Only the log
  // view calls it; the rest of the core writes to the log through WriteLog.
  virtual void ShowLogText(const std::string& wholeText) = 0;

  // A classifier run starts and ends: between the two the window may let
  // itself repaint (at RepaintPlane) while it holds the user's input back,
  // and it keeps the plane's size until the run is over. Nothing by default.
  virtual void RunStarting() {}
  virtual void RunFinished() {}
  // True once the user asked the run that goes on to stop (Esc, the Stop
  // button, an interrupt); cleared by RunStarting.
  virtual bool StopRequested() { return false; }
};
