#pragma once

#include <optional>
#include <string_view>

namespace mnsx::test {

// Plain arithmetic on decimal numbers, for the written derivations of factors that
// GNU units cannot express: + - * / ^ (right-associative), unary minus, parentheses.
// std::nullopt for anything else, so a unit name cannot slip into a derivation.
std::optional<double> evaluateArithmetic(std::string_view text);

} // namespace mnsx::test
