#pragma once
// Pauses that nest: each Push stops time and remembers the scale it found, each Pop puts back the scale
// of its own Push. Closing a pause panel therefore restores slow motion instead of forcing 1.
#include <vector>

namespace Dorvane {

class PauseStack {
public:
    static void Push();
    // Does nothing when nothing is pushed.
    static void Pop();
    static int Depth();
};

}  // namespace Dorvane
