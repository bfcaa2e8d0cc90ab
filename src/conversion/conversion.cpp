#include "conversion/conversion.h"

#include "conversion/numberreader.h"
#include "conversion/rendering.h"

#include <cmath>
#include <limits>

// Outcomes chosen here for the cases the formulas leave open:
//
// - Temperature beyond the fixed-point range (fix() of the amount or of a product, or a
//   fixed-point sum, overflows): FixedResult keeps its value and the label shows the same
//   formula worked in double arithmetic, in the full rendering, so the text always answers
//   the current input. A double answer that is not finite shows OutOfRangeText.
// - Temperature positions above 4 are absolute scales whose factor is the number of that
//   unit in one kelvin (millikelvin: 1000). They convert through kelvin in double
//   arithmetic, and both results are held and shown by the rounding options as in every
//   other category: the four-decimal form would show 1 kelvin as 0 megakelvin. Positions
//   1 to 4 on both sides always take the exact fixed-point formulas and their fixed form.
// - A Temperature position that holds no unit (a category with fewer than four scales)
//   has no formula to stand for: nothing is computed and the label is cleared, as for a
//   source factor that reads as zero.
// - A source factor that reads as zero (or cannot be read): nothing is computed, both
//   results keep their values and the label is cleared. Showing the last result again
//   would pass it off as the answer to the current input.
// - A general result beyond the double range: both results keep their values and the
//   label shows OutOfRangeText. A result within the double range but beyond the
//   fixed-point range: FloatResult takes it, FixedResult keeps its value and the label
//   shows the full rendering whatever the options, as the fixed form cannot hold it.
// - A factor or amount text beyond the double range counts as 0; the amount entry already
//   refuses such amounts, and a factor like that is a fault of the data file.

