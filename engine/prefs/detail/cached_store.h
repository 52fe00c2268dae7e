// engine/prefs/detail/cached_store: the one implementation of the store's reading rules.
//
// Every store keeps its values in a sorted map, so reads never touch a disk and List() is sorted
// by bytes for free. A store that persists hands each change to a Backend before the call returns,
// or, inside a transaction, every change of the transaction in one commit when it ends.
// The map is updated even when the backend fails, so the running game keeps what it set; the key
// then stays on the unsaved list, and every later commit and every Flush writes the whole list
// again in one commit, in the order the keys first changed (each key's current value, or its
// absence). So the disk only ever holds the state between two transactions. One failure streak
// logs one error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "engine/prefs/prefs.h"

namespace engine::prefs::detail {

using ValueMap = std::map<std::string, Value, std::less<>>;

// One change for the disk: the key's new value, or its removal.
struct Change {
  std::string_view key;
  const Value* value = nullptr;  // null: the key is deleted
};

// Where a persisting store writes its changes. Commit writes all the changes, in order, as one
// unit: when it returns empty they are durable against a crash of the process; otherwise it
// returns what the disk said, and nothing was changed there.
class Backend {
 public:
  using Failure = std::optional<std::string>;
  virtual ~Backend() = default;
  virtual Failure Commit(std::span<const Change> changes) = 0;
};

class CachedStore final : public PreferenceStore {
 public:
  // backend may be null: the store then lives in memory only.
  CachedStore(ValueMap initial, std::unique_ptr<Backend> backend);
  // A last Flush; what still cannot be written is logged as lost.
  ~CachedStore() override;
  CachedStore(const CachedStore&) = delete;
  CachedStore& operator=(const CachedStore&) = delete;

  std::int32_t GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  std::vector<Entry> List() const override;
  bool Flush() override;
  std::string UnsavedReason() const override { return unsaved.empty() ? std::string() : failure; }

 protected:
  void BeginTransaction() override { ++openTransactions; }
  void EndTransaction() override;

 private:
  template <class T>
  T Read(std::string_view key) const;
  void Set(std::string_view key, Value value);
  void Changed(std::string_view key);

  ValueMap values;
  std::unique_ptr<Backend> backend;
  // Keys whose value (or absence) is not on disk yet, in the order they first changed.
  std::vector<std::string> unsaved;
  std::string failure;       // the disk's last refusal; empty while saving works
  int openTransactions = 0;  // nested Transaction scopes; changes wait while any is open
};

}  // namespace engine::prefs::detail
