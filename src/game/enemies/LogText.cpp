#include "game/enemies/LogText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string ToLogText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The shortest digits that read back exactly; plain form for exponents from -5 to 14, as the game prints.
    const auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, sci.ptr);
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent >= -5 && exponent < 15) {
        const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, fixed.ptr);
    }
    // At least two exponent digits ("1E-06", "3.4028235E+38").
    const int magnitude = std::abs(exponent);
    std::string out = text.substr(0, e);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}
