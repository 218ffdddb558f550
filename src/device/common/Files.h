#pragma once
// File helpers the device's stores share: whole-file reads, writes that never leave a half-written file,
// and moving a broken file aside instead of deleting it.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace device {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// Writes beside the target, syncs, then renames over it; creates the folders. Returns an error text or "".
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& contents);
// Renames file to "<file>.corrupt-<UTC timestamp>" (with "-2", "-3"... if taken), and each existing
// "<file><suffix>" companion to the same new name plus its suffix. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::initializer_list<const char*> companions = {});

} // namespace device
