// The least-squares affine estimation that every end, hook and reference fit
// uses to carry source anchors onto target anchors.

#include <vector>

#include <gtest/gtest.h>

#include "platform/AffineEstimation.h"

namespace {

using Points = std::vector<Point2d>;

Points Mapped(const Points& pts, const double m[6]) {
  Points out;
  for (const Point2d& p : pts) out.emplace_back(m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]);
  return out;
}

void ExpectMap(const std::vector<double>& got, const double want[6], double tol) {
  ASSERT_EQ(got.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], tol) << "m" << i;
}

struct ExactCase {
  const char* name;
  double m[6];
};

}  // namespace

// A map applied to three anchors in general position, or to four, comes
// back whole: the fit passes through every pair.
TEST(AffineEstimation, RecoversExactMapsFromThreeAndFourPairs) {
  const ExactCase cases[] = {
      {"identity", {1, 0, 0, 0, 1, 0}},
      {"translation", {1, 0, 50, 0, 1, -30}},
      {"stretch of y only, as a thicker bar", {1, 0, 50, 0, 1.2, -140}},
      {"rotation by 30 degrees and scale 1.5", {1.299038105676658, -0.75, 12, 0.75, 1.299038105676658, -7}},
      {"shear and mirror", {-1, 0.4, 900, 0.25, 0.8, 20}},
  };
  const Points three = {{900, 550}, {700, 550}, {700, 450}};
  const Points four = {{850, 450}, {700, 450}, {700, 550}, {880, 560}};
  for (const ExactCase& c : cases) {
    for (const Points* source : {&three, &four}) {
      const Points target = Mapped(*source, c.m);
      std::vector<double> out;
      platform::EstimateAffineTransformationParameters(source, &target, &out);
      SCOPED_TRACE(c.name);
      ExpectMap(out, c.m, 1e-9);
    }
  }
}

// Four pairs that no affine map fits exactly: the unit square with one
// corner pulled 0.4 to the right. By hand the normal equations give
// x' = 1.2 x + 0.2 y - 0.1 (residuals -0.1, +0.1, +0.1, -0.1) and y' = y.
TEST(AffineEstimation, OverdeterminedPairsGiveTheLeastSquaresMap) {
  const Points source = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const Points target = {{0, 0}, {1, 0}, {0, 1}, {1.4, 1}};
  std::vector<double> out;
  platform::EstimateAffineTransformationParameters(&source, &target, &out);
  const double want[6] = {1.2, 0.2, -0.1, 0, 1, 0};
  ExpectMap(out, want, 1e-12);
}

// Lists that fix no full affine map still give six finite values that do
// what the pairs ask where they can.
TEST(AffineEstimation, DegenerateListsGiveTheMapTheyCanFix) {
  // Collinear: rotation by 90 degrees and scale 2 of a line of three points,
  // kept as a similarity, so the line lands on the target line.
  {
    const Points source = {{0, 0}, {10, 0}, {20, 0}};
    const Points target = {{100, 100}, {100, 120}, {100, 140}};
    std::vector<double> out;
    platform::EstimateAffineTransformationParameters(&source, &target, &out);
    const double want[6] = {0, -2, 100, 2, 0, 100};
    ExpectMap(out, want, 1e-12);
  }
  // Coincident sources: the translation of one point onto the centroid of
  // the targets.
  {
    const Points source = {{5, 5}, {5, 5}, {5, 5}};
    const Points target = {{10, 0}, {20, 0}, {30, 30}};
    std::vector<double> out;
    platform::EstimateAffineTransformationParameters(&source, &target, &out);
    const double want[6] = {1, 0, 15, 0, 1, 5};
    ExpectMap(out, want, 1e-12);
  }
  // No pairs: the identity. Unequal lengths pair up to the shorter list.
  {
    const Points none;
    std::vector<double> out = {7, 7, 7, 7, 7, 7, 7, 7};
    platform::EstimateAffineTransformationParameters(&none, &none, &out);
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    ExpectMap(out, identity, 0);
  }
  {
    const Points source = {{0, 0}, {1, 0}, {0, 1}, {9, 9}};
    const Points target = {{3, 4}, {4, 4}, {3, 5}};
    std::vector<double> out;
    platform::EstimateAffineTransformationParameters(&source, &target, &out);
    const double want[6] = {1, 0, 3, 0, 1, 4};
    ExpectMap(out, want, 1e-12);
  }
}

// The form the fits call: six parameters, zeroed and then filled, whatever
// the caller's array held.
TEST(AffineEstimation, MapArrayReceivesExactlySixValues) {
  const Points source = {{0, 0}, {1, 0}, {0, 1}};
  const Points target = {{2, 3}, {4, 3}, {2, 6}};
  double m[7] = {9, 9, 9, 9, 9, 9, 9};
  platform::EstimateAffineMap(source, target, m);
  const double want[6] = {2, 0, 2, 0, 3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], want[i], 1e-12) << "m" << i;
  EXPECT_EQ(m[6], 9);
}
