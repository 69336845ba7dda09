// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/tree_drawing.h"

#include <algorithm>

#include "shared/c_format.h"
#include "zentrel/classifiers/tree_growth_rules.h"
#include "zentrel/ui/core/split_text.h"

namespace {

constexpr double kBoxWidth = 230;
constexpr double kBoxHeight = 98;
constexpr double kStubWidth = 130;
constexpr double kStubHeight = 36;
constexpr double kGapX = 14;
constexpr double kLevelHeight = 142;
constexpr double kMargin = 16;
constexpr double kTitleHeight = 30;
constexpr double kTextSize = 11;
constexpr double kLineStep = 14;
constexpr double kPadding = 6;
// Texts are cut to what a box holds, the whole text kept beside: DejaVu
// Sans at 11 pixels averages under 6.5 pixels a character.
constexpr double kCharWidth = 6.5;

constexpr uint32_t kBoxFill = 0xFFFFFF;
constexpr uint32_t kPathFill = 0xFFF4C2;
constexpr uint32_t kStubFill = 0xEDEDED;
constexpr uint32_t kBoxStroke = 0x606060;
constexpr uint32_t kStubStroke = 0xA0A0A0;
constexpr uint32_t kPathStroke = 0xD08000;
constexpr uint32_t kEdge = 0x909090;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kStubText = 0x606060;
constexpr uint32_t kBarBack = 0xE8E8E8;
// One colour per class code 0 .. 9.
constexpr uint32_t kClassColours[CLASS_SUM_COUNT] = {0x4E79A7, 0xF28E2B, 0xE15759, 0x76B7B2,
                                                     0x59A14F, 0xEDC948, 0xB07AA1, 0xFF9DA7,
                                                     0x9C755F, 0xBAB0AC};

// The first bytes of `text` that take at most `chars` characters; a UTF-8
// sequence is never cut in two.
std::string FirstChars(const std::string& text, size_t chars, bool utf8) {
  size_t at = 0;
  for (size_t n = 0; n < chars && at < text.size(); ++n) {
    ++at;
    while (utf8 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

size_t CharCount(const std::string& text, bool utf8) {
  size_t n = 0;
  for (const char c : text) n += !utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Class c as its answer line, or its code where the codebook has none.
std::string ClassText(const AnswerLists& answerLists, int c) {
  if (c == EMPTY_NODE || c == NO_CLASS_ANSWERS || c == NO_SPLIT_ACCEPTED) {
    return CFormat("marker %d", c);
  }
  const std::vector<std::string>& classes = answerLists[0];
  if (c >= 0 && static_cast<size_t>(c) < classes.size()) return classes[c];
  return CFormat("%d", c);
}

class Layout {
 public:
  Layout(const TreeTable& tree, const TreeDrawingInput& input, TreeDrawing& drawing, double top)
      : tree(tree), input(input), drawing(drawing), top(top) {
    counts = CountRecordsAtNodes(tree, input.records, input.recordCount);
    if (input.query != nullptr) {
      for (const int t : WalkPath(tree, *input.query)) onPath[t] = true;
    }
    for (const int t : input.folded) {
      if (t >= 0 && t < MAX_DATA_TREE) folded[t] = true;
    }
  }

  // Lays the tree out and draws it, the root's box centred at x = 0
  // before the whole is moved right of the margin.
  void Draw() {
    ShapeOf(0, 0);
    double minLeft = 0;
    double maxRight = 0;
    for (size_t d = 0; d < shapes[0].left.size(); ++d) {
      minLeft = std::min(minLeft, shapes[0].left[d]);
      maxRight = std::max(maxRight, shapes[0].right[d]);
    }
    const double rootX = kMargin - minLeft;
    width = rootX + maxRight + kMargin;
    height = static_cast<double>(shapes[0].left.size()) * kLevelHeight -
             (kLevelHeight - kBoxHeight) + kMargin;
    Put(0, 0, rootX);
  }

  double Width() const { return width; }
  double Height() const { return height; }

 private:
  // A subtree's outline: per depth below its root, the left edge of its
  // leftmost box and the right edge of its rightmost, relative to the
  // root's centre.
  struct Shape {
    std::vector<double> left;
    std::vector<double> right;
  };

  // No record reaches the node: its subtree is one stub.
  bool Empty(int t) const { return counts[t].records == 0; }
  // The node's children are drawn below it.
  bool Open(int t, int depth) const {
    return NodeHasChildren(tree, t) && !Empty(t) && !folded[t] &&
           (input.depthShown <= 0 || depth + 1 < input.depthShown);
  }
  double BoxWidthOf(int t) const { return Empty(t) ? kStubWidth : kBoxWidth; }

  // The nodes in use below t.
  int NodesBelow(int t) const {
    if (!NodeHasChildren(tree, t)) return 0;
    return 2 + NodesBelow(2 * t + 1) + NodesBelow(2 * t + 2);
  }

  // The outlines of t's children are pushed apart until no two boxes of
  // one level overlap, the way tidy tree drawings are made: a subtree
  // takes the width it needs rather than one column per leaf.
  void ShapeOf(int t, int depth) {
    Shape& shape = shapes[t];
    shape.left = {-BoxWidthOf(t) / 2};
    shape.right = {BoxWidthOf(t) / 2};
    if (!Open(t, depth)) return;
    const int l = 2 * t + 1;
    const int r = 2 * t + 2;
    ShapeOf(l, depth + 1);
    ShapeOf(r, depth + 1);
    const Shape& a = shapes[l];
    const Shape& b = shapes[r];
    double apart = 0;
    for (size_t d = 0; d < std::min(a.right.size(), b.left.size()); ++d) {
      apart = std::max(apart, a.right[d] - b.left[d] + kGapX);
    }
    childOffset[t] = apart / 2;
    for (size_t d = 0; d < std::max(a.left.size(), b.left.size()); ++d) {
      const bool inA = d < a.left.size();
      const bool inB = d < b.left.size();
      shape.left.push_back(inA ? a.left[d] - apart / 2 : b.left[d] + apart / 2);
      shape.right.push_back(inB ? b.right[d] + apart / 2 : a.right[d] - apart / 2);
    }
  }

  void Put(int t, int depth, double centre) {
    if (Open(t, depth)) {
      const double left = centre - childOffset[t];
      const double right = centre + childOffset[t];
      Edge(t, 2 * t + 1, centre, left, depth);
      Edge(t, 2 * t + 2, centre, right, depth);
      Put(2 * t + 1, depth + 1, left);
      Put(2 * t + 2, depth + 1, right);
    }
    if (Empty(t)) {
      Stub(t, centre, depth);
    } else {
      Box(t, centre, depth);
    }
  }

  double BoxTop(int depth) const { return top + depth * kLevelHeight; }

  void Edge(int parent, int child, double fromX, double toX, int depth) {
    const bool highlighted = onPath[parent] && onPath[child];
    drawing.lines.push_back({fromX, BoxTop(depth) + kBoxHeight, toX, BoxTop(depth + 1),
                             highlighted ? kPathStroke : kEdge, highlighted ? 3.0 : 1.0});
  }

  void Text(double x, double y, double room, const std::string& text, bool bold = false,
            uint32_t colour = kText) {
    const auto chars = static_cast<size_t>(room / kCharWidth);
    DrawnText drawn{x, y, kTextSize, bold, colour, text, "", room};
    if (CharCount(text, input.utf8) > chars) {
      drawn.text = FirstChars(text, chars - 3, input.utf8) + "...";
      drawn.full = text;
    }
    drawing.texts.push_back(std::move(drawn));
  }

  void Stub(int t, double centre, int depth) {
    const double x = centre - kStubWidth / 2;
    const double y = BoxTop(depth);
    drawing.rects.push_back({x, y, kStubWidth, kStubHeight, onPath[t] ? kPathFill : kStubFill,
                             onPath[t] ? kPathStroke : kStubStroke, onPath[t] ? 2.5 : 1.0, t});
    const double room = kStubWidth - 2 * kPadding;
    const int below = NodesBelow(t);
    Text(x + kPadding, y + kPadding + kTextSize, room,
         below == 0 ? CFormat("node %d: empty", t) : CFormat("node %d: empty, %d below", t, below),
         false, kStubText);
    Text(x + kPadding, y + kPadding + kTextSize + kLineStep, room, "no record reaches it", false,
         kStubText);
  }

  void Box(int t, double centre, int depth) {
    const AnswerLists& answers = *input.answerLists;
    const double x = centre - kBoxWidth / 2;
    const double y = BoxTop(depth);
    drawing.rects.push_back({x, y, kBoxWidth, kBoxHeight, onPath[t] ? kPathFill : kBoxFill,
                             onPath[t] ? kPathStroke : kBoxStroke, onPath[t] ? 2.5 : 1.0, t});
    const NodeCounts& node = counts[t];
    const double textX = x + kPadding;
    const double room = kBoxWidth - 2 * kPadding;
    double line = y + kPadding + kTextSize;
    const int hidden = NodeHasChildren(tree, t) && !Open(t, depth) ? NodesBelow(t) : 0;
    Text(textX, line, room,
         CFormat("node %d   %d records", t, node.records) +
             (hidden > 0 ? CFormat("   +%d folded", hidden) : std::string()),
         true);
    line += kLineStep;
    if (NodeHasChildren(tree, t)) {
      const int v = tree[t].splitVar;
      const std::string& question =
          v >= 1 && v < ATTRIBUTE_COUNT ? (*input.questionTexts)[v] : std::string();
      Text(textX, line, room, CFormat("Q%d ", v + 1) + question);
      const SplitSides sides = SplitText(tree, t, answers);
      line += kLineStep;
      Text(textX, line, room, "left: " + sides.left);
      line += kLineStep;
      Text(textX, line, room, "right: " + sides.right);
    } else {
      Text(textX, line, room, "leaf: predicts");
      line += kLineStep;
      Text(textX, line, room, ClassText(answers, tree[t].res));
      line += kLineStep;
    }
    line += kLineStep;
    int majority = -1;
    for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
      if (node.classes[c] > 0 && (majority < 0 || node.classes[c] >= node.classes[majority])) {
        majority = c;
      }
    }
    Text(textX, line, room,
         majority < 0 ? "majority: none" : "majority: " + ClassText(answers, majority));
    Bar(x + kPadding, y + kBoxHeight - kPadding - 8, kBoxWidth - 2 * kPadding, 8, node);
  }

  // The class counts as one bar of coloured parts, class by class.
  void Bar(double x, double y, double width, double height, const NodeCounts& node) {
    drawing.rects.push_back({x, y, width, height, kBarBack, 0, 0});
    int counted = 0;
    for (const int n : node.classes) counted += n;
    if (counted == 0) return;
    double left = x;
    for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
      if (node.classes[c] == 0) continue;
      const double part = width * node.classes[c] / counted;
      drawing.rects.push_back({left, y, part, height, kClassColours[c], 0, 0});
      left += part;
    }
  }

  const TreeTable& tree;
  const TreeDrawingInput& input;
  TreeDrawing& drawing;
  const double top;
  TreeNodeCounts counts;
  bool onPath[MAX_DATA_TREE] = {};
  bool folded[MAX_DATA_TREE] = {};
  Shape shapes[MAX_DATA_TREE];
  double childOffset[MAX_DATA_TREE] = {};
  double width = 0;
  double height = 0;
};

// Appends tree's drawing below what `drawing` holds.
void AppendTree(const TreeTable& tree, const TreeDrawingInput& input, const std::string& title,
                TreeDrawing& drawing) {
  const double top = drawing.height;
  drawing.texts.push_back({kMargin, top + kMargin + 14, 14, true, kText, title, ""});
  if (!TreeGrown(tree)) {
    drawing.height = top + kTitleHeight + kMargin;
    drawing.width = std::max(drawing.width, 400.0);
    return;
  }
  Layout layout(tree, input, drawing, top + kMargin + kTitleHeight);
  layout.Draw();
  drawing.width = std::max(drawing.width, layout.Width());
  drawing.height = top + kMargin + kTitleHeight + layout.Height();
}

}  // namespace

TreeDrawing DrawTree(const TreeTable& tree, const TreeDrawingInput& input,
                     const std::string& title) {
  TreeDrawing drawing;
  drawing.utf8 = input.utf8;
  AppendTree(tree, input, title, drawing);
  return drawing;
}

std::string TreeTitle(const std::string& classifierName, const TrainedModel& model, int tree) {
  if (model.trees.size() <= 1) return classifierName;
  return CFormat("%s: tree %d of %d, weight %.3f", classifierName.c_str(), tree + 1,
                 static_cast<int>(model.trees.size()), model.treeWeights[tree]);
}

TreeDrawing DrawModel(const TrainedModel& model, const std::string& classifierName,
                      const TreeDrawingInput& input, const std::string& noTreeNote) {
  TreeDrawing drawing;
  drawing.utf8 = input.utf8;
  if (model.trees.empty()) {
    drawing.width = 400;
    drawing.height = kTitleHeight + 2 * kMargin;
    drawing.texts.push_back({kMargin, kMargin + 14, 14, true, kText,
                             classifierName + ": " + noTreeNote, ""});
    return drawing;
  }
  for (size_t t = 0; t < model.trees.size(); ++t) {
    AppendTree(*model.trees[t], input, TreeTitle(classifierName, model, static_cast<int>(t)),
               drawing);
  }
  return drawing;
}
