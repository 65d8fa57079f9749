#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/sound_cue.h"

namespace tolvane {

// How an operation of the core ended, as the front ends show it: whether it
// was refused, the message box text (empty for none), the sound cue (None
// for none), a status-bar text, and what was done on the way. Every core
// operation that can fail reports through this type (or Result<T> below);
// a refusal always carries the Chinese text to show, so the window and the
// command line never decide or word a refusal themselves.
struct Outcome {
  bool refused = false;
  std::string message;
  SoundCue cue = SoundCue::None;
  // A status-bar text the operation sets (empty for none).
  std::string statusText;
  // Names of slips written by the operation, in order.
  std::vector<std::string> newSlips;
  // Steps that were skipped on the way (a row that names no pattern, a file
  // that could not be written); the operation itself went on.
  std::vector<std::string> notes;

  static Outcome refusal(std::string message) {
    Outcome outcome;
    outcome.refused = true;
    outcome.message = std::move(message);
    outcome.cue = SoundCue::Error;
    return outcome;
  }
  static Outcome done(SoundCue cue) {
    Outcome outcome;
    outcome.cue = cue;
    return outcome;
  }
  static Outcome ok() { return done(SoundCue::Ok); }
  // The user stopped the operation before it changed anything: refused in
  // silence (no message, no cue).
  static Outcome stopped() {
    Outcome outcome;
    outcome.refused = true;
    return outcome;
  }

  explicit operator bool() const { return !refused; }
};

// A value, or the refusal that stands in its place (in the manner of
// std::expected). The refusal is an Outcome whose `refused` is set; asking a
// refused result for its value is a programming error.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Outcome refusal) : refusal_(std::move(refusal)) {
    assert(refusal_.refused);
    refusal_.refused = true;
  }
  static Result refused(std::string message) {
    return Result(Outcome::refusal(std::move(message)));
  }

  bool ok() const { return value_.has_value(); }
  bool has_value() const { return ok(); }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T& value() & {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  // The value, or `fallback` for a refusal.
  T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

  // The refusal; a default (not refused) Outcome when there is a value.
  const Outcome& outcome() const { return refusal_; }
  // The refusal's text; empty when there is a value.
  const std::string& message() const { return refusal_.message; }

 private:
  std::optional<T> value_;
  Outcome refusal_;
};

}  // namespace tolvane
