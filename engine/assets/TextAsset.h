#pragma once
// A packaged text file (a design table, for example): its name is the file name without extension.
#include <string>

#include "engine/object/Object.h"

namespace engine {

class TextAsset : public Object {
  public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), content(std::move(text)) {}
    const std::string& Text() const { return content; }

  private:
    std::string content;
};

}  // namespace engine
