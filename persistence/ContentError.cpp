/*
 * Joins the parts of a content error into one printable line.
 */
#include "persistence/ContentError.h"

namespace hb {

std::string ContentError::ToString() const {
    std::string line = file;
    if (!record.empty()) line += ": " + record;
    line += ": " + message;
    return line;
}

}  // namespace hb
