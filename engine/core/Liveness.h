#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine
{
// Tells callbacks whether the object they were made for is still there. An object that hands
// out callbacks capturing `this` (to a timer, an alert, a service) keeps a Liveness member and
// passes them through Bind; once the object is destroyed they do nothing. Display objects do
// the same through ObjectRef and engine::Bind; both go through a SlotTable, with ids that are
// never reused, so a guard of a destroyed owner never answers for a later one.
//
// The table is the program's own and is used from the main thread only, as the engine is.
class Liveness
{
  public:
    // A weak view of a Liveness: true while its owner lives. Cheap to copy, and safe to keep
    // after the owner is gone (it then answers false).
    class Guard
    {
      public:
        Guard() = default;
        bool IsAlive() const;
        explicit operator bool() const { return IsAlive(); }
        // The owner's id (0 for an empty guard), also after the owner is gone.
        uint64_t Id() const { return mId; }

      private:
        friend class Liveness;
        uint32_t mSlot = 0;
        uint64_t mId = 0;
    };

    Liveness();
    ~Liveness();
    // A copy of an object is another object: it gets an id of its own, and guards of the
    // original never answer for it. Assignment keeps the id the object already has.
    Liveness(const Liveness&) : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }

    Guard Watch() const;
    // Ends the owner's life before its destructor does: every guard answers false from now
    // on. For an owner whose destructor still runs code that may reach its callbacks.
    void End();
    bool IsAlive() const { return mSlot != 0; }
    uint64_t Id() const { return mId; }

    // Wraps `fn` so that it runs only while the owner lives; afterwards the wrapper does
    // nothing and returns a default value.
    template <class F> auto Bind(F fn) const
    {
        return [guard = Watch(), fn = std::move(fn)](auto&&... args) mutable
        {
            using R = decltype(fn(std::forward<decltype(args)>(args)...));
            if (!guard)
            {
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            }
            return fn(std::forward<decltype(args)>(args)...);
        };
    }

    // Owners alive now, for tests.
    static size_t LiveCount();

  private:
    uint32_t mSlot = 0;
    uint64_t mId = 0;
};
} // namespace engine
