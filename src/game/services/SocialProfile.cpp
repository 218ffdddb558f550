/*
 * Fills a social profile with its identity, a 1x1 placeholder image and creation times, and
 * derives the picture address from the id.
 */
#include "game/services/SocialProfile.h"

#include "device/crypto/Crypto.h"

SocialProfile::SocialProfile() : SocialProfile("", "", "", "", "") {}

// The last login copies the creation time, so both start equal; _created must therefore be
// declared before _lastLogin.
SocialProfile::SocialProfile(std::string id, std::string displayName, std::string gender, std::string birthday,
                             std::string email)
    : Image(std::make_shared<engine::Texture2D>(1, 1)), _id(std::move(id)), _name(std::move(displayName)),
      _gender(std::move(gender)), _birthday(std::move(birthday)), _email(std::move(email)),
      _created(device::Clock::LocalNow()), _lastLogin(_created) {}

std::optional<std::string> SocialProfile::GetImageUrl() const {
    if (!_id) return std::nullopt;
    // The id comes from the network: escaped, it cannot change the path.
    return std::string(GraphBase) + device::Crypto::PercentEncode(*_id) + "/picture";
}
