#pragma once
// The errors the menu framework throws for set-up faults; the rest of the game logs and goes on.
#include <exception>
#include <stdexcept>

namespace Menus {

// A reference the menu set-up relies on is missing: a page without a canvas, a linker without a page.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Logs a menu error where it reaches the frame loop (lifecycle hooks), which has no handler of its own.
void LogMenuError(const std::exception& error);

} // namespace Menus
