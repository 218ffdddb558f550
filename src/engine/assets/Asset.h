#pragma once
// A content asset: loaded once per run by Resources and shared. Every asset file carries "$type".
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class Asset : public Object {
    NAURO_TYPE(Asset, Object)
public:
    std::string name; // the file's name without folder or extension
    std::string path; // as loaded, e.g. "Episodes/Episode 1"

    // Reads the asset from its content; the default applies the registered fields.
    virtual void LoadContent(const Json& content, LoadContext& ctx);
};

// A raw text file (XML text tables, plain text).
class TextAsset : public Asset {
    NAURO_TYPE(TextAsset, Asset)
public:
    std::string text;
};

} // namespace engine
