#pragma once
// The scene's link to the game backend: its address and public key (content, overridable by settings), the
// signing key (a secret from the settings, never content), one client per section, and the host of the
// routines that wait for replies. At start it asks once for the whole list of game variables.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/services/BSections.h"

class ServerManager : public engine::Component {
    NAURO_TYPE(ServerManager, engine::Component)
public:
    // Settings that override the content's address and public key.
    static constexpr const char* UrlSetting = "BACKEND_URL";
    static constexpr const char* PublicKeySetting = "BACKEND_PUBLIC_KEY";

    std::string publicKey;
    std::string url;

    static void Describe(engine::TypeBuilder<ServerManager>& t) {
        t.Field("publicKey", &ServerManager::publicKey).Field("url", &ServerManager::url);
    }

    // Raised with the new server time after a successful time request.
    static inline engine::Event<std::int32_t> EventTimestampUpdated;

    // The loaded scenes' manager; a destroyed one counts as none and the scenes are searched again.
    static ServerManager* Instance();

    const std::string& PublicKey() const { return _publicKey; }
    std::int32_t GlobalTimestamp() const { return _globalTimestamp; }
    // Asks for the server time; on success GlobalTimestamp and EventTimestampUpdated follow.
    void UpdateCurrentTimestamp();

    // Hosts one reply-waiting routine of a section client.
    void StartRequestRoutine(Routine routine) { StartRoutine(std::move(routine)); }

protected:
    void Awake() override;
    void Start() override;
    // The handler of the start-up list request; empty here.
    virtual void GameVars_Callback(std::vector<GameVar> gameVars, BResponse response);
    virtual void InitializeServer(const std::string& publicKey, const std::string& privateKey,
                                  const std::string& apiUrl);
    BGameVars* ServerGameVars() const { return _serverGamevars.get(); }
    BGameUtils* ServerGameUtils() const { return _serverGameUtils.get(); }

private:
    std::string _publicKey;
    std::int32_t _globalTimestamp = 0;
    std::unique_ptr<BGameVars> _serverGamevars;
    std::unique_ptr<BDocuments> _serverDocuments;
    std::unique_ptr<BGameUtils> _serverGameUtils;
    static inline Ref<ServerManager> _instance;
};
