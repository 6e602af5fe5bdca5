#pragma once

#include <string>

namespace hb {

/// A translated interface text, looked up by key in the ContentDatabase.
struct TextLocalizationSO {
    std::string content;    ///< English
    std::string contentRu;  ///< Russian
};

}  // namespace hb
