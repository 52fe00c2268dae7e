// engine/core/listener_list: callbacks that one owner notifies (ListenerList), each kept there by
// the Subscription its listener holds.
//
// Contract
// - Add puts a callback at the end of the list and returns its Subscription. The callback stays
//   while the Subscription lives; destroying or resetting the Subscription removes it. A
//   Subscription that outlives its list reads empty (Listening() false) and removes nothing.
// - Notify calls the callbacks in the order they were added, on the calling thread, before it
//   returns. During a Notify a callback may:
//   - remove itself or any other: a callback removed before its turn is not called;
//   - add callbacks: they are called from the next Notify on, not by this one;
//   - notify the same list again: the nested Notify runs in full, then the outer one goes on;
//   - destroy the list: the callbacks not yet called are not called.
// - A copy of a list has no callbacks, and a copy of a Subscription listens to nothing: a
//   component copied by World::Instantiate starts out unheard and deaf, and subscribes for itself.
//   Moving either keeps every subscription working (a moved-from one is empty).
// - An empty callback is a programmer error (asserted).
// - Main thread only: neither the list nor a Subscription is safe to use from two threads.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace listener_detail {

// What a Subscription needs of its list, whatever the list's callback type.
class Registry {
 public:
  virtual void Remove(std::uint64_t id) = 0;

 protected:
  ~Registry() = default;
};

}  // namespace listener_detail

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept
      : registry(std::move(other.registry)), id(std::exchange(other.id, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      registry = std::move(other.registry);
      id = std::exchange(other.id, 0);
    }
    return *this;
  }
  // Listens to nothing: see the contract.
  Subscription(const Subscription&) noexcept {}
  Subscription& operator=(const Subscription&) = delete;

  // Removes the callback from its list (nothing when the list is gone); the Subscription is empty after.
  void Reset() {
    if (const auto list = registry.lock()) list->Remove(id);
    registry.reset();
    id = 0;
  }
  // The callback is in a live list.
  bool Listening() const { return id != 0 && !registry.expired(); }

 private:
  template <class... Args>
  friend class ListenerList;
  Subscription(std::weak_ptr<listener_detail::Registry> list, std::uint64_t entry)
      : registry(std::move(list)), id(entry) {}

  std::weak_ptr<listener_detail::Registry> registry;
  std::uint64_t id = 0;  // 0: listens to nothing
};

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerList() = default;
  ~ListenerList() {
    if (entries) entries->items.clear();  // a Notify under way calls no one more
  }
  ListenerList(ListenerList&& other) noexcept = default;
  ListenerList& operator=(ListenerList&& other) noexcept {
    if (this != &other) {
      if (entries) entries->items.clear();
      entries = std::move(other.entries);
    }
    return *this;
  }
  // Has no callbacks: see the contract.
  ListenerList(const ListenerList&) noexcept {}
  ListenerList& operator=(const ListenerList&) = delete;

  Subscription Add(Callback callback) {
    assert(callback && "ListenerList::Add: the callback is empty; pass one that does something");
    if (!entries) entries = std::make_shared<Entries>();
    const std::uint64_t id = entries->nextId++;
    entries->items.push_back({id, std::make_shared<const Callback>(std::move(callback))});
    return Subscription(std::weak_ptr<listener_detail::Registry>(entries), id);
  }

  void Notify(const Args&... args) {
    if (!entries) return;
    // Held so that a callback may destroy the list; walked by id, so that it may change the list.
    const std::shared_ptr<Entries> walked = entries;
    const std::uint64_t addedBefore = walked->nextId;
    for (std::uint64_t after = 0;;) {
      const auto next = walked->After(after);
      if (next == walked->items.end() || next->id >= addedBefore) return;
      after = next->id;
      const std::shared_ptr<const Callback> call = next->callback;  // survives its own removal
      (*call)(args...);
    }
  }

  std::size_t Size() const { return entries ? entries->items.size() : 0; }
  bool Empty() const { return Size() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<const Callback> callback;
  };
  // Ids rise with each Add and entries are only appended, so the items stay sorted by id.
  struct Entries final : listener_detail::Registry {
    std::vector<Entry> items;
    std::uint64_t nextId = 1;

    typename std::vector<Entry>::iterator After(std::uint64_t id) {
      return std::upper_bound(items.begin(), items.end(), id,
                              [](std::uint64_t value, const Entry& entry) { return value < entry.id; });
    }
    void Remove(std::uint64_t id) override {
      const auto found = After(id - 1);
      if (found != items.end() && found->id == id) items.erase(found);
    }
  };

  std::shared_ptr<Entries> entries;  // made by the first Add
};

}  // namespace engine
