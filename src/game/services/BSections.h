#pragma once
// The backend's section clients: game variables, game utilities (server time) and documents. Each operation
// answers through its callback exactly once: at once when the device is offline, else from a routine on the
// ServerManager when the reply has been read (a routine that stops with its host answers nothing).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/services/BRequest.h"

class BGameVars {
public:
    static constexpr const char* SECTION = "gamevars";
    static constexpr const char* LIST = "list";
    static constexpr const char* LOADSINGLE = "single";
    using ListCallback = std::function<void(std::vector<GameVar>, BResponse)>;
    using SingleCallback = std::function<void(GameVar, BResponse)>;

    void List(ListCallback callback);
    void LoadSingle(const std::string& name, SingleCallback callback);
};

class BGameUtils {
public:
    static constexpr const char* SECTION = "gameutils";
    static constexpr const char* TIME = "time";
    // (server time, success); (-1, false) when the reply is no decimal 32-bit integer.
    using TimeCallback = std::function<void(std::int32_t, bool)>;

    void Time(TimeCallback callback);
};

class BDocuments {
public:
    static constexpr const char* SECTION = "documents";
    static constexpr const char* DELETE = "delete";
    using DeleteCallback = std::function<void(BResponse)>;

    void Delete(const BDocumentOptions& options, DeleteCallback callback);
};
