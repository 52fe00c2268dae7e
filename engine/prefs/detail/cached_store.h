// engine/prefs/detail/cached_store: the one implementation of the store's reading rules.
//
// Every store keeps its values in a sorted map, so reads never touch a disk and List() is sorted
// by bytes for free. A store that persists hands each change to a Backend before the call returns;
// the map is updated even when the backend fails, so the running game keeps what it set (the
// backend logs the failure).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/prefs/prefs.h"

namespace engine::prefs::detail {

using ValueMap = std::map<std::string, Value, std::less<>>;

// Where a persisting store writes its changes. Each call is durable against a crash of the process
// when it returns, or has logged why not.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Write(std::string_view key, const Value& value) = 0;
  virtual void Erase(std::string_view key) = 0;
};

class CachedStore final : public PreferenceStore {
 public:
  // backend may be null: the store then lives in memory only.
  CachedStore(ValueMap initial, std::unique_ptr<Backend> backend);

  std::int32_t GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  std::vector<Entry> List() const override;

 private:
  template <class T>
  T Read(std::string_view key) const;
  void Set(std::string_view key, Value value);

  ValueMap values;
  std::unique_ptr<Backend> backend;
};

}  // namespace engine::prefs::detail
