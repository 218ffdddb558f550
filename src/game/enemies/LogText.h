#pragma once
// Numbers and flags as the game's log lines print them: floats in their shortest exact form ("0.5", "2",
// "3.4028235E+38"), flags as "True" and "False".
#include <string>

std::string ToLogText(float value);
inline std::string ToLogText(bool value) { return value ? "True" : "False"; }
