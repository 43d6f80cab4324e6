#pragma once
// ObjectList: a read-only view of an object's children or of a scene's root objects, in order. It reads
// the live list, so it costs nothing to take; changing the list while iterating it (destroying or
// re-parenting a member at once, adding one) is a programming error that stops the game with a message
// naming the list. Iterate Snapshot() to change the hierarchy in the loop, or use
// SceneObject::DestroyChildren.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class ObjectList {
public:
    using Items = std::vector<std::unique_ptr<SceneObject>>;
    // Whose list it is, for the message.
    struct Owner {
        const char* kind;  // "children of object" or "root objects of scene"
        const std::string* name;
    };

    ObjectList(const Items& items, const std::uint64_t& generation, Owner owner)
        : m_items(&items), m_generation(&generation), m_owner(owner) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SceneObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = SceneObject* const*;
        using reference = SceneObject*;

        Iterator() = default;
        SceneObject* operator*() const {
            Check();
            return (*m_items)[m_index].get();
        }
        Iterator& operator++() {
            Check();
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

    private:
        friend class ObjectList;
        Iterator(const ObjectList& list, std::size_t index)
            : m_items(list.m_items), m_generation(list.m_generation), m_owner(list.m_owner), m_index(index), m_seen(*m_generation) {}
        void Check() const {
            if (*m_generation != m_seen) ChangedWhileIterating(m_owner);
        }
        const Items* m_items = nullptr;
        const std::uint64_t* m_generation = nullptr;
        Owner m_owner{};
        std::size_t m_index = 0;
        std::uint64_t m_seen = 0;
    };

    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_items->size()); }
    std::size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    SceneObject* operator[](std::size_t index) const { return (*m_items)[index].get(); }
    SceneObject* front() const { return m_items->front().get(); }
    SceneObject* back() const { return m_items->back().get(); }
    // A copy of the list as it is now, safe to iterate while the hierarchy changes.
    std::vector<SceneObject*> Snapshot() const;

private:
    [[noreturn]] static void ChangedWhileIterating(Owner owner);

    const Items* m_items;
    const std::uint64_t* m_generation;
    Owner m_owner;
};

}  // namespace engine
