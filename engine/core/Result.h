#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine
{
// Why a call failed, in words for a person (a console line, a refusal of the driver, an
// alert). Made where the failure is found: `return engine::Error{"cannot read " + name};`.
struct Error
{
    std::string message;
};

// The result of a call that can fail: the value it made, or the error that stopped it. The
// one way the code reports a failure with a message; a call that may simply find nothing
// returns std::optional instead. The caller has to look at it, so a failure is never
// dropped unseen.
template <class T> class [[nodiscard]] Result
{
  public:
    Result(T value) : mValue(std::move(value)) {}
    Result(Error error) : mError(std::move(error.message)) {}

    bool IsOk() const { return mValue.has_value(); }
    explicit operator bool() const { return IsOk(); }

    // The value; only on success.
    T& Value() & { return *mValue; }
    const T& Value() const& { return *mValue; }
    T&& Value() && { return std::move(*mValue); }
    T& operator*() & { return *mValue; }
    const T& operator*() const& { return *mValue; }
    T* operator->() { return &*mValue; }
    const T* operator->() const { return &*mValue; }

    // The error's message; empty on success.
    const std::string& Message() const { return mError; }
    // The error, to pass on from a call that fails for the same reason.
    Error Failure() const { return Error{mError}; }

  private:
    std::optional<T> mValue;
    std::string mError;
};

// The result of a call that can fail and gives nothing back: `return {};` is success.
template <> class [[nodiscard]] Result<void>
{
  public:
    Result() = default;
    Result(Error error) : mError(std::move(error.message)), mFailed(true) {}

    bool IsOk() const { return !mFailed; }
    explicit operator bool() const { return IsOk(); }
    const std::string& Message() const { return mError; }
    Error Failure() const { return Error{mError}; }

  private:
    std::string mError;
    bool mFailed = false;
};

using Status = Result<void>;
} // namespace engine
