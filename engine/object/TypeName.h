#pragma once
// The simple (unqualified) C++ name of a type, for object names and log lines.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace engine {

inline std::string SimpleTypeName(const std::type_info& info) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string n = (status == 0 && d) ? d : info.name();
    std::free(d);
    if (auto lt = n.find('<'); lt != std::string::npos) n.erase(lt);
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    return n;
}

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

}  // namespace engine
