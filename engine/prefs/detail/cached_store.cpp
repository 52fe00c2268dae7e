/*
 * Answers reads from a map in memory and sends each write through Changed, which notes the key
 * and, outside a transaction, calls Flush at once. Only keys are queued: Flush looks up their
 * current values in the map when it builds the commit. The queue and the last failure text are the
 * state these steps share, and the queue is emptied only after a commit succeeded.
 */
#include "engine/prefs/detail/cached_store.h"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"

namespace engine::prefs::detail {
namespace {

// How each alternative of Value is named in a warning, in the order of the variant.
struct TypeText {
  const char* name;
  const char* absent;
};
constexpr TypeText kTypeTexts[] = {{"an int", "0"}, {"a text", "\"\""}};

// Any T other than int32 maps to 1, so a third alternative of Value needs its own case here and
// its own row in kTypeTexts.
template <class T>
constexpr std::size_t kIndexOf = std::is_same_v<T, std::int32_t> ? 0 : 1;

}  // namespace

CachedStore::CachedStore(ValueMap initial, std::unique_ptr<Backend> backendIn)
    : values(std::move(initial)), backend(std::move(backendIn)) {}

CachedStore::~CachedStore() {
  assert(openTransactions == 0 && "a Transaction outlived its store");
  if (Flush()) return;
  log::Error("PREFS", unsaved.size(), unsaved.size() == 1 ? " change was" : " changes were",
             " not saved and are lost: ", failure);
}

// A missing key silently reads as T{}; a value of the other type reads the same but logs a
// warning, and the stored value stays.
template <class T>
T CachedStore::Read(std::string_view key) const {
  const auto found = values.find(key);
  if (found == values.end()) return T{};
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  const TypeText& wanted = kTypeTexts[kIndexOf<T>];
  log::Warning("PREFS", "key \"", key, "\" holds ", kTypeTexts[found->second.index()].name, ", not ",
               wanted.name, "; reading ", wanted.absent);
  return T{};
}

std::int32_t CachedStore::GetInt(std::string_view key) const { return Read<std::int32_t>(key); }

std::string CachedStore::GetString(std::string_view key) const { return Read<std::string>(key); }

void CachedStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void CachedStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool CachedStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void CachedStore::Set(std::string_view key, Value value) {
  const auto found = values.find(key);
  if (found == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  // Setting a value equal to the current one still counts as a change.
  Changed(key);
}

void CachedStore::DeleteKey(std::string_view key) {
  const auto found = values.find(key);
  if (found == values.end()) return;
  values.erase(found);
  // The erase has to come first: Flush takes a listed key that is not in the map as a deletion.
  Changed(key);
}

void CachedStore::Changed(std::string_view key) {
  // Without a backend no key is ever listed, so Flush never reaches the null pointer.
  if (!backend) return;
  // Setting a, b, a in one transaction lists a, b, and a goes out once with its latest value.
  if (std::find(unsaved.begin(), unsaved.end(), key) == unsaved.end()) unsaved.emplace_back(key);
  if (openTransactions == 0) Flush();
}

void CachedStore::EndTransaction() {
  assert(openTransactions > 0 && "EndTransaction without BeginTransaction");
  // With two nested scopes the count goes 2, 1, 0, and only the step to 0 writes.
  if (--openTransactions == 0 && !unsaved.empty()) Flush();
}

bool CachedStore::Flush() {
  // Half of an open transaction must not reach the disk; its end writes it.
  if (openTransactions > 0) return unsaved.empty();
  if (!unsaved.empty()) {
    // Each change borrows its key from unsaved and its value from the map, so neither may be
    // modified until Commit returns.
    std::vector<Change> changes;
    changes.reserve(unsaved.size());
    for (const std::string& key : unsaved) {
      const auto found = values.find(key);
      changes.push_back({key, found != values.end() ? &found->second : nullptr});
    }
    Backend::Failure refused = backend->Commit(changes);
    if (refused) {
      // A disk that is full stays full for a while: the first refusal of a streak is the news.
      if (failure.empty()) {
        log::Error("PREFS", "could not save ", unsaved.size(), unsaved.size() == 1 ? " change" : " changes",
                   " (key \"", unsaved.front(), "\" first): ", *refused,
                   "; changes are kept for this run and saved again at the next change and at quit");
      }
      failure = std::move(*refused);
      return false;
    }
    unsaved.clear();
  }
  if (!failure.empty()) {
    log::Info("PREFS", "saving works again; every change is saved");
    failure.clear();
  }
  return true;
}

std::vector<Entry> CachedStore::List() const {
  std::vector<Entry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) entries.push_back({key, value});
  return entries;
}

}  // namespace engine::prefs::detail
