// tests/support/digest: the engine's FNV-1a digest (engine/core/digest.h) under the names the
// tests that pin a run to a stored value use.
#pragma once

#include "engine/core/digest.h"

namespace test {

using engine::Digest;
using engine::Fnv1a;

}  // namespace test
