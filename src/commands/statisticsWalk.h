// The one pass over the output times that every statistics command shares:
// the output times of the folder context, each labelled with the stored time
// of the record used, each handed to every consumer.
#pragma once

#include <vector>

namespace kelva {

class folderContext;
class walkConsumer;

class statisticsWalk {
public:
    // Walks the context's shared system; returns the number of output times.
    // Before the first time every consumer sees the others of the walk.
    // The first NaN a consumer meets is warned about once, naming the cable and time.
    static int run(folderContext& context, const std::vector<walkConsumer*>& consumers);
};

}  // namespace kelva
