// The one keyed collection of the engine: insertion order, 1-based indexes, keys compared
// ignoring ASCII letter case, first match wins, a duplicate key refused. Entries may also be
// appended without a key (lists such as a piece's layers mix both).
//
// Lookups are linear: the collections are small (an object's states, frames, children) and
// the order of insertion is the order of every walk.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/strings.h"

namespace zg {

template <class T>
class KeyedCollection {
  public:
    struct Entry {
        std::string key;
        bool hasKey = false;
        T value;
    };

    // Appends `value` under `key`. Returns false, and changes nothing, when an entry with an
    // equal key (ignoring case) is already present.
    bool Add(std::string_view key, T value) {
        if (IndexOf(key) != 0) return false;
        m_entries.push_back(Entry{std::string(key), true, std::move(value)});
        return true;
    }
    // As Add, but before the first entry whose key equals `beforeKey` (appended when none does).
    bool InsertBefore(std::string_view beforeKey, std::string_view key, T value) {
        if (IndexOf(key) != 0) return false;
        const size_t at = IndexOf(beforeKey);
        const auto where =
            at == 0 ? m_entries.end() : m_entries.begin() + static_cast<std::ptrdiff_t>(at - 1);
        m_entries.insert(where, Entry{std::string(key), true, std::move(value)});
        return true;
    }
    // Appends `value` without a key; it is reachable by index and by walks only.
    void Append(T value) { m_entries.push_back(Entry{std::string(), false, std::move(value)}); }

    // The first entry whose key equals `key` ignoring case, or null.
    T* Find(std::string_view key) {
        const size_t i = IndexOf(key);
        return i == 0 ? nullptr : &m_entries[i - 1].value;
    }
    const T* Find(std::string_view key) const {
        const size_t i = IndexOf(key);
        return i == 0 ? nullptr : &m_entries[i - 1].value;
    }
    bool Contains(std::string_view key) const { return IndexOf(key) != 0; }
    // 1-based index of the first entry with that key, 0 when none.
    size_t IndexOf(std::string_view key) const {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].hasKey && IEquals(m_entries[i].key, key)) return i + 1;
        }
        return 0;
    }

    // Removes the first entry with that key; false when there is none.
    bool Remove(std::string_view key) {
        const size_t i = IndexOf(key);
        if (i == 0) return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i - 1));
        return true;
    }
    // Removes the entry at a 1-based index; false when out of range.
    bool RemoveAt(size_t index) {
        if (index < 1 || index > m_entries.size()) return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index - 1));
        return true;
    }
    void Clear() { m_entries.clear(); }

    // 1-based access; the index must be in 1..Count().
    T& Item(size_t index) { return m_entries.at(index - 1).value; }
    const T& Item(size_t index) const { return m_entries.at(index - 1).value; }
    const std::string& KeyAt(size_t index) const { return m_entries.at(index - 1).key; }

    size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    // A copy of the values in order, for walks whose callees may change the collection.
    std::vector<T> Snapshot() const {
        std::vector<T> out;
        out.reserve(m_entries.size());
        for (const Entry& e : m_entries) out.push_back(e.value);
        return out;
    }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // Iteration over the values, in order.
    template <class It, class V>
    class ValueIterator {
      public:
        explicit ValueIterator(It it) : m_it(it) {}
        V& operator*() const { return m_it->value; }
        V* operator->() const { return &m_it->value; }
        ValueIterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator==(const ValueIterator& other) const { return m_it == other.m_it; }
        bool operator!=(const ValueIterator& other) const { return m_it != other.m_it; }

      private:
        It m_it;
    };
    using iterator = ValueIterator<typename std::vector<Entry>::iterator, T>;
    using const_iterator = ValueIterator<typename std::vector<Entry>::const_iterator, const T>;
    iterator begin() { return iterator(m_entries.begin()); }
    iterator end() { return iterator(m_entries.end()); }
    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }

  private:
    std::vector<Entry> m_entries;
};

}  // namespace zg
