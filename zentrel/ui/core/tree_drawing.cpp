// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/tree_drawing.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "shared/c_format.h"
#include "zentrel/ui/core/tree_drawing_source.h"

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
// No tree a grower makes is deeper; a deeper one is cut here, which also
// bounds the layout's recursion.
constexpr int kMaxLevels = 64;
// Class counts of every node are kept where they take no more than this.
constexpr size_t kCountsInOneWalk = 1 << 16;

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

// The layout of one tree. Per-node tables are as long as the tree has
// nodes; what a box needs beyond its record count (its outline, its class
// counts) is kept only for the nodes drawn, at most the budget's. Made
// for each kind of source, so that the walks of the records call its steps
// directly.
template <typename Source>
class Layout {
 public:
  Layout(const Source& tree, const TreeDrawingInput& input, int boxBudget,
         TreeDrawing& drawing, double top)
      : tree(tree),
        input(input),
        drawing(drawing),
        top(top),
        slots(tree.NodeSlots()),
        reached(slots),
        below(slots),
        depthOf(slots, -1),
        drawnIndex(slots, -1),
        children(slots, {-1, -1}),
        onPath(slots),
        folded(slots) {
    for (int t = 0; t < slots; ++t) {
      if (!tree.Children(t, &children[t].first, &children[t].second)) children[t] = {-1, -1};
    }
    // A small tree's class counts are had in the same walk as its record
    // counts; a large one's only for the boxes drawn, in a second walk.
    countsEveryNode = static_cast<size_t>(slots) * tree.CountedClasses() <= kCountsInOneWalk;
    CountReached();
    if (input.query != nullptr) {
      for (int t = 0; t >= 0; t = tree.Step(t, *input.query)) onPath[t] = true;
    }
    for (const int t : input.folded) {
      if (t >= 0 && t < slots) folded[t] = true;
    }
    CountBelow();
    levelLimit = input.depthShown;
    KeepWithin(boxBudget);
  }

  // Lays the tree out and draws it, the root's box centred at x = 0
  // before the whole is moved right of the margin.
  void Draw() {
    ShapeOf(0, 0);
    CountClasses();
    const Shape& root = shapes[drawnIndex[0]];
    double minLeft = 0;
    double maxRight = 0;
    for (size_t d = 0; d < root.left.size(); ++d) {
      minLeft = std::min(minLeft, root.left[d]);
      maxRight = std::max(maxRight, root.right[d]);
    }
    const double rootX = kMargin - minLeft;
    width = rootX + maxRight + kMargin;
    height = static_cast<double>(root.left.size()) * kLevelHeight -
             (kLevelHeight - kBoxHeight) + kMargin;
    Put(0, 0, rootX);
  }

  double Width() const { return width; }
  double Height() const { return height; }
  int Boxes() const { return static_cast<int>(shapes.size()); }

 private:
  // A subtree's outline: per depth below its root, the left edge of its
  // leftmost box and the right edge of its rightmost, relative to the
  // root's centre.
  struct Shape {
    std::vector<double> left;
    std::vector<double> right;
  };

  bool Split(int t, int* l, int* r) const {
    *l = children[t].first;
    *r = children[t].second;
    return *l >= 0;
  }
  bool Splits(int t) const { return children[t].first >= 0; }
  // No record reaches the node: its subtree is one stub.
  bool Empty(int t) const { return reached[t] == 0; }
  // The node's children are drawn below it.
  bool Open(int t, int depth) const {
    return Splits(t) && !Empty(t) && !folded[t] && (levelLimit <= 0 || depth + 1 < levelLimit);
  }
  double BoxWidthOf(int t) const { return Empty(t) ? kStubWidth : kBoxWidth; }

  // How many of the records reach each node.
  void CountReached() {
    const int classes = tree.CountedClasses();
    if (countsEveryNode) classCounts.assign(static_cast<size_t>(slots) * classes, 0);
    for (int i = 0; i < input.recordCount; ++i) {
      const SurveyRecord& record = input.records[i];
      if (record.enabled != 1) continue;
      const int cls = record.code[0];
      for (int t = 0; t >= 0; t = tree.Step(t, record)) {
        ++reached[t];
        if (countsEveryNode && cls < classes) ++classCounts[static_cast<size_t>(t) * classes + cls];
      }
    }
  }

