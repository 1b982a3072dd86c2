#pragma once
// The kind of the failure an action throws; nothing when it throws none.

#include <optional>

#include "platform/failure.h"

namespace vox::test {

template <typename Action>
std::optional<FailureKind> FailureKindOf(Action&& action) {
  try {
    action();
  } catch (const RuntimeFailure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

}  // namespace vox::test
