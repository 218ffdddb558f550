#include "game/services/BEncode.h"

#include "device/crypto/Crypto.h"

// Game texts are UTF-8 already, so their bytes are digested as they are.
std::string BEncode::MD5(std::string_view text) { return device::Crypto::Md5Hex(text); }

std::string BEncode::Base64(std::string_view text) { return device::Crypto::Base64Encode(text); }
