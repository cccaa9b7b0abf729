#include "xdmf/xdmfExport.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cable/cable.h"
#include "frontend/kelvaPost.h"
#include "frontend/timeKeeper.h"
#include "input/printer.h"
#include "input/reader.h"
#include "results/folderLock.h"
#include "system/mooringSystem.h"
#include "xdmf/cableFrame.h"
#include "xdmf/seriesWriter.h"
#include "xdmf/xdmfPair.h"
#include "xdmf/xdmfWriteError.h"

namespace kelva {

namespace {

// Walks the output times, computing each step here while the one before is
// written on the writer's thread; returns the number of steps.
int writeSeries(const std::string& folder, timeKeeper& keeper, mooringSystem& system) {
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

void kelva2XDMF(int argc, char** argv, reader& caseReader) {
    requireResultsFolder(caseReader.outputname());
    const folderLock lock(caseReader.outputname(), folderLock::kind::shared);
    const std::string folder = caseReader.outputname() + "/VTK";
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    // Made once the system is built, so a folder the system refuses gets nothing.
    std::error_code ignored;  // an existing folder is fine; a missing one shows when the files are created
    std::filesystem::create_directory(folder, ignored);
    int count = 0;
    try {
        count = writeSeries(folder, keeper, system);
    } catch (const xdmfWriteError& failure) {
        printer::fatalMessage(failure.what());
    }
    std::cout << "Printed " << count << " XDMF time steps of all cables in " << folder << "/cables.xmf" << std::endl;
}

}  // namespace kelva
