// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zentrel/classifiers/survey_classifier.h"
#include "zentrel/classifiers/tree_node_counts.h"
#include "zentrel/data/answer_lists.h"

// A picture of grown trees as plain shapes, laid out once: the tree view
// paints it with Qt's painter and the batch tool writes it as SVG, so the
// window and the file show the same drawing. Coordinates are pixels at
// zoom 1, y downwards; colours are 0xRRGGBB.
struct DrawnRect {
  double x, y, width, height;
  uint32_t fill;
  uint32_t stroke;
  // 0: no outline.
  double strokeWidth;
  // The node whose box this is; -1 for any other rectangle.
  int node = -1;
};

struct DrawnLine {
  double x1, y1, x2, y2;
  uint32_t colour;
  double width;
};

struct DrawnText {
  // Left end of the baseline.
  double x, y;
  double pixelSize;
  bool bold;
  uint32_t colour;
  // In the codebook's charset (TreeDrawing::utf8).
  std::string text;
  // The whole text where `text` is cut to its box; empty where it is not.
  std::string full;
  // How far the text may run: the width of its box less the padding.
  double room = 0;
};

struct TreeDrawing {
  double width = 0;
  double height = 0;
  // Painted in this order: lines under boxes under texts.
  std::vector<DrawnLine> lines;
  std::vector<DrawnRect> rects;
  std::vector<DrawnText> texts;
  // The texts are UTF-8, as the codebook's are, rather than Latin-1.
  bool utf8 = false;
};

// The family of every text; the SVG names it and the painter asks for it.
inline constexpr const char* TREE_FONT_FAMILY = "DejaVu Sans";

// What a drawing of one tree reads besides the tree.
struct TreeDrawingInput {
  const AnswerLists* answerLists = nullptr;
  const std::array<std::string, ATTRIBUTE_COUNT>* questionTexts = nullptr;
  // The records, for the counts at each node.
  const SurveyRecord* records = nullptr;
  int recordCount = 0;
  // The last query, whose path is highlighted; null for none.
  const SurveyRecord* query = nullptr;
  // The codebook's texts are UTF-8.
  bool utf8 = false;
  // Subtrees shown no deeper than this many levels, the root's the first
  // (0: all),
  // and the nodes whose subtrees are folded away; either is drawn as its
  // box with how many nodes lie folded below it.
  int depthShown = 0;
  std::vector<int> folded;
};

// The most boxes a drawing of one tree holds, and of all a model's trees
// together (besides one root each): a deeper tree is drawn to as many
// levels as keep within it, its boxes at the cut folded.
inline constexpr int TREE_DRAWING_MAX_BOXES = 4095;
inline constexpr int TREE_MODEL_MAX_BOXES = 16384;

// One tree, top-down: a box per node in use with its question and what
// goes left and right (SplitText), its record count, a bar of its class
// counts and its majority class; the path of the query highlighted. A
// subtree no record reaches is one grey stub.
TreeDrawing DrawTree(const TreeTable& tree, const TreeDrawingInput& input,
                     const std::string& title);
TreeDrawing DrawTree(const ImpurityTree& tree, const TreeDrawingInput& input,
                     const std::string& title);

// How many trees the model holds: its 400-node tables, then its impurity trees.
int ModelTreeCount(const TrainedModel& model);
// Tree `tree` (0 .. ModelTreeCount-1) of the model alone.
TreeDrawing DrawModelTree(const TrainedModel& model, int tree, const TreeDrawingInput& input,
                          const std::string& title);

// Every tree of a model, one below the other, each titled as the tree view
// titles it (`TreeTitle`); the title and `noTreeNote` alone when the model
// has no tree.
TreeDrawing DrawModel(const TrainedModel& model, const std::string& classifierName,
                      const TreeDrawingInput& input,
                      const std::string& noTreeNote = "no tree grown yet");

// "Classification Tree", or "Vorlix: tree 3 of 10, weight 0.847" for one
// of several trees ("..., vote 1.386" for an impurity tree of several).
std::string TreeTitle(const std::string& classifierName, const TrainedModel& model, int tree);
