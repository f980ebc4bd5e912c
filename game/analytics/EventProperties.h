#pragma once
// The free-form properties a caller may hang on an analytics event (none: a null pointer).
#include <any>
#include <map>
#include <string>

namespace scour {

using EventProperties = std::map<std::string, std::any>;

}  // namespace scour
