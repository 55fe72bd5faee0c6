// The result of an operation that can fail: its value, or the Chinese
// message that says why it failed (naming the file, box or record). The
// functions of core, data, export and project that can fail return it
// rather than a bool with a message parameter.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace nq {

template <class T>
struct Result {
  std::optional<T> value;
  std::string error;  // empty on success
  explicit operator bool() const { return value.has_value(); }

  static Result Ok(T v) { return {std::move(v), {}}; }
  static Result Fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

// An operation without a value: done, or the message why not.
template <>
struct Result<void> {
  bool ok = false;
  std::string error;
  explicit operator bool() const { return ok; }

  static Result Ok() { return {true, {}}; }
  static Result Fail(std::string message) { return {false, std::move(message)}; }
};
using Status = Result<void>;

}  // namespace nq
