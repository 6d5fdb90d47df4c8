/*
 * Load reads the whole file into memory and parses it front to back, checking that each layer
 * takes as many inputs as the one before it gives. Classify pools the features, passes them
 * through the layers and maps the strongest output to a class. It needs a successful Load first,
 * and it writes to scratch buffers held in the model, so concurrent calls on one model must be
 * kept apart.
 */
#include "tools/classifier/StrokeModel.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace strokeclass {
namespace {

// A short read clears ok and leaves at unmoved, so callers can read several fields and test once.
struct Reader {
  std::vector<uint8_t> bytes;
  std::size_t at = 0;
  bool ok = true;
  uint32_t U32() {
    if (bytes.size() - at < 4) return ok = false, 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    at += 4;
    return v;
  }
  void Floats(std::vector<float>& out, uint64_t n) {
    // Dividing the bytes left avoids overflow in n * 4, and testing before the resize keeps a huge
    // count from allocating.
    if ((bytes.size() - at) / 4 < n) return void(ok = false);
    out.resize(n);
    static_assert(sizeof(float) == 4, "float32 weights");
    std::memcpy(out.data(), bytes.data() + at, n * 4);  // little-endian host
    at += n * 4;
  }
};

}  // namespace

bool StrokeModel::Load(const std::string& path, std::string* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return *error = "cannot open " + path, false;
  Reader r;
  uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) r.bytes.insert(r.bytes.end(), buffer, buffer + n);
  if (r.bytes.size() < 4 || std::memcmp(r.bytes.data(), "VSM1", 4) != 0) return *error = path + ": not a stroke model", false;
  r.at = 4;
  pool_ = static_cast<int>(r.U32());
  const uint32_t count = r.U32();
  if (!r.ok || pool_ < 1 || kFeatureSide % pool_ != 0 || count == 0 || count > 16)
    return *error = path + ": bad model header", false;
  layers_.assign(count, Layer());
  // With a pool of 2 the side is 28, so the first layer must take 784 inputs.
  uint32_t expected = static_cast<uint32_t>((kFeatureSide / pool_) * (kFeatureSide / pool_));
  for (Layer& layer : layers_) {
    layer.inputs = r.U32();
    layer.outputs = r.U32();
    if (!r.ok || layer.inputs != expected || layer.outputs == 0 || layer.outputs > 65536)
      return *error = path + ": layer sizes do not chain", false;
    r.Floats(layer.weights, static_cast<uint64_t>(layer.inputs) * layer.outputs);
    r.Floats(layer.biases, layer.outputs);
    expected = layer.outputs;
  }
  const uint32_t classes = r.U32();
  if (!r.ok || classes != expected) return *error = path + ": class count differs from the outputs", false;
  classes_.resize(classes);
  for (int& c : classes_) c = static_cast<int32_t>(r.U32());
  if (!r.ok || r.at != r.bytes.size()) return *error = path + ": truncated or trailing bytes", false;
  return true;
}

int StrokeModel::Classify(const uint8_t features[kFeatureCount]) const {
  const int side = kFeatureSide / pool_;
  a_.assign(static_cast<std::size_t>(side) * side, 0.0f);
  // Averages each pool block and maps ink to 0..1: with a pool of 2, four features of 255 sum to
  // 1020, which scales to 1.
  const float scale = 1.0f / (255.0f * pool_ * pool_);
  for (int y = 0; y < kFeatureSide; ++y)
    for (int x = 0; x < kFeatureSide; ++x) a_[(y / pool_) * side + x / pool_] += features[y * kFeatureSide + x];
  for (float& v : a_) v *= scale;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const Layer& layer = layers_[l];
    b_.assign(layer.outputs, 0.0f);
    for (uint32_t o = 0; o < layer.outputs; ++o) {
      const float* w = layer.weights.data() + static_cast<std::size_t>(o) * layer.inputs;
      float sum = layer.biases[o];
      for (uint32_t i = 0; i < layer.inputs; ++i) sum += w[i] * a_[i];
      // The last layer keeps negative sums, so outputs that are all below zero can still be
      // ranked.
      b_[o] = (l + 1 < layers_.size() && sum < 0.0f) ? 0.0f : sum;
    }
    a_.swap(b_);
  }
  std::size_t best = 0;
  // The strict comparison gives a tie to the lowest output index.
  for (std::size_t o = 1; o < a_.size(); ++o)
    if (a_[o] > a_[best]) best = o;
  return classes_[best];
}

}  // namespace strokeclass