namespace mnsx {

namespace {

enum TemperatureScale { Celsius = 1, Fahrenheit = 2, Kelvin = 3, Rankine = 4 };

constexpr Fixed FahrenheitAtFreezing = Fixed::fromCount(320'000);      // 32
constexpr Fixed KelvinAtFreezing = Fixed::fromCount(2'731'500);        // 273.15
constexpr Fixed RankineAtFreezing = Fixed::fromCount(4'916'700);       // 491.67
constexpr Fixed RankineAtZeroFahrenheit = Fixed::fromCount(4'596'700); // 459.67

// The scale ratios are formed from the whole constants, never written as truncated
// decimals.
constexpr double K95 = 9.0 / 5.0;
constexpr double K59 = 5.0 / 9.0;

bool isFormulaScale(int position)
{
    return position >= Celsius && position <= Rankine;
}

double readFactor(std::string_view text)
{
    return readNumber(text).value_or(0.0);
}

// The temperature formulas are written once and worked in two arithmetics: the exact
// fixed-point one that produces FixedResult, and plain doubles for an answer beyond the
// fixed-point range.
struct FixedSteps {
    using Value = std::optional<Fixed>;
    static Value fix(double x) { return Fixed::fromDouble(x); }
    // A failed step poisons the rest: fix() of a NaN fails again.
    static double dbl(Value v)
    {
        return v ? v->toDouble() : std::numeric_limits<double>::quiet_NaN();
    }
    static Value plus(Value v, Fixed c) { return v ? v->plus(c) : std::nullopt; }
    static Value minus(Value v, Fixed c) { return v ? v->minus(c) : std::nullopt; }
};

struct DoubleSteps {
    using Value = double;
    static Value fix(double x) { return x; }
    static double dbl(Value v) { return v; }
    static Value plus(Value v, Fixed c) { return v + c.toDouble(); }
    static Value minus(Value v, Fixed c) { return v - c.toDouble(); }
};

constexpr int cell(int from, int to)
{
    return from * 10 + to;
}

// Both positions lie in 1..4. Where a formula subtracts in fixed-point, the amount is first
// rounded by fix(); the purely multiplying cells multiply the amount itself; Rankine to
// Celsius subtracts in double arithmetic.
template <class S> typename S::Value temperatureFormula(int from, int to, double a)
{
    switch (cell(from, to)) {
    case cell(Celsius, Fahrenheit):
        return S::plus(S::fix(K95 * a), FahrenheitAtFreezing);
    case cell(Celsius, Kelvin):
        return S::plus(S::fix(a), KelvinAtFreezing);
    case cell(Celsius, Rankine):
        return S::plus(S::fix(K95 * a), RankineAtFreezing);
    case cell(Fahrenheit, Celsius):
        return S::fix(K59 * S::dbl(S::minus(S::fix(a), FahrenheitAtFreezing)));
    case cell(Fahrenheit, Kelvin):
        return S::plus(S::fix(K59 * S::dbl(S::minus(S::fix(a), FahrenheitAtFreezing))),
                       KelvinAtFreezing);
    case cell(Fahrenheit, Rankine):
        return S::plus(S::fix(a), RankineAtZeroFahrenheit);
    case cell(Kelvin, Celsius):
        return S::minus(S::fix(a), KelvinAtFreezing);
    case cell(Kelvin, Fahrenheit):
        return S::plus(S::fix(K95 * S::dbl(S::minus(S::fix(a), KelvinAtFreezing))),
                       FahrenheitAtFreezing);
    case cell(Kelvin, Rankine):
        return S::fix(K95 * a);
    case cell(Rankine, Celsius):
        return S::fix(K59 * (a - RankineAtFreezing.toDouble()));
    case cell(Rankine, Fahrenheit):
        return S::minus(S::fix(a), RankineAtZeroFahrenheit);
    case cell(Rankine, Kelvin):
        return S::fix(K59 * a);
    default: // the same scale on both sides
        return S::fix(a);
    }
}

double toKelvin(int position, double a, double factor)
{
    switch (position) {
    case Celsius:
        return a + KelvinAtFreezing.toDouble();
    case Fahrenheit:
        return K59 * (a - FahrenheitAtFreezing.toDouble()) + KelvinAtFreezing.toDouble();
    case Kelvin:
        return a;
    case Rankine:
        return K59 * a;
    default:
        return a / factor;
    }
}

double fromKelvin(int position, double k, double factor)
{
    switch (position) {
    case Celsius:
        return k - KelvinAtFreezing.toDouble();
    case Fahrenheit:
        return K95 * (k - KelvinAtFreezing.toDouble()) + FahrenheitAtFreezing.toDouble();
    case Kelvin:
        return k;
    case Rankine:
        return K95 * k;
    default:
        return k * factor;
    }
}

// A result that FixedResult cannot hold, shown without being held.
std::string renderUnheld(double value)
{
    return std::isfinite(value) ? renderFull(value) : std::string(OutOfRangeText);
}

// A result worked in double arithmetic, held in both forms and shown by the rounding
// options.
std::string holdAndRender(double value, RoundingOptions options, ConversionResults& results)
{
    if (!std::isfinite(value))
        return std::string(OutOfRangeText);
    results.floatResult = value;
    const auto fixed = Fixed::fromDouble(value);
    if (!fixed)
        return renderFull(value);
    results.fixedResult = *fixed;
    return renderGeneralResult(results, options);
}

std::string convertTemperature(const ConversionInput& input, ConversionResults& results)
{
    const double a = readNumber(input.amount).value_or(0.0);
    const int from = input.fromIndex;
    const int to = input.toIndex;
    if (!input.fromListed || !input.toListed)
        return {};

    if (isFormulaScale(from) && isFormulaScale(to)) {
        if (const auto fixed = temperatureFormula<FixedSteps>(from, to, a)) {
            results.fixedResult = *fixed;
            return renderFixed(*fixed);
        }
        return renderUnheld(temperatureFormula<DoubleSteps>(from, to, a));
    }

    double fromFactor = 0.0;
    if (!isFormulaScale(from)) {
        fromFactor = readFactor(input.fromFactor);
        if (fromFactor == 0.0)
            return {};
    }
    const double toFactor = isFormulaScale(to) ? 0.0 : readFactor(input.toFactor);
    const double value = !isFormulaScale(from) && !isFormulaScale(to)
                             ? (toFactor / fromFactor) * a
                             : fromKelvin(to, toKelvin(from, a, fromFactor), toFactor);
    return holdAndRender(value, input.options, results);
}

std::string convertGeneral(const ConversionInput& input, ConversionResults& results)
{
    const double fromFactor = readFactor(input.fromFactor);
    if (fromFactor == 0.0)
        return {};
    const double toFactor = readFactor(input.toFactor);
    const double a = readNumber(input.amount).value_or(0.0);
    // The division first, as the factors' meaning has it.
    return holdAndRender((toFactor / fromFactor) * a, input.options, results);
}

} // namespace

std::string convert(const ConversionInput& input, ConversionResults& results)
{
    return input.category == TemperatureCategory ? convertTemperature(input, results)
                                                 : convertGeneral(input, results);
}

std::string renderGeneralResult(const ConversionResults& results, RoundingOptions options)
{
    // Both thresholds are compared with the result already rounded to four decimals.
    constexpr Fixed one = Fixed::fromWhole(1);
    constexpr Fixed autoThreshold = Fixed::fromCount(5); // 0.0005
    const bool showFixed =
        !options.neverRound && (results.fixedResult >= one ||
                                (options.autoRounding && results.fixedResult > autoThreshold));
    return showFixed ? renderFixed(results.fixedResult) : renderFull(results.floatResult);
}

} // namespace mnsx
