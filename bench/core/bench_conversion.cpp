/*
 * Times the steps of a conversion one by one and then together: reading a number from text,
 * turning a double into a Fixed and back, rendering in fixed and in full form, and whole calls of
 * convert. Inputs are prepared before each loop, so the loops hold little but the call under test.
 * Results go through DoNotOptimize, without which the compiler could drop work whose outcome
 * nobody uses.
 */
#include "conversion/conversion.h"
#include "conversion/fixed.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string spacedDigits(std::size_t length)
{
    std::string text;
    // Each round adds two characters, so an odd length comes out one short: 5 gives "7 7 ".
    for (std::size_t i = 0; i < length / 2; ++i)
        text += "7 ";
    return text;
}

void readNumberOfAFactor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mnsx::readNumber("3.28083989501312"));
}
BENCHMARK(readNumberOfAFactor);

void readNumberOfAShortAmount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mnsx::readNumber("12"));
}
BENCHMARK(readNumberOfAShortAmount);

// Texts of a mebibyte: digits after "1.", blanks before "5", zeros after the point, and
// digits each followed by a blank.
void readNumberOfAMebibyte(benchmark::State& state)
{
    constexpr std::size_t mebibyte = 1 << 20;
    const std::string texts[] = {"1." + std::string(mebibyte, '2'),
                                 std::string(mebibyte, ' ') + "5",
                                 "." + std::string(mebibyte, '0') + "1", spacedDigits(mebibyte)};
    // The benchmark's argument, 0 to 3, picks the text, so the range registered below must match
    // the number of entries. All four are built on every call, but before the timed loop.
    const std::string& text = texts[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(mnsx::readNumber(text));
    // The sizes differ by a byte or two between the texts, so the rate uses the length of the one
    // chosen.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readNumberOfAMebibyte)
    ->ArgName("digitsBlanksZerosSpaced")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);

void fix(benchmark::State& state)
{
    double x = 3.28083989501312;
    for (auto _ : state) {
        // Passing the input through as well makes the compiler assume that x may have changed;
        // otherwise it could compute the result once and reuse it for every iteration.
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(mnsx::Fixed::fromDouble(x));
    }
}
BENCHMARK(fix);

void fixedToDouble(benchmark::State& state)
{
    auto value = mnsx::Fixed::fromCount(4865782901354085936);
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(value.toDouble());
    }
}
BENCHMARK(fixedToDouble);

void renderFixed(benchmark::State& state)
{
    auto value = mnsx::Fixed::fromCount(377778);
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(mnsx::renderFixed(value));
    }
}
BENCHMARK(renderFixed);

void renderFull(benchmark::State& state)
{
    double x = 1.0 / 15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(mnsx::renderFull(x));
    }
}
BENCHMARK(renderFull);

// One general conversion with its rendering: fixed under the default options, full
// precision under Never Round.
void generalConversion(benchmark::State& state)
{
    // The results object is reused, so making it is not part of the time.
    mnsx::ConversionResults results;
    // The argument sets the second option flag: 0 leaves it off and 1 turns it on, giving one row
    // for each rendering.
    const mnsx::ConversionInput input{
        1, 1, 2, "1", "3.28083989501312", "12.5", {false, state.range(0) != 0}};
    for (auto _ : state)
        benchmark::DoNotOptimize(mnsx::convert(input, results));
}
BENCHMARK(generalConversion)->ArgName("neverRound")->Arg(0)->Arg(1);

void temperatureConversion(benchmark::State& state)
{
    mnsx::ConversionResults results;
    const mnsx::ConversionInput input{mnsx::TemperatureCategory, 2, 1, "", "", "98.6", {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(mnsx::convert(input, results));
}
BENCHMARK(temperatureConversion);

} // namespace

BENCHMARK_MAIN();
