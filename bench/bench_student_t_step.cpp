// Time of one online training step of the Student-t map core (winner search over every unit,
// then every unit's update) for grids of 3 x 3, 5 x 5 and 10 x 10 units and sample dimensions
// 2, 5 and 10. Each iteration restores the same model and seed, so every iteration does the
// same work; the restore is a few memcpy's against K eigen-decompositions, K SVDs, K inversions
// and K^2 multiple-precision multiply-adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "student_map/student_t_model.hpp"
#include "student_map/student_t_trainer.hpp"

namespace {

using som::int32;

struct Unit {
  std::vector<double> mean, C, CInv;
  double nu = 5.0;
  double averageNu = -1.0;
};

struct Model {
  int32 side = 0;
  int32 D = 0;
  std::vector<double> samples, pi, victories;
  std::vector<Unit> units;

  som::StudentTMapView View() {
    som::StudentTMapView v;
    v.GridRows = side;
    v.GridCols = side;
    v.SampleDim = D;
    v.NumSamples = static_cast<int32>(samples.size() / D);
    v.Samples = samples.data();
    v.Pi = pi.data();
    v.NumVictories = victories.data();
    for (Unit& u : units) {
      som::StudentTUnitData d;
      d.Means = u.mean.data();
      d.C = u.C.data();
      d.CInv = u.CInv.data();
      d.Nu = &u.nu;
      d.AverageNu = &u.averageNu;
      v.units.push_back(d);
    }
    return v;
  }
};

// 200 samples around four centres; units start on samples with covariance 2 I.
Model MakeModel(int32 side, int32 D) {
  Model m;
  m.side = side;
  m.D = D;
  std::mt19937 generator(2024);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    for (int32 d = 0; d < D; ++d) m.samples.push_back(3.0 * ((i + d) % 4 == 0) + noise(generator));
  }
  const int32 K = side * side;
  for (int32 k = 0; k < K; ++k) {
    Unit u;
    u.mean.assign(m.samples.begin() + (k % 200) * D, m.samples.begin() + (k % 200 + 1) * D);
    u.C.assign(static_cast<size_t>(D) * D, 0.0);
    u.CInv.assign(static_cast<size_t>(D) * D, 0.0);
    for (int32 d = 0; d < D; ++d) {
      u.C[d + D * d] = 2.0;
      u.CInv[d + D * d] = 0.5;
    }
    m.units.push_back(u);
  }
  m.pi.assign(K, 1.0 / K);
  m.victories.assign(K, 0.0);
  return m;
}

void BM_StudentTTrainingStep(benchmark::State& state) {
  const int32 side = static_cast<int32>(state.range(0));
  const int32 D = static_cast<int32>(state.range(1));
  const Model initial = MakeModel(side, D);
  Model model = initial;
  som::StudentTMapView view = model.View();
  for (auto _ : state) {
    // Restore in place: the view keeps pointing at the same arrays.
    std::copy(initial.pi.begin(), initial.pi.end(), model.pi.begin());
    std::copy(initial.victories.begin(), initial.victories.end(), model.victories.begin());
    for (size_t k = 0; k < model.units.size(); ++k) {
      const Unit& from = initial.units[k];
      Unit& to = model.units[k];
      std::copy(from.mean.begin(), from.mean.end(), to.mean.begin());
      std::copy(from.C.begin(), from.C.end(), to.C.begin());
      std::copy(from.CInv.begin(), from.CInv.end(), to.CInv.begin());
      to.nu = from.nu;
      to.averageNu = from.averageNu;
    }
    std::srand(1);
    som::TrainStudentTMap(view, 1, som::NuEquation::Weights);
    benchmark::DoNotOptimize(model.pi.data());
  }
  state.SetLabel(std::to_string(side) + "x" + std::to_string(side) +
                 " grid, D=" + std::to_string(D));
}

BENCHMARK(BM_StudentTTrainingStep)
    ->ArgNames({"side", "D"})
    ->ArgsProduct({{3, 5, 10}, {2, 5, 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
