// The names under which the cables and bodies of a case keep their files. Two
// objects must never share a file: one would read the other's records, and
// the outputs of one (tables, VTK files, repaired copies) would overwrite the
// other's. Every file name in the results folder is claimed by its object; the
// outputs in VTK/ and processed/ are named after the same cable names, so they
// cannot meet unless those do.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class cable;
class dynamicRigidBody;

class resultNames {
public:
    // Ends the run, before any file is opened or written, when two objects
    // would use the same file (naming both and the file), or when a name
    // holds a '/' or a zero byte, which would put its files in another
    // folder or cut their names short.
    static void check(const std::string& folder, const std::vector<cable*>& cables,
                      const std::vector<dynamicRigidBody*>& bodies);
};

}  // namespace kelva
