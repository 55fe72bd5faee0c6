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

// A refusal of unusable input in the box `field` (the label the user sees),
// `message` the whole text shown.
inline Error Refused(std::string field, std::string message) {
  return {ErrorKind::kRefused, std::move(field), std::move(message)};
}

template <class T>
struct [[nodiscard]] Result {
  std::optional<T> value;
  std::string error;  // the message; empty on success
  ErrorKind kind = ErrorKind::kNone;
  std::string field;  // kRefused: the box
  explicit operator bool() const { return value.has_value(); }

  Result() = default;
  // A value is a success and an Error a failure, so that a function returns
  // either as it is.
  Result(const T& v) : value(v) {}
  Result(T&& v) : value(std::move(v)) {}
  Result(Error e) : error(std::move(e.message)), kind(e.kind), field(std::move(e.field)) {}

  static Result Ok(T v) { return Result(std::move(v)); }
  static Result Fail(ErrorKind kind, std::string message) { return Error{kind, {}, std::move(message)}; }
  static Result Fail(Error e) { return e; }
  // Unusable input in the box `field`.
  static Result Refused(std::string field, std::string message) {
    return nq::Refused(std::move(field), std::move(message));
  }
  // The failure of another operation, handed on as it is.
  template <class U>
  static Result Fail(const Result<U>& failed) {
    return failed.Failure();
  }
  Error Failure() const& { return {kind, field, error}; }
  Error Failure() && { return {kind, std::move(field), std::move(error)}; }
};

// An operation without a value: done, or why not.
template <>
struct [[nodiscard]] Result<void> {
  bool ok = false;
  std::string error;
  ErrorKind kind = ErrorKind::kNone;
  std::string field;
  explicit operator bool() const { return ok; }

  Result() = default;
  Result(Error e) : error(std::move(e.message)), kind(e.kind), field(std::move(e.field)) {}

  static Result Ok() {
    Result r;
    r.ok = true;
    return r;
  }
  static Result Fail(ErrorKind kind, std::string message) { return Error{kind, {}, std::move(message)}; }
  static Result Fail(Error e) { return e; }
  static Result Refused(std::string field, std::string message) {
    return nq::Refused(std::move(field), std::move(message));
  }
  template <class U>
  static Result Fail(const Result<U>& failed) {
    return failed.Failure();
  }
  Error Failure() const& { return {kind, field, error}; }
  Error Failure() && { return {kind, std::move(field), std::move(error)}; }
};
using Status = Result<void>;

}  // namespace nq
