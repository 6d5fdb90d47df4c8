#pragma once
// The stroke classifier's model: a small fully connected network (ReLU
// between layers, the largest output wins) over the ink features, averaged
// once more over pool x pool blocks. Trained by tools/train-classifier.py,
// which writes the file this reads:
//
//   "VSM1", then little-endian uint32 pool, uint32 layer count; per layer
//   uint32 inputs, uint32 outputs, float32 weights (outputs rows of inputs),
//   float32 biases; then uint32 class count and int32 classes, one per
//   output of the last layer.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/classifier/StrokeFeatures.h"

namespace strokeclass {

class StrokeModel {
 public:
  // False, with *error saying why, for a file that is missing, truncated or
  // inconsistent (layer sizes that do not chain, a wrong class count).
  bool Load(const std::string& path, std::string* error);
  // The class of one bitmap's features.
  int Classify(const uint8_t features[kFeatureCount]) const;
  std::size_t InputCount() const { return layers_.empty() ? 0 : layers_.front().inputs; }

 private:
  struct Layer {
    uint32_t inputs = 0, outputs = 0;
    std::vector<float> weights, biases;
  };
  int pool_ = 1;
  std::vector<Layer> layers_;
  std::vector<int> classes_;
  mutable std::vector<float> a_, b_;
};

}  // namespace strokeclass
