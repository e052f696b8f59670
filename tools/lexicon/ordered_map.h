#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cluewright::lexicon_maker {

// A map that remembers the order its keys first came in, as the data's sums and ties depend on
// it: a key erased and set again goes last.
template <typename Value>
class OrderedMap {
 public:
  bool contains(const std::string& key) const { return at_.contains(key); }
  std::size_t size() const { return at_.size(); }

  Value& operator[](const std::string& key) {
    auto [it, added] = at_.try_emplace(key, entries_.size());
    if (added) entries_.emplace_back(std::in_place, key, Value{});
    return entries_[it->second]->second;
  }
  const Value* find(const std::string& key) const {
    const auto it = at_.find(key);
    return it == at_.end() ? nullptr : &entries_[it->second]->second;
  }
  std::optional<Value> erase(const std::string& key) {
    const auto it = at_.find(key);
    if (it == at_.end()) return std::nullopt;
    std::optional<Value> value = std::move(entries_[it->second]->second);
    entries_[it->second].reset();
    at_.erase(it);
    return value;
  }
  // Calls f(key, value) in insertion order.
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& entry : entries_) {
      if (entry) f(entry->first, entry->second);
    }
  }

 private:
  std::vector<std::optional<std::pair<std::string, Value>>> entries_;
  std::unordered_map<std::string, std::size_t> at_;
};

// A small counter of ids (word classes) in first-seen order, as ties between equal counts are
// settled by that order.
class OrderedCounter {
 public:
  void Add(int id, long count) {
    for (auto& [key, value] : items_) {
      if (key == id) {
        value += count;
        return;
      }
    }
    items_.emplace_back(id, count);
  }
  void AddAll(const OrderedCounter& other) {
    for (const auto& [key, value] : other.items_) Add(key, value);
  }
  long Total() const {
    long total = 0;
    for (const auto& item : items_) total += item.second;
    return total;
  }
  const std::vector<std::pair<int, long>>& items() const { return items_; }

 private:
  std::vector<std::pair<int, long>> items_;
};

}  // namespace cluewright::lexicon_maker
