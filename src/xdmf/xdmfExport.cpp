#include "xdmf/xdmfExport.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "frontend/kelvaPost.h"
#include "frontend/timeKeeper.h"
#include "input/reader.h"
#include "results/folderLock.h"
#include "system/mooringSystem.h"
#include "xdmf/cableFrame.h"
#include "xdmf/hdf5SeriesFile.h"
#include "xdmf/xdmfDocument.h"

namespace kelva {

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
    hdf5SeriesFile data(folder + "/cables.h5");
    xdmfDocument document(folder + "/cables.xmf", "cables.h5");
    std::vector<cableFrame> frames;
    const int count = keeper.walk(system, [&](double time, int index) {
        frames.clear();
        for (cable* c : system.cables()) frames.push_back(cableFrame::of(*c));
        data.writeStep(index, time, frames);
        // Described only once its data is on disk.
        document.addStep(index, time, frames);
    });
    data.close();
    document.close();
    std::cout << "Printed " << count << " XDMF time steps of all cables in " << folder << "/cables.xmf" << std::endl;
}

}  // namespace kelva
