/*
 * Sets up the backend clients and request keys on waking, then asks for the game variables on
 * start, so waking must come first. Replies arrive later through callbacks that hold a Ref to the
 * manager and check it before touching its state.
 */
#include "game/services/ServerManager.h"

#include "device/settings/Settings.h"

ServerManager* ServerManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<ServerManager>();
    return _instance.Get();
}

void ServerManager::Awake() {
    InitializeServer(device::Settings::Get(PublicKeySetting, publicKey),
                     device::Settings::GetSecret(device::Settings::BackendSigningKey),
                     device::Settings::Get(UrlSetting, url));
}

void ServerManager::Start() {
    _serverGamevars->List([self = Ref<ServerManager>(this)](std::vector<GameVar> vars, BResponse response) {
        if (self) self->GameVars_Callback(std::move(vars), std::move(response));
    });
}

void ServerManager::GameVars_Callback(std::vector<GameVar>, BResponse) {}

// An override must still create the game variable client, because Start uses it without a null
// check.
void ServerManager::InitializeServer(const std::string& publicKey, const std::string& privateKey,
                                     const std::string& apiUrl) {
    _publicKey = publicKey;
    _serverGamevars = std::make_unique<BGameVars>();
    _serverDocuments = std::make_unique<BDocuments>();
    _serverGameUtils = std::make_unique<BGameUtils>();
    BRequest::Initialize(publicKey, privateKey, apiUrl);
}

void ServerManager::UpdateCurrentTimestamp() {
    if (!_serverGameUtils) return;
    _serverGameUtils->Time([self = Ref<ServerManager>(this)](std::int32_t time, bool success) {
        if (!success) {
            Debug::Log("Error getting timestamp!");
            return;
        }
        if (!self) return;
        // Stored before the event is raised, so a listener that reads GlobalTimestamp already gets
        // the new value.
        self->_globalTimestamp = time;
        if (EventTimestampUpdated.HasListeners()) EventTimestampUpdated.Raise(time);
    });
}
