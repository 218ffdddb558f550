#pragma once
// Numbers as the game's log lines print them: "0.65", not "0.650000"; "2", not "2.000000".
#include <string>

inline std::string FloatText(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
