#include "commands/xdmfCommand.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cable/cable.h"
#include "commands/folderContext.h"
#include "commands/timeKeeper.h"
#include "system/mooringSystem.h"
#include "xdmf/cableFrame.h"
#include "xdmf/seriesWriter.h"
#include "xdmf/xdmfPair.h"

namespace kelva {

namespace {

// Walks the output times, computing each step here while the one before is
// written on the writer's thread; returns the number of steps.
int writeSeries(const std::string& folder, const timeKeeper& keeper, mooringSystem& system) {
    xdmfPair pair(folder);
    seriesWriter writer(pair.data(), pair.document());
    const int count = keeper.walk(system, [&](double time, int index) {
        std::vector<cableFrame> frames;
        for (cable* c : system.cables()) frames.push_back(cableFrame::of(*c));
        writer.add(index, time, std::move(frames));
    });
    writer.finish();
    pair.commit();
    return count;
}

}  // namespace

void xdmfCommand(folderContext& context) {
    const std::string folder = context.folder() + "/VTK";
    const timeKeeper& keeper = context.times();
    mooringSystem& system = context.system();
    // Made once the system is built, so a folder the system refuses gets nothing.
    std::error_code ignored;  // an existing folder is fine; a missing one shows when the files are created
    std::filesystem::create_directory(folder, ignored);
    // A failure of the files comes out as an exception once the writer's thread has stopped.
    const int count = writeSeries(folder, keeper, system);
    std::cout << "Printed " << count << " XDMF time steps of all cables in " << folder << "/cables.xmf" << std::endl;
}

}  // namespace kelva
