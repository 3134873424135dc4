/*
 * Checks ScorePcaMap, which turns the log-densities of samples under a map's units into
 * log-likelihoods, responsibilities, reconstructions, latent coordinates and a mean negative
 * log-likelihood. Score allocates the outputs and makes the call; the tests compare them with
 * PcaLogDensity results combined in 100-bit MPFR arithmetic, with closed-form values or with a
 * second run. The last tests cover a zero prior, no samples and no units.
 */
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pca_map/pca_density.hpp"
#include "pca_map/pca_scorer.hpp"
#include "tests/unit/pca_test_map.hpp"

namespace som {
namespace {

using testing::OrthogonalUnit;
using testing::PcaTestMap;
using testing::Values;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Scores {
  double mean = 0.0;
  Values logLik, recon, latent, resp;
};

// Units run faster than samples in the outputs: unit k of sample n starts at D * k + D * K * n in
// recon and latent, and sits at k + K * n in resp. Latent slots are D long even where a unit has
// fewer latent dimensions.
Scores Score(PcaTestMap& m, const Values& X) {
  const PcaMapView map = m.View();
  const int D = m.D, K = map.NumUnits(), N = static_cast<int>(X.size()) / D;
  Scores s;
  s.logLik.assign(N, 0.0);
  s.recon.assign(D * K * N, 0.0);
  s.latent.assign(D * K * N, 0.0);
  s.resp.assign(K * N, 0.0);
  ScorePcaMap(map, X.data(), N, &s.mean, s.logLik.data(), s.recon.data(), s.latent.data(),
              s.resp.data());
  return s;
}

// 2 x 2 units in three dimensions with latent dimensions 1, 2, 1, 2.
PcaTestMap MixedMap() {
  PcaTestMap m;
  m.GridRows = 2;
  m.GridCols = 2;
  m.D = 3;
  m.Pi = {0.1, 0.2, 0.3, 0.4};
  for (int k = 0; k < 4; ++k) {
    const Values mean = {1.0 * k, 0.5, -0.5 * k};
    if (k % 2 == 0) {
      m.units.push_back(OrthogonalUnit(mean, {0.6, 1.5, 0.0}, 1, 0.4 + 0.1 * k));
    } else {
      // The columns (0, 2, 1) and (0, -0.4, 0.8) are orthogonal: -0.8 + 0.8 = 0.
      m.units.push_back(OrthogonalUnit(mean, {0.0, 2.0, 1.0, 0.0, -0.4, 0.8}, 2, 0.3));
    }
  }
  return m;
}

// Five samples of three values, one after another; the line break falls inside the third.
const Values kSamples = {0.3,  0.1, -0.2, 1.7,  0.9, 0.4,  -1.0, 2.5,
                         -1.8, 3.2, 0.5,  -1.5, 2.0, -0.7, 0.6};

TEST(ScorePcaMap, EqualsTheDensityOfEverySampleAndUnitBitForBit) {
  PcaTestMap m = MixedMap();
  const Scores s = Score(m, kSamples);
  const PcaMapView map = m.View();
  const int D = 3, K = 4, N = 5;
  Values scratch(5 * D);
  double* w = scratch.data();
  double sum = 0.0;
  for (int n = 0; n < N; ++n) {
    const double* x = kSamples.data() + n * D;
    // Bit-for-bit equality needs the same precision, the same order of additions and a single
    // rounding to double per result.
    mpfr_t S, T[4], t;
    mpfr_inits2(100, S, t, T[0], T[1], T[2], T[3], static_cast<mpfr_ptr>(nullptr));
    mpfr_set_si(S, 0, MPFR_RNDN);
    for (int k = 0; k < K; ++k) {
      const PcaUnitData& u = map.units[k];
      Values recon(D), latent(D, 0.0);
      const double L = PcaLogDensity(x, u.Means, u.W, u.Uq, u.Lambdaq, u.Sigma2[0], D, u.LatentDim,
                                     std::log(m.Pi[k]), u.MInv, recon.data(), latent.data(), w,
                                     w + D, w + 2 * D, w + 3 * D, w + 4 * D);
      // For k = 1 and n = 2 this is 3 + 24 = 27.
      const int at = D * k + D * K * n;
      EXPECT_EQ(Values(s.recon.begin() + at, s.recon.begin() + at + D), recon);
      EXPECT_EQ(Values(s.latent.begin() + at, s.latent.begin() + at + D), latent);  // zeros past q
      mpfr_set_d(t, L, MPFR_RNDN);
      mpfr_exp(T[k], t, MPFR_RNDN);
      mpfr_add(S, S, T[k], MPFR_RNDN);
    }
    mpfr_log(t, S, MPFR_RNDN);
    EXPECT_EQ(s.logLik[n], mpfr_get_d(t, MPFR_RNDN));
    double respSum = 0.0;
    // The shares need the finished S, so this can't join the loop above; each T[k] is overwritten
    // by its quotient.
    for (int k = 0; k < K; ++k) {
      mpfr_div(T[k], T[k], S, MPFR_RNDN);
      EXPECT_EQ(s.resp[k + K * n], mpfr_get_d(T[k], MPFR_RNDN));
      respSum += s.resp[k + K * n];
    }
    EXPECT_NEAR(respSum, 1.0, 4e-16);
    mpfr_clears(S, t, T[0], T[1], T[2], T[3], static_cast<mpfr_ptr>(nullptr));
    sum = sum + s.logLik[n];
  }
  EXPECT_EQ(s.mean, -(sum / N));
}

TEST(ScorePcaMap, IdenticalUnitsFarAwayShareTheSample) {
  // Three copies of one unit at about -2000: l = L + ln 3, where a double exp gives 0.
  PcaTestMap m;
  m.GridRows = 1;
  m.GridCols = 3;
  m.D = 2;
  // These priors sum to 0.6, but shares are relative to the total, so each is still 1/3.
  m.Pi = Values(3, 0.2);
  for (int k = 0; k < 3; ++k) m.units.push_back(OrthogonalUnit({0, 0}, {1, 0}, 1, 0.5));
  const Values x = {0.0, 44.7};
  const Scores s = Score(m, x);
  Values w(10);
  const PcaUnitData u = m.View().units[0];
  const double L = PcaLogDensity(x.data(), u.Means, u.W, u.Uq, u.Lambdaq, 0.5, 2, 1, std::log(0.2),
                                 nullptr, nullptr, nullptr, &w[0], &w[2], &w[4], &w[6], &w[8]);
  ASSERT_LT(L, -1900.0);
  EXPECT_NEAR(s.logLik[0], L + std::log(3.0), 1e-15 * std::abs(L));
  for (double r : s.resp) EXPECT_DOUBLE_EQ(r, 1.0 / 3.0);
}

TEST(ScorePcaMap, MeanNegativeLogLikelihoodOfTwoSamples) {
  // One unit in one dimension, Pi = 1, lambda = 1: L = -0.91893853320467 - (x - mean)^2 / 2,
  // so these two samples score -1 and -3.
  const double c = 0.91893853320467;
  PcaTestMap m;
  m.GridRows = 1;
  m.GridCols = 1;
  m.D = 1;
  m.Pi = {1.0};
  m.units.push_back(OrthogonalUnit({0.25}, {0.5}, 1, 0.75));
  // For the first sample (x - mean)^2 / 2 = 1 - c, so L = -c - (1 - c) = -1.
  const Values X = {0.25 + std::sqrt(2.0 * (1.0 - c)), 0.25 - std::sqrt(2.0 * (3.0 - c))};
  const Scores s = Score(m, X);
  EXPECT_NEAR(s.logLik[0], -1.0, 1e-15);
  EXPECT_NEAR(s.logLik[1], -3.0, 4e-15);
  EXPECT_NEAR(s.mean, 2.0, 4e-15);
  EXPECT_EQ(s.mean, -((s.logLik[0] + s.logLik[1]) / 2.0));
}

TEST(ScorePcaMap, ZeroPiGetsNoShareButStillReconstructs) {
  PcaTestMap m = MixedMap();
  const Scores withPi = Score(m, kSamples);
  // ln 0 is -infinity and its exp exactly 0, so unit 1 adds nothing to the total. The other priors
  // are not rescaled, and recon and latent must not depend on Pi.
  m.Pi[1] = 0.0;
  const Scores s = Score(m, kSamples);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(s.resp[1 + 4 * n], 0.0);
  EXPECT_EQ(s.recon, withPi.recon);
  EXPECT_EQ(s.latent, withPi.latent);
}

TEST(ScorePcaMap, NoSamplesOrNoUnits) {
  PcaTestMap m = MixedMap();
  double mean = 1.0;
  double untouched = 5.0;
  // One double stands in for all four arrays, so a write to the first element of one of them would
  // show.
  ScorePcaMap(m.View(), nullptr, 0, &mean, &untouched, &untouched, &untouched, &untouched);
  EXPECT_TRUE(std::isnan(mean));
  EXPECT_EQ(untouched, 5.0);

  PcaTestMap empty;
  empty.GridRows = 1;
  empty.GridCols = 0;
  empty.D = 3;
  // With no units the likelihood sum is 0 and its log -infinity for each sample, which makes the
  // negated mean +infinity.
  const Scores s = Score(empty, kSamples);
  EXPECT_EQ(s.logLik, Values(5, -kInf));
  EXPECT_EQ(s.mean, kInf);
}

}  // namespace
}  // namespace som
