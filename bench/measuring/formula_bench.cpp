// Evaluations per second of compiled formulas over a million samples, against the same expressions
// written in C++ and measured in the same run: "ratio" is the formula's time over the C++ time.

#include "measuring/formula/compiler.h"
#include "measuring/formula/evaluator.h"
#include "measuring/formula/humidity.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

using namespace measuring::formula;

namespace {

constexpr int kSamples = 1000000;

// Temperatures run from -10.0 to 39.9 and humidities from 5.0 to 94.9; the periods of 500 and 900
// differ, so a pair of values repeats only after 4500 samples.
struct Samples {
    std::vector<double> temperature;
    std::vector<double> humidity;
    Samples() {
        temperature.reserve(kSamples);
        humidity.reserve(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            temperature.push_back(-10.0 + (i % 500) * 0.1);
            humidity.push_back(5.0 + (i % 900) * 0.1);
        }
    }
};

// Built on the first call and then shared by both benchmarks; compare fetches it before its timed
// loop, so filling the vectors is not measured.
const Samples& samples() {
    static const Samples s;
    return s;
}

// Adding the result to sink keeps the computed sums in use. The std::function is called once per
// million samples, so its cost hardly counts.
double seconds(const std::function<double()>& run, double& sink) {
    const auto start = std::chrono::steady_clock::now();
    sink += run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The text must name the temperature IX01M01 and the humidity IX01M02, and native must compute the
// same expression, or the ratio compares different work.
void compare(benchmark::State& state, const char* text, double (*native)(double t, double h)) {
    FormulaContext context;
    VarTabPtr table = NewVarTab();
    const std::int16_t t = AddToVarTab(table, "IX01M01", true);
    const std::int16_t h = AddToVarTab(table, "IX01M02", true);
    CompiledPtr code;
    CompileExpression(context, text, table, code);
    if (!code) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    const Samples& s = samples();
    double formulaSeconds = 0;
    double nativeSeconds = 0;
    double sink = 0;
    for (auto _ : state) {
        formulaSeconds += seconds(
            [&] {
                double sum = 0;
                for (int i = 0; i < kSamples; ++i) {
                    // Both variables are written before each evaluation, so the formula's time
                    // includes filling the table.
                    table->setValue(t, s.temperature[static_cast<std::size_t>(i)]);
                    table->setValue(h, s.humidity[static_cast<std::size_t>(i)]);
                    sum += CalcExpression(context, code.get(), table.get());
                }
                return sum;
            },
            sink);
        nativeSeconds += seconds(
            [&] {
                double sum = 0;
                for (int i = 0; i < kSamples; ++i) {
                    sum += native(s.temperature[static_cast<std::size_t>(i)],
                                  s.humidity[static_cast<std::size_t>(i)]);
                }
                return sum;
            },
            sink);
    }
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    // With 5 iterations this is 5,000,000 evaluations over their summed seconds.
    state.counters["evaluations_per_s"] = kSamples * runs / formulaSeconds;
    state.counters["native_per_s"] = kSamples * runs / nativeSeconds;
    state.counters["ratio"] = formulaSeconds / nativeSeconds;
}

// Taupunkt takes the humidity first, hence the swapped arguments.
double dewPoint(double t, double h) {
    return Taupunkt(h, t);
}

// Counterpart of the text in BM_Arithmetic, where 1,8 has a decimal comma: t = -10 and h = 5 give
// 14 * sqrt(5), about 31.3.
double scaled(double t, double h) {
    return (t * 1.8 + 32) * std::sqrt(h);
}

void BM_DewPoint(benchmark::State& state) {
    compare(state, "IX01M02 TP IX01M01;", dewPoint);
}

void BM_Arithmetic(benchmark::State& state) {
    compare(state, "(IX01M01*1,8+32)*SQRT(IX01M02);", scaled);
}

}  // namespace

// Each iteration runs both versions, so the reported time covers their sum; the counters separate
// them.
BENCHMARK(BM_DewPoint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Arithmetic)->Unit(benchmark::kMillisecond)->Iterations(5);