  // The nodes in use below each node, and each node's depth; children are
  // numbered above their parents.
  void CountBelow() {
    depthOf[0] = 0;
    for (int t = 0; t < slots; ++t) {
      int l = 0;
      int r = 0;
      if (depthOf[t] >= 0 && Split(t, &l, &r)) depthOf[l] = depthOf[r] = depthOf[t] + 1;
    }
    for (int t = slots - 1; t >= 0; --t) {
      int l = 0;
      int r = 0;
      below[t] = Split(t, &l, &r) ? 2 + below[l] + below[r] : 0;
    }
  }

  // Draws no more levels than keep the boxes within the budget (and no
  // deeper than the drawing's levels go); the boxes at the cut say how
  // many nodes lie folded below them, as those of the levels box do.
  void KeepWithin(int boxBudget) {
    std::vector<int> boxesAt;
    std::vector<char> shown(slots);
    shown[0] = true;
    for (int t = 0; t < slots; ++t) {
      if (!shown[t]) continue;
      const auto depth = static_cast<size_t>(depthOf[t]);
      if (boxesAt.size() <= depth) boxesAt.resize(depth + 1);
      ++boxesAt[depth];
      int l = 0;
      int r = 0;
      if (Open(t, depthOf[t]) && Split(t, &l, &r)) shown[l] = shown[r] = true;
    }
    int levels = 0;
    for (int boxes = 0; levels < static_cast<int>(boxesAt.size()) && levels < kMaxLevels;
         ++levels) {
      boxes += boxesAt[levels];
      if (boxes > boxBudget && levels > 0) break;
    }
    if (levels < static_cast<int>(boxesAt.size())) levelLimit = levels;
  }

  // The outlines of t's children are pushed apart until no two boxes of
  // one level overlap, the way tidy tree drawings are made: a subtree
  // takes the width it needs rather than one column per leaf.
  void ShapeOf(int t, int depth) {
    drawnIndex[t] = static_cast<int>(shapes.size());
    shapes.push_back({{-BoxWidthOf(t) / 2}, {BoxWidthOf(t) / 2}});
    childOffset.push_back(0);
    int l = 0;
    int r = 0;
    if (!Open(t, depth) || !Split(t, &l, &r)) return;
    ShapeOf(l, depth + 1);
    ShapeOf(r, depth + 1);
    Shape& a = shapes[drawnIndex[l]];
    Shape& b = shapes[drawnIndex[r]];
    Shape& shape = shapes[drawnIndex[t]];
    double apart = 0;
    for (size_t d = 0; d < std::min(a.right.size(), b.left.size()); ++d) {
      apart = std::max(apart, a.right[d] - b.left[d] + kGapX);
    }
    childOffset[drawnIndex[t]] = apart / 2;
    for (size_t d = 0; d < std::max(a.left.size(), b.left.size()); ++d) {
      const bool inA = d < a.left.size();
      const bool inB = d < b.left.size();
      shape.left.push_back(inA ? a.left[d] - apart / 2 : b.left[d] + apart / 2);
      shape.right.push_back(inB ? b.right[d] + apart / 2 : a.right[d] - apart / 2);
    }
    // The children's outlines are in their parent's now.
    a = {};
    b = {};
  }

  // Each drawn box's class counts, from a second walk of the records.
  void CountClasses() {
    if (countsEveryNode) return;
    const int classes = tree.CountedClasses();
    classCounts.assign(shapes.size() * static_cast<size_t>(classes), 0);
    for (int i = 0; i < input.recordCount; ++i) {
      const SurveyRecord& record = input.records[i];
      if (record.enabled != 1 || record.code[0] >= classes) continue;
      for (int t = 0; t >= 0 && drawnIndex[t] >= 0; t = tree.Step(t, record)) {
        ++classCounts[static_cast<size_t>(drawnIndex[t]) * classes + record.code[0]];
      }
    }
  }

  const int* ClassesAt(int t) const {
    const size_t at = countsEveryNode ? static_cast<size_t>(t) : static_cast<size_t>(drawnIndex[t]);
    return classCounts.data() + at * tree.CountedClasses();
  }

