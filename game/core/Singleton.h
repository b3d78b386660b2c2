/*
 * Supplies two macros that give a class static access to one heap-allocated instance of itself.
 * The first goes into the class body and declares the functions; the second goes into one source
 * file, inside the class's namespace, and defines them. The public functions all work through
 * Slot, which holds the owning pointer and starts empty, so Load has to run before Get. Unload
 * empties the slot again, and Get is then invalid until the next Load. The declaring macro ends in
 * a private section, so the class must write its own access specifier before any further public
 * members.
 */
#pragma once

#include <cassert>
#include <memory>

// Every game module is one process-wide object. `Load` (re)creates it, which is what the
// start-up routine's module loading does and what tests do to start from a clean state;
// `Get` returns it and must not be called before `Load`.
//
//   class ScoreHelper { QUILLO_SINGLETON(ScoreHelper) public: ... };
//   // in ScoreHelper.cpp:  QUILLO_SINGLETON_IMPL(ScoreHelper)
#define QUILLO_SINGLETON(Type)                                                                               \
  public:                                                                                                    \
    static Type& Get();                                                                                      \
    static bool IsLoaded();                                                                                  \
    static void Load();                                                                                      \
    static void Unload();                                                                                    \
                                                                                                             \
  private:                                                                                                   \
    static std::unique_ptr<Type>& Slot();

// The pointer is a static inside a function, so it is initialised on first use and does not depend
// on the order in which source files are initialised. Load constructs the new object before the
// old one is destroyed: for a moment both exist, Get still returns the old one while the new
// constructor runs, and the old one stays if that constructor throws. References obtained from Get
// dangle after the next Load or Unload. The assert is compiled out under NDEBUG, so callers must
// keep the order themselves.
#define QUILLO_SINGLETON_IMPL(Type)                                                                          \
    std::unique_ptr<Type>& Type::Slot()                                                                      \
    {                                                                                                        \
        static std::unique_ptr<Type> instance;                                                               \
        return instance;                                                                                     \
    }                                                                                                        \
    Type& Type::Get()                                                                                        \
    {                                                                                                        \
        assert(Slot() && #Type " used before it was loaded");                                                \
        return *Slot();                                                                                      \
    }                                                                                                        \
    bool Type::IsLoaded()                                                                                    \
    {                                                                                                        \
        return Slot() != nullptr;                                                                            \
    }                                                                                                        \
    void Type::Load()                                                                                        \
    {                                                                                                        \
        Slot().reset(new Type());                                                                            \
    }                                                                                                        \
    void Type::Unload()                                                                                      \
    {                                                                                                        \
        Slot().reset();                                                                                      \
    }
