// SPDX-License-Identifier: BSD-3-Clause
#include "web/page_surface.h"

#include <emscripten.h>

#include <utility>

namespace {

// The page's script (page.js) answers these through its vorlixPage object.
EM_JS(void, PageGrowPlane, (int width, int height), {
  Module.vorlixPage.growPlane(width, height);
});
// The length is in bytes, not characters. UTF8ToString also stops at a zero byte, so text after
// one would not be shown.
EM_JS(void, PageShowMessage, (const char* text, int length, int icon), {
  Module.vorlixPage.showMessage(UTF8ToString(text, length), icon);
});
EM_JS(void, PageSetTitle, (const char* title, int length), {
  Module.vorlixPage.setTitle(UTF8ToString(title, length));
});
EM_JS(void, PageShowLog, (const char* text, int length), {
  Module.vorlixPage.showLog(UTF8ToString(text, length));
});

// These numbers are what the page's showMessage receives, so a change here needs the same change
// in the script.
int IconNumber(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return 0;
    case MessageIcon::Warning:
      return 1;
    case MessageIcon::Information:
      return 2;
  }
  // Reached only by a value outside the three enumerators, which then counts as an error.
  return 0;
}

}  // namespace

// Reading also clears the note, so several repaints between two calls give a single true.
bool PageSurface::TakeRepaint() { return std::exchange(repaintWanted, false); }

void PageSurface::GrowWindowForPlane(int planeWidth, int planeHeight) {
  if (view == nullptr) return;
  PageGrowPlane(planeWidth, planeHeight);
  // The page's plane has its new size by now; the view learns that size before it hears that the
  // growth is done.
  view->OnSize(planeWidth, planeHeight);
  view->OnWindowGrown();
}

void PageSurface::ShowMessageBox(const std::string& text, MessageIcon icon) {
  PageShowMessage(text.data(), static_cast<int>(text.size()), IconNumber(icon));
}

void PageSurface::SetDocumentTitle(const std::string& title) {
  PageSetTitle(title.data(), static_cast<int>(title.size()));
}

void PageSurface::ShowLogText(const std::string& wholeText) {
  PageShowLog(wholeText.data(), static_cast<int>(wholeText.size()));
}

// A name answers one dialog only: a second request without a new SetNextFileName gets an empty
// string.
std::string PageSurface::TakeFileName() { return std::exchange(nextFileName, std::string()); }
