// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/getting_started.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace window {

// Supplies the help page of Help, Getting Started. One function returns the page as a fixed piece
// of HTML, and the dialog's constructor puts that text into a browser widget above a Close button.
// The shortcuts and menu names in the text are plain words, not read from the actions, so a
// command renamed or given another key must be changed here too.
QString GettingStartedText() {
  return "<h3>Getting started</h3>"
         "<p><b>Points.</b> Click the left mouse button on the plane for a green point of "
         "class&nbsp;1, the right one for a blue point of class&nbsp;2 (Ctrl+Z takes the last one "
         "back), or load a training set with <b>L</b> (File, Open). File, Import Table takes two "
         "numeric columns and two classes of a CSV or ARFF table.</p>"
         "<p><b>Test points.</b> <b>M</b> holds out a quarter of the points at random: they are "
         "drawn as squares and only measured, never learned from.</p>"
         "<p><b>Classifiers.</b> <b>1</b> runs the nearest neighbour, <b>Tr</b> the "
         "classification tree and <b>S</b> boosting of trees (Esc stops it). The plane is "
         "painted in the colour each place would be given; the log pane above shows the run's "
         "training and test error as fractions (0.25 is a quarter wrong).</p>"
         "<p><b>Comparing.</b> View, Side by Side (Ctrl+B) shows every classifier on the same "
         "points with its errors in percent; View, Shade by Margin (Ctrl+M) pales the places "
         "a classifier is unsure of; View, Boosting Curve (Ctrl+K) plots boosting's errors "
         "after each iteration: drag along it to see the vote after that iteration.</p>"
         "<p>A test error of \"-\" means there were no test points to measure.</p>";
}

// The constructor sets no modality, so the caller decides by show or exec whether the page blocks
// the window.
GettingStarted::GettingStarted(QWidget* parent) : QDialog(parent) {
  setObjectName("gettingStarted");
  setWindowTitle("Getting Started");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QTextBrowser(this);
  text->setObjectName("gettingStartedText");
  text->setHtml(GettingStartedText());
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button has the reject role, so the box reports the click as rejected. Closing hides
  // the dialog but leaves the object to its parent, ready to be shown again.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(460, 420);
}

}  // namespace window
