// The one pass over the output times that every statistics command shares:
// the output times of the folder context, each labelled with the stored time
// of the record used, each handed to every consumer as a sample of the
// tensions and strains of every cable.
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
    // The consumers work on a second thread while the next records are read
    // when threads is 2 or more (walkPipeline), with the same results.
    static int run(folderContext& context, const std::vector<walkConsumer*>& consumers, int threads);
    // With the threads walkPipeline::defaultThreads gives.
    static int run(folderContext& context, const std::vector<walkConsumer*>& consumers);
};

}  // namespace kelva
