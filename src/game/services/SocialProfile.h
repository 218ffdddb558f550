#pragma once
// A social-network user as the social plug-in's callbacks carry it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/clock/Clock.h"
#include "engine/render/Texture.h"

class SocialProfile {
public:
    // The graph service's base address, ending in a slash.
    static constexpr const char* GraphBase = "https://graph.facebook.com/";

    SocialProfile();
    SocialProfile(std::string id, std::string displayName, std::string gender, std::string birthday, std::string email);
    virtual ~SocialProfile() = default;

    // Empty (null) only when a derived record set it so.
    const std::optional<std::string>& ID() const { return _id; }
    const std::string& Name() const { return _name; }
    const std::string& Gender() const { return _gender; }
    const std::string& Birthday() const { return _birthday; }
    const std::string& Email() const { return _email; }
    const device::CivilTime& Created() const { return _created; }
    const device::CivilTime& LastLogin() const { return _lastLogin; }

    std::shared_ptr<engine::Texture2D> Image;
    std::vector<std::string> Friends;

    // The profile picture's address: the graph base, the id (percent-encoded) and "/picture"; none without an id.
    std::optional<std::string> GetImageUrl() const;

protected:
    std::optional<std::string> _id;
    std::string _name, _gender, _birthday, _email;
    device::CivilTime _created, _lastLogin;
};
