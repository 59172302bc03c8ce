#pragma once

#include "core/PagedStrip.h"

// The outfit strip. Its page number is shared by every outfit strip and kept for the whole run, so
// the strip opens on the page it was left on. Main thread only.
class SwipeMenu final : public PagedStrip {
public:
    static inline int currentPage = 1;

protected:
    [[nodiscard]] int& Page() override { return currentPage; }
};
