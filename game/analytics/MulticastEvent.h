#pragma once
// A list of handlers raised together, in the order they were added. Add gives an id that removes the
// handler again. Raising goes over the handlers as they were when it began.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace scour {

template <class... Args>
class MulticastEvent {
  public:
    using Handler = std::function<void(Args...)>;

    uint64_t Add(Handler handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Remove(uint64_t id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    bool HasHandlers() const { return !handlers.empty(); }
    size_t Count() const { return handlers.size(); }
    void Clear() { handlers.clear(); }

    void Raise(Args... args) const {
        const auto snapshot = handlers;
        for (const auto& h : snapshot) h.second(args...);
    }

  private:
    std::vector<std::pair<uint64_t, Handler>> handlers;
    uint64_t lastId = 0;
};

}  // namespace scour
