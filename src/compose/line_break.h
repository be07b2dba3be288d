// One line break of a message area: the visible row (0, 1 or 2) in which the
// new line was given, and the column of the cursor then, which is how many
// cells that row holds.
#pragma once

#include <cstdint>

namespace brindoma {

struct LineBreak {
  int32_t line_number = 0;
  int32_t row_number = 0;
  bool operator==(const LineBreak&) const = default;
};

}  // namespace brindoma
