// SPDX-License-Identifier: BSD-3-Clause
// The one-neighbour fill behind the classifier interface.

#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/nearest_margin.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_nearest_neighbour.h"
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"

namespace {

// Adapts a fill function, fixed at compile time as a template argument, to the PlaneClassifier
// interface. Fill paints the grid and then keeps its own copy of the training points and the
// plane's size, from which Shades later works without the store or the grid. The row's two
// factories differ only in the fill they plug in, the fast one or the reference one.
template <bool (*FillFunction)(const PointStore&, ClassGrid&)>
class NearestNeighbourClassifier final : public PlaneClassifier {
 public:
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
    FillFunction(points, classGrid);
    // What the fill learned is the training points themselves.
    trainingPoints.assign(points.trainingPoints, points.trainingPoints + points.trainingCount);
    // Shades is given no grid, so the size it must cover is kept from the last fill.
    width = classGrid.Width();
    height = classGrid.Height();
  }
  // Before the first Fill both sides are 0, so shades comes back empty and the result is still
  // true.
  bool Shades(std::vector<uint8_t>& shades) const override {
    NearestNeighbourShades(trainingPoints, width, height, shades);
    return true;
  }

 private:
  std::vector<PlanePoint> trainingPoints;
  int width = 0;
  int height = 0;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s 1-nearest neighbour algorithm started\r\n", stamp.c_str());
}

}  // namespace

PlaneClassifierRow NearestNeighbourRow() {
  return {"nn",
          "run the nearest neighbour classifier",
          "1",
          "runNearestNeighbour",
          1,
          false,
          "1-NN",
          0,
          StartedText,
          "1-nearest neighbour algorithm --> finished",
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<NearestNeighbourClassifier<FillNearestNeighbour>>();
          },
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<
                NearestNeighbourClassifier<reference::FillNearestNeighbour>>();
          },
          "Run one nearest neighbour",
          "Paint the plane by the class of the nearest training point"};
}