  void Put(int t, int depth, double centre) {
    int l = 0;
    int r = 0;
    if (Open(t, depth) && Split(t, &l, &r)) {
      const double left = centre - childOffset[drawnIndex[t]];
      const double right = centre + childOffset[drawnIndex[t]];
      Edge(t, l, centre, left, depth);
      Edge(t, r, centre, right, depth);
      Put(l, depth + 1, left);
      Put(r, depth + 1, right);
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
    Text(x + kPadding, y + kPadding + kTextSize, room,
         below[t] == 0 ? CFormat("node %d: empty", t)
                       : CFormat("node %d: empty, %d below", t, below[t]),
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
    const double textX = x + kPadding;
    const double room = kBoxWidth - 2 * kPadding;
    double line = y + kPadding + kTextSize;
    const int hidden = Splits(t) && !Open(t, depth) ? below[t] : 0;
    Text(textX, line, room,
         CFormat("node %d   %d records", t, reached[t]) +
             (hidden > 0 ? CFormat("   +%d folded", hidden) : std::string()),
         true);
    line += kLineStep;
    if (Splits(t)) {
      const int v = tree.Question(t);
      const std::string& question =
          v >= 1 && v < ATTRIBUTE_COUNT ? (*input.questionTexts)[v] : std::string();
      Text(textX, line, room, CFormat("Q%d ", v + 1) + question);
      const SplitSides sides = tree.Sides(t, answers);
      line += kLineStep;
      Text(textX, line, room, "left: " + sides.left);
      line += kLineStep;
      Text(textX, line, room, "right: " + sides.right);
    } else {
      Text(textX, line, room, "leaf: predicts");
      line += kLineStep;
      Text(textX, line, room, tree.LeafText(t, answers));
      line += kLineStep;
    }
    line += kLineStep;
    const int* classes = ClassesAt(t);
    const bool larger = tree.LargerClassWinsTie();
    int majority = -1;
    for (int c = 0; c < tree.CountedClasses(); ++c) {
      if (classes[c] > 0 && (majority < 0 || classes[c] > classes[majority] ||
                             (larger && classes[c] == classes[majority]))) {
        majority = c;
      }
    }
    Text(textX, line, room,
         majority < 0 ? "majority: none" : "majority: " + tree.ClassName(majority, answers));
    Bar(x + kPadding, y + kBoxHeight - kPadding - 8, kBoxWidth - 2 * kPadding, 8, classes);
  }

  // The class counts as one bar of coloured parts, class by class.
  void Bar(double x, double y, double width, double height, const int* classes) {
    drawing.rects.push_back({x, y, width, height, kBarBack, 0, 0});
    int counted = 0;
    for (int c = 0; c < tree.CountedClasses(); ++c) counted += classes[c];
    if (counted == 0) return;
    double left = x;
    for (int c = 0; c < tree.CountedClasses(); ++c) {
      if (classes[c] == 0) continue;
      const double part = width * classes[c] / counted;
      drawing.rects.push_back({left, y, part, height, kClassColours[c % CLASS_SUM_COUNT], 0, 0});
      left += part;
    }
  }

  const Source& tree;
  const TreeDrawingInput& input;
  TreeDrawing& drawing;
  const double top;
  const int slots;
  std::vector<int> reached;
  std::vector<int> below;
  std::vector<int> depthOf;
  // The node's place among the drawn ones, -1 for a node not drawn.
  std::vector<int> drawnIndex;
  // Each node's left and right child, -1 for a leaf's.
  std::vector<std::pair<int, int>> children;
  bool countsEveryNode = false;
  std::vector<char> onPath;
  std::vector<char> folded;
  // Levels drawn, the root's the first (0: all).
  int levelLimit = 0;
  // Per drawn node, in drawnIndex's order.
  std::vector<Shape> shapes;
  std::vector<double> childOffset;
  // Per class, per node (countsEveryNode) or per drawn node.
  std::vector<int> classCounts;
  double width = 0;
  double height = 0;
};

// Appends tree's drawing below what `drawing` holds; returns how many
// boxes it drew.
template <typename Source>
int AppendTree(const Source& tree, const TreeDrawingInput& input, int boxBudget,
               const std::string& title, TreeDrawing& drawing) {
  const double top = drawing.height;
  drawing.texts.push_back({kMargin, top + kMargin + 14, 14, true, kText, title, ""});
  if (!tree.Grown()) {
    drawing.height = top + kTitleHeight + kMargin;
    drawing.width = std::max(drawing.width, 400.0);
    return 0;
  }
  Layout layout(tree, input, boxBudget, drawing, top + kMargin + kTitleHeight);
  layout.Draw();
  drawing.width = std::max(drawing.width, layout.Width());
  drawing.height = top + kMargin + kTitleHeight + layout.Height();
  return layout.Boxes();
}

// Tree `t` of the model, the 400-node tables first, appended.
int AppendModelTree(const TrainedModel& model, size_t t, const TreeDrawingInput& input,
                    int boxBudget, const std::string& title, TreeDrawing& drawing) {
  if (t < model.trees.size()) {
    return AppendTree(HeapTreeSource(*model.trees[t]), input, boxBudget, title, drawing);
  }
  return AppendTree(ImpurityTreeSource(*model.impurityTrees[t - model.trees.size()]), input,
                    boxBudget, title, drawing);
}

template <typename Source>
TreeDrawing DrawOne(const Source& tree, const TreeDrawingInput& input, const std::string& title) {
  TreeDrawing drawing;
  drawing.utf8 = input.utf8;
  AppendTree(tree, input, TREE_DRAWING_MAX_BOXES, title, drawing);
  return drawing;
}

}  // namespace

TreeDrawing DrawTree(const TreeTable& tree, const TreeDrawingInput& input,
                     const std::string& title) {
  return DrawOne(HeapTreeSource(tree), input, title);
}

TreeDrawing DrawTree(const ImpurityTree& tree, const TreeDrawingInput& input,
                     const std::string& title) {
  return DrawOne(ImpurityTreeSource(tree), input, title);
}

TreeDrawing DrawModelTree(const TrainedModel& model, int tree, const TreeDrawingInput& input,
                          const std::string& title) {
  TreeDrawing drawing;
  drawing.utf8 = input.utf8;
  AppendModelTree(model, static_cast<size_t>(tree), input, TREE_DRAWING_MAX_BOXES, title,
                  drawing);
  return drawing;
}

int ModelTreeCount(const TrainedModel& model) {
  return static_cast<int>(model.trees.size() + model.impurityTrees.size());
}

std::string TreeTitle(const std::string& classifierName, const TrainedModel& model, int tree) {
  if (ModelTreeCount(model) <= 1) return classifierName;
  const auto t = static_cast<size_t>(tree);
  if (t < model.trees.size()) {
    return CFormat("%s: tree %d of %d, weight %.3f", classifierName.c_str(), tree + 1,
                   ModelTreeCount(model), model.treeWeights[t]);
  }
  return CFormat("%s: tree %d of %d, vote %.3f", classifierName.c_str(), tree + 1,
                 ModelTreeCount(model), model.impurityVotes[t - model.trees.size()]);
}

TreeDrawing DrawModel(const TrainedModel& model, const std::string& classifierName,
                      const TreeDrawingInput& input, const std::string& noTreeNote) {
  TreeDrawing drawing;
  drawing.utf8 = input.utf8;
  const int trees = ModelTreeCount(model);
  if (trees == 0) {
    drawing.width = 400;
    drawing.height = kTitleHeight + 2 * kMargin;
    drawing.texts.push_back({kMargin, kMargin + 14, 14, true, kText,
                             classifierName + ": " + noTreeNote, ""});
    return drawing;
  }
  // Many deep trees share one budget; each draws its root at least.
  int budget = TREE_MODEL_MAX_BOXES;
  for (int t = 0; t < trees; ++t) {
    const int allowed = std::clamp(budget, 1, TREE_DRAWING_MAX_BOXES);
    budget -= AppendModelTree(model, static_cast<size_t>(t), input, allowed,
                              TreeTitle(classifierName, model, t), drawing);
  }
  return drawing;
}
