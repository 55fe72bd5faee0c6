// The result of an operation that can fail: its value, or why it failed:
// the kind of failure (a caller branches on it, e.g. for an exit status)
// and the Chinese message that says why (naming the file, box or record).
// The functions of core, data, export and project that can fail return it
// rather than a bool with a message parameter. Ignoring one is a compile
// warning: a failure is either handled or handed on.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace nq {

// What went wrong.
enum class ErrorKind {
  kNone,      // nothing: the operation succeeded
  kRefused,   // unusable input, refused before anything was written; names the box
  kFile,      // a file or folder could not be read, written or replaced
  kDatabase,  // the database could not be opened, read or changed
  kUsage,     // a command line without an option it needs, or with an unknown one
};

// Why an operation failed.
struct Error {
  ErrorKind kind = ErrorKind::kNone;
  std::string field;    // kRefused: the label of the box that was refused
  std::string message;  // the whole Chinese message shown to the user
};

template <class T>
struct [[nodiscard]] Result {
  std::optional<T> value;
  std::string error;  // the message; empty on success
  ErrorKind kind = ErrorKind::kNone;
  std::string field;  // kRefused: the box
  explicit operator bool() const { return value.has_value(); }

  static Result Ok(T v) { return {std::move(v), {}, ErrorKind::kNone, {}}; }
  static Result Fail(ErrorKind kind, std::string message) {
    return {std::nullopt, std::move(message), kind, {}};
  }
  static Result Fail(Error e) {
    return {std::nullopt, std::move(e.message), e.kind, std::move(e.field)};
  }
  // Unusable input in the box `field`.
  static Result Refused(std::string field, std::string message) {
    return {std::nullopt, std::move(message), ErrorKind::kRefused, std::move(field)};
  }
  // The failure of another operation, handed on as it is.
  template <class U>
  static Result Fail(const Result<U>& failed) {
    return {std::nullopt, failed.error, failed.kind, failed.field};
  }
  Error Failure() const { return {kind, field, error}; }
};

// An operation without a value: done, or why not.
template <>
struct [[nodiscard]] Result<void> {
  bool ok = false;
  std::string error;
  ErrorKind kind = ErrorKind::kNone;
  std::string field;
  explicit operator bool() const { return ok; }

  static Result Ok() { return {true, {}, ErrorKind::kNone, {}}; }
  static Result Fail(ErrorKind kind, std::string message) {
    return {false, std::move(message), kind, {}};
  }
  static Result Fail(Error e) { return {false, std::move(e.message), e.kind, std::move(e.field)}; }
  static Result Refused(std::string field, std::string message) {
    return {false, std::move(message), ErrorKind::kRefused, std::move(field)};
  }
  template <class U>
  static Result Fail(const Result<U>& failed) {
    return {false, failed.error, failed.kind, failed.field};
  }
  Error Failure() const { return {kind, field, error}; }
};
using Status = Result<void>;

}  // namespace nq
