// The classification tree behind the classifier interface: one grid tree
// with equal weights.

#include "shared/c_format.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"
#include "vorlix/classifiers/plane_classifier.h"

namespace {

template <bool (*FillFunction)(const PointStore&, ClassGrid&)>
class TreeClassifier final : public PlaneClassifier {
 public:
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
    FillFunction(points, classGrid);
  }
};

std::string StartedText(const std::string& stamp) {
  return CFormat(
      "%s Real classification algorithm started...\r\n\tMIN_RECT=%d "
      "TREE_CLASSIFICATION_STEP=%d\r\n",
      stamp.c_str(), MIN_RECT, TREE_CLASSIFICATION_STEP);
}

}  // namespace

PlaneClassifierRow TreeRow() {
  return {"tree",
          "run the classification tree",
          "Tr",
          "runTree",
          2,
          true,
          "Tree",
          0,
          StartedText,
          "Real classification tree algorithm --> finished",
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<TreeClassifier<FillClassificationTree>>();
          },
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<TreeClassifier<reference::FillClassificationTree>>();
          }};
}
