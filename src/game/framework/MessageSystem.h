#pragma once
// The bottom-of-screen message line: any code sets or clears it; the HUD shows it.
#include <string>

#include "engine/core/Event.h"

class MessageSystem {
public:
    // The text to show; the empty text hides the line.
    static inline engine::Event<std::string> EventSetScreenBottomMessage;

    static void SetScreenBottomMessage(const std::string& text);
    static void HideScreenBottomMessage();
};
