#pragma once

#include "engine/core/SlotTable.h"
#include "engine/display/DisplayObject.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine
{
// The stage's table of the display objects something refers to weakly. An object gets a slot
// the first time a reference to it is made and gives it back when it is removed or destroyed,
// whichever comes first; a slot is then handed to later objects. The object's id is the
// slot's generation (see SlotTable), so a reference made to an earlier holder of the slot
// resolves to nothing.
class ObjectTable
{
  public:
    ObjectTable() = default;
    // Objects still listed (ones that outlive the stage) forget the table, so none of them
    // reaches into freed memory when it goes.
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // The object's slot, given one when it has none; 0 (no slot) for a removed object.
    uint32_t SlotOf(DisplayObject& object);
    DisplayObject* Resolve(uint32_t slot, uint64_t id) const { return mSlots.Resolve(slot, id); }
    // Frees the object's slot; every reference to it resolves to nothing from now on.
    void Release(DisplayObject& object);
    // Slots in use, for tests and statistics.
    size_t LiveSlots() const { return mSlots.LiveSlots(); }

  private:
    SlotTable<DisplayObject> mSlots;
};

namespace detail
{
// Both go through the current engine's stage; without an engine a reference stays empty.
uint32_t SlotFor(DisplayObject& object);
DisplayObject* ResolveRef(uint32_t slot, uint64_t id);
} // namespace detail

// A weak reference to a display object of type T: Get() is the object while it is in play and
// null once it has been removed (RemoveSelf, its own or an ancestor's) or destroyed. This is
// the one way to keep hold of an object one does not own: a raw pointer kept past the current
// call may dangle, a reference never does.
// T may be incomplete where a reference is declared (a member of a header that only
// forward-declares it); it must be complete where one is made or read.
template <class T> class ObjectRef
{
  public:
    ObjectRef() = default;
    // A reference to an object of a derived type is a reference to its base too.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectRef(const ObjectRef<U>& other) : mSlot(other.mSlot), mId(other.mId)
    {
    }

    static ObjectRef To(T& object)
    {
        static_assert(std::is_base_of_v<DisplayObject, std::remove_const_t<T>>,
                      "ObjectRef holds display objects");
        ObjectRef ref;
        ref.mSlot = detail::SlotFor(const_cast<DisplayObject&>(static_cast<const DisplayObject&>(object)));
        ref.mId = ref.mSlot ? object.Id() : 0;
        return ref;
    }
    static ObjectRef To(T* object) { return object ? To(*object) : ObjectRef(); }

    // The slot recorded the object as a T when the reference was made, and an object's type
    // does not change, so the cast back is sound.
    T* Get() const { return static_cast<T*>(detail::ResolveRef(mSlot, mId)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Forgets the object; Get() answers null from now on.
    void Reset() { *this = ObjectRef(); }
    // The referred object's id (0 for an empty reference), also after the object is gone.
    uint64_t Id() const { return mId; }

    template <class U> bool operator==(const ObjectRef<U>& other) const
    {
        return mSlot == other.mSlot && mId == other.mId;
    }

  private:
    template <class U> friend class ObjectRef;
    uint32_t mSlot = 0;
    uint64_t mId = 0;
};

template <class T> ObjectRef<T> RefTo(T& object)
{
    return ObjectRef<T>::To(object);
}

// Wraps `fn` so that it runs only while `owner` is in play; once the owner is removed or
// destroyed the wrapper does nothing and returns a default value (false for a touch
// handler, so the phase goes on to the object below). Used for every callback that touches
// an object it does not own: a service's answer, a button of another object, a timer kept
// by someone else.
template <class F> auto Bind(const DisplayObject& owner, F fn)
{
    return [ref = ObjectRef<const DisplayObject>::To(owner), fn = std::move(fn)](auto&&... args) mutable
    {
        using R = decltype(fn(std::forward<decltype(args)>(args)...));
        if (!ref)
        {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn(std::forward<decltype(args)>(args)...);
    };
}
} // namespace engine
